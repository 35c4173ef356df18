#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"

using namespace engine;

namespace {

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

// Logs its own name before calling the base method, and the base call is what passes the event on
// to the children, so a parent is logged ahead of them. The log is not owned and must outlive the
// last enter or exit.
struct Tracer : Node {
    static Tracer* create(std::vector<std::string>* log, std::string name) {
        Tracer* t = makeAutoreleased<Tracer>();
        t->log = log;
        t->setName(name);
        return t;
    }
    void onEnter() override {
        log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        log->push_back("exit " + getName());
        Node::onExit();
    }
    std::vector<std::string>* log = nullptr;
};

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    parent->sortAllChildren();
    std::vector<Node*> order(parent->getChildren().begin(), parent->getChildren().end());
    // z decides first: b at -1, d at 0, then a and c at 1 in the order they were added.
    EXPECT_EQ(order, (std::vector<Node*>{b, d, a, c}));
    a->setLocalZOrder(1);  // a re-arrives after c
    parent->sortAllChildren();
    order.assign(parent->getChildren().begin(), parent->getChildren().end());
    EXPECT_EQ(order, (std::vector<Node*>{b, d, c, a}));
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Tracer* parent = Tracer::create(&log, "p");
    parent->addChild(Tracer::create(&log, "c"));
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c"}));
    EXPECT_TRUE(parent->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log.back(), "exit c");
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, SceneReplacementTakesEffectNextFrame) {
    RefPtr<Scene> first = Scene::create();  // the pool frees it once replaced
    Scene* second = Scene::create();
    Director* d = Director::getInstance();
    d->runWithScene(first);
    d->replaceScene(second);
    // replaceScene only queues the change; the swap happens inside mainLoop.
    EXPECT_EQ(d->getRunningScene(), first);
    d->mainLoop(1.0f / 60);
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

TEST_F(NodeTest, TransformsWithAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    // The anchor lies at (5, 10) in the child's own points, half of 10 by 20, and that point is
    // what setPosition places at (10, 10).
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    // The child's centre is at its position in the parent.
    Vec2 centre = child->convertToWorldSpace(Vec2(5, 10));
    // The parent doubles and then shifts: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70.
    EXPECT_NEAR(centre.x, 120, 1e-4);
    EXPECT_NEAR(centre.y, 70, 1e-4);
    // The box is in the parent's space, before the parent's scale: 10 - 5 = 5 and 10 - 10 = 0.
    EXPECT_EQ(child->getBoundingBox(), Rect(5, 0, 10, 20));
    Vec2 back = child->convertToNodeSpace(centre);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // Rotation is clockwise on screen: +90 turns the x axis to point down.
    child->setRotation(90);
    // The AR form measures from the anchor. One point along x turns to (0, -1), the parent's scale
    // makes it (0, -2), and 70 - 2 = 68.
    Vec2 p = child->convertToWorldSpaceAR(Vec2(1, 0));
    EXPECT_NEAR(p.x, 120, 1e-3);
    EXPECT_NEAR(p.y, 68, 1e-3);
}

// The cached transform follows every change that moves the node: after each
// change it equals the transform of a node built afresh with the same values.
TEST_F(NodeTest, CachedTransformFollowsEveryChange) {
    struct Change {
        const char* what;
        std::function<void(Node*)> apply;
    };
    // The changes pile up on the same node, so each is tested on top of the ones before it,
    // starting from a rotation of 45.
    const std::vector<Change> changes = {
        {"position", [](Node* n) { n->setPosition(7, -3); }},
        {"scale", [](Node* n) { n->setScale(1.5f); }},
        {"scale x", [](Node* n) { n->setScaleX(-1); }},
        {"scale y", [](Node* n) { n->setScaleY(0.25f); }},
        {"scale x and y", [](Node* n) { n->setScale(2, 3); }},
        {"rotation", [](Node* n) { n->setRotation(30); }},
        {"rotation back to 0", [](Node* n) { n->setRotation(0); }},
        {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(1, 0.5f)); }},
        {"content size", [](Node* n) { n->setContentSize(Size(40, 10)); }},
        {"ignore anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
    };
    // Builds a node with the same values whose transform has not been asked for before, so it
    // serves as the uncached answer.
    auto copyOf = [](const Node* n) {
        Node* fresh = Node::create();
        fresh->setContentSize(n->getContentSize());
        fresh->setAnchorPoint(n->getAnchorPoint());
        fresh->setIgnoreAnchorPointForPosition(n->isIgnoreAnchorPointForPosition());
        fresh->setScale(n->getScaleX(), n->getScaleY());
        fresh->setRotation(n->getRotation());
        fresh->setPosition(n->getPosition());
        return fresh;
    };
    Node* node = Node::create();
    node->setContentSize(Size(10, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setRotation(45);
    for (const Change& c : changes) {
        (void)node->getNodeToParentTransform();  // fill the cache
        // The cache was just filled, so a setter that failed to mark it stale would leave the old
        // transform in place and the comparison would show it.
        c.apply(node);
        const AffineTransform got = node->getNodeToParentTransform();
        const AffineTransform want = copyOf(node)->getNodeToParentTransform();
        EXPECT_TRUE(got.a == want.a && got.b == want.b && got.c == want.c && got.d == want.d && got.tx == want.tx &&
                    got.ty == want.ty)
            << c.what;
        EXPECT_EQ(node->getBoundingBox(), copyOf(node)->getBoundingBox()) << c.what;
    }
}

// A draw may change the tree it is drawn in: children removed during the
// walk are not visited after they left, nor is anything visited twice.
TEST_F(NodeTest, VisitSurvivesADrawThatRemovesNodes) {
    // Logs its name when drawn and can then remove a sibling by name, itself, or both. The sibling
    // goes first, because after removing itself the node has no parent to ask.
    struct Drawn : Node {
        static Drawn* create(std::vector<std::string>* log, std::string name) {
            Drawn* d = makeAutoreleased<Drawn>();
            d->log = log;
            d->setName(name);
            return d;
        }
        void draw(Renderer*, const AffineTransform&) override {
            log->push_back(getName());
            if (removeNext && getParent()) getParent()->removeChildByName(removeNext);
            if (removeSelf) removeFromParent();
        }
        std::vector<std::string>* log = nullptr;
        const char* removeNext = nullptr;
        bool removeSelf = false;
    };
    std::vector<std::string> log;
    RefPtr<Node> root(Node::create());
    Drawn* a = Drawn::create(&log, "a");
    Drawn* b = Drawn::create(&log, "b");
    Drawn* c = Drawn::create(&log, "c");
    Drawn* d = Drawn::create(&log, "d");
    root->addChild(a, 0);
    root->addChild(b, 1);
    root->addChild(c, 2);
    root->addChild(d, 3);
    a->removeSelf = true;     // the walk must still reach b
    b->removeNext = "c";      // c is gone before its turn
    root->visit(nullptr, AffineTransform::identity(), false);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(root->getChildrenCount(), 2u);
}

// A scene leaves out what a later opaque full-window child hides; a child
// that leaves a gap, or is not opaque, hides nothing.
TEST_F(NodeTest, ASceneSkipsWhatAnOpaqueFullWindowLayerHides) {
    // Logs when drawn and reports its whole content area as the opaque rectangle; the returned
    // flag says whether that rectangle counts.
    struct Panel : Node {
        static Panel* create(std::vector<std::string>* log, std::string name, bool opaque) {
            Panel* p = makeAutoreleased<Panel>();
            p->log = log;
            p->setName(name);
            p->opaque = opaque;
            return p;
        }
        void draw(Renderer*, const AffineTransform&) override { log->push_back(getName()); }
        bool getOpaqueRect(Rect& rect) const override {
            rect = Rect(0, 0, getContentSize().width, getContentSize().height);
            return opaque;
        }
        std::vector<std::string>* log = nullptr;
        bool opaque = false;
    };
    const Size win = Director::getInstance()->getWinSize();
    ASSERT_GT(win.width, 0);
    std::vector<std::string> log;
    RefPtr<Scene> scene(Scene::create());
    Panel* game = Panel::create(&log, "game", true);
    game->setContentSize(win);
    Panel* glass = Panel::create(&log, "glass", false);  // full window, not opaque
    glass->setContentSize(win);
    Panel* narrow = Panel::create(&log, "narrow", true);  // opaque, one point short
    narrow->setContentSize(Size(win.width - 1, win.height));
    Node* store = Node::create();  // a layer whose picture covers the window
    Panel* picture = Panel::create(&log, "store", true);
    picture->setContentSize(win);
    store->addChild(picture);
    Panel* buttons = Panel::create(&log, "buttons", false);
    scene->addChild(game, 0);
    scene->addChild(glass, 1);
    scene->addChild(narrow, 2);
    scene->visit(nullptr, AffineTransform::identity(), false);
    // glass covers the window but is not opaque, and narrow is opaque but one point short, so
    // neither hides what lies beneath.
    EXPECT_EQ(log, (std::vector<std::string>{"game", "glass", "narrow"}));

    log.clear();
    // store is a plain Node; its child picture, which logs as "store", covers the window and hides
    // the three panels at lower z.
    scene->addChild(store, 3);
    store->addChild(buttons, 1);
    scene->visit(nullptr, AffineTransform::identity(), false);
    EXPECT_EQ(log, (std::vector<std::string>{"store", "buttons"}));

    log.clear();
    picture->setVisible(false);
    scene->visit(nullptr, AffineTransform::identity(), false);
    // An invisible picture neither draws nor hides, so the three panels return, and buttons still
    // draws.
    EXPECT_EQ(log, (std::vector<std::string>{"game", "glass", "narrow", "buttons"}));
}

// Colour layers say they are opaque only when every corner is.
TEST_F(NodeTest, ColourLayersAreOpaqueOnlyAtFullAlpha) {
    Rect r;
    LayerColor* solid = LayerColor::create(Color4B(10, 20, 30, 255), 100, 50);
    EXPECT_TRUE(solid->getOpaqueRect(r));
    EXPECT_EQ(r, Rect(0, 0, 100, 50));
    solid->setOpacity(254);
    EXPECT_FALSE(solid->getOpaqueRect(r));
    EXPECT_FALSE(LayerColor::create(Color4B(10, 20, 30, 128), 100, 50)->getOpaqueRect(r));
    LayerColor* added = LayerColor::create(Color4B(10, 20, 30, 255), 100, 50);
    // Additive blending adds to what is behind, which therefore shows through even at alpha 255.
    added->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_FALSE(added->getOpaqueRect(r));
    LayerGradient* sky = LayerGradient::create(Color4B(0, 0, 255, 255), Color4B(0, 255, 0, 255));
    EXPECT_TRUE(sky->getOpaqueRect(r));
    // The start colour is still at alpha 255; one see-through end is enough.
    sky->setEndOpacity(0);
    EXPECT_FALSE(sky->getOpaqueRect(r));
}

// Without drawing, the tree is still left in the order a visit leaves it:
// visible child lists sorted by z, invisible subtrees as they were.
TEST_F(NodeTest, SortTreeLeavesTheOrderAVisitWould) {
    auto names = [](const Node* n) {
        std::string s;
        for (const Node* c : n->getChildren()) s += c->getName();
        return s;
    };
    auto named = [](const char* name) {
        Node* n = Node::create();
        n->setName(name);
        return n;
    };
    RefPtr<Node> root(Node::create());
    Node* shown = named("s");
    Node* hidden = named("h");
    root->addChild(shown, 2);
    root->addChild(hidden, 1);
    shown->addChild(named("b"), 5);
    shown->addChild(named("a"), -1);
    hidden->addChild(named("d"), 5);
    hidden->addChild(named("c"), 0);
    hidden->setVisible(false);
    // Before the sort root holds s, h and shown holds b, a, the order of arrival; both lists are
    // out of z order.
    root->sortTree();
    EXPECT_EQ(names(root.get()), "hs");
    EXPECT_EQ(names(shown), "ab");
    EXPECT_EQ(names(hidden), "dc");  // a visit would not have reached it either
    hidden->setVisible(true);
    root->sortTree();
    // The sort put off while h was hidden is made up once it is visible.
    EXPECT_EQ(names(hidden), "cd");
    // A reorder deep down is found again.
    shown->getChildByName("b")->setLocalZOrder(-5);
    // b is now at -5, below a at -1. Root's own list needs no reordering, so the sort has to go
    // down into the subtree regardless.
    root->sortTree();
    EXPECT_EQ(names(shown), "ba");
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied and divided by 255: red 255 * 128 / 255 = 128, green 0, blue 128
    // * 255 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    parent->setCascadeOpacityEnabled(false);
    // With the cascade off the child shows its own value again, although only the parent was
    // touched.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, RemovedNodesAreReleasedAndParentsCleared) {
    long before = Ref::liveCount();
    {
        RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child, 0, 7);
        EXPECT_EQ(parent->getChildByTag(7), child);
        AutoreleasePool::getInstance().clear();
        RefPtr<Node> keep(child);
        parent = nullptr;  // the parent dies first
        // The child outlives its parent, so the parent's end must clear this pointer, or it would
        // dangle.
        EXPECT_EQ(child->getParent(), nullptr);
    }
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(NodeTest, FixedHeightDesignResolution) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
    d->setFrameSize(1920, 1080);
    EXPECT_NEAR(d->getWinSize().height, 768, 1e-3);
    // The height stays 768 and the width follows the window's shape: 1920 * 768 / 1080 is about
    // 1365.33.
    EXPECT_NEAR(d->getWinSize().width, 1920.0f * 768 / 1080, 1e-2);
    // Window pixels count down from the top while points count up from the bottom, so pixel row 0
    // is at y = 768.
    Vec2 p = d->convertToGL(Vec2(0, 0));  // top-left pixel
    EXPECT_NEAR(p.y, 768, 1e-3);
    d->setFrameSize(1024, 768);
}

// A resize while a scene runs: until the next frame the scene keeps the size
// it was laid out for, centred between bars, and touches land on it; a scene
// built meanwhile gets the window's new size, and so does the running one at
// the next frame.
TEST_F(NodeTest, AResizeLetterboxesTheRunningSceneUntilTheNextFrame) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
    d->setFrameSize(1024, 768);
    d->runWithScene(Scene::create());
    d->setFrameSize(1600, 600);  // wider: bars left and right
    EXPECT_NEAR(d->getWinSize().width, 1024, 1e-3);
    EXPECT_NEAR(d->getWinSize().height, 768, 1e-3);
    const Rect view = d->getViewportRect();
    EXPECT_NEAR(view.size.height, 600, 1e-3);
    EXPECT_NEAR(view.size.width, 800, 1e-3);
    EXPECT_NEAR(view.origin.x, 400, 1e-3);
    // The window's centre is the scene's centre; its left bar is left of the scene.
    const Vec2 centre = d->normalisedToPoints(0.5f, 0.5f);
    EXPECT_NEAR(centre.x, 512, 1e-2);
    EXPECT_NEAR(centre.y, 384, 1e-2);
    EXPECT_LT(d->normalisedToPoints(0.1f, 0.5f).x, 0);
    EXPECT_NEAR(d->convertToGL(Vec2(400, 0)).x, 0, 1e-2);

    Scene* next = Scene::create();
    EXPECT_NEAR(d->getWinSize().width, 1600.0f * 768 / 600, 1e-2);
    EXPECT_NEAR(next->getContentSize().width, 1600.0f * 768 / 600, 1e-2);
    EXPECT_NEAR(d->getViewportRect().origin.x, 0, 1e-3);
    EXPECT_NEAR(d->getViewportRect().size.width, 1600, 1e-3);
    Scene* running = d->getRunningScene();
    d->mainLoop(1.0f / 60);
    EXPECT_NEAR(running->getContentSize().width, 1600.0f * 768 / 600, 1e-2);
    EXPECT_NEAR(running->getLayoutSize().width, 1600.0f * 768 / 600, 1e-2);
    d->setFrameSize(1024, 768);
    d->mainLoop(1.0f / 60);
}

// Laid out again, a screen keeps its places in proportion to its width; what
// fills it or spans it follows the new size; a group passes the change on.
TEST_F(NodeTest, ARelayoutKeepsPlacesInProportionAndStretchesWhatSpansTheScreen) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
    d->setFrameSize(1024, 768);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* button = Node::create();
    button->setContentSize(Size(100, 50));
    button->setPosition(0.9f * 1024, 0.1f * 768);
    layer->addChild(button);
    Node* band = Node::create();
    band->setContentSize(Size(1024, 100));
    layer->addChild(band);
    Node* group = Node::create();
    layer->addChild(group);
    Node* inGroup = Node::create();
    inGroup->setContentSize(Size(10, 10));
    inGroup->setPosition(512, 10);
    group->addChild(inGroup);
    Node* inButton = Node::create();
    inButton->setPosition(30, 20);  // the button's own coordinates
    button->addChild(inButton);

    d->setFrameSize(2048, 768);
    d->mainLoop(1.0f / 60);
    EXPECT_NEAR(layer->getContentSize().width, 2048, 1e-2);
    EXPECT_NEAR(button->getPositionX(), 0.9f * 2048, 1e-2);
    EXPECT_NEAR(button->getPositionY(), 0.1f * 768, 1e-2);
    EXPECT_NEAR(button->getScaleX(), 1, 1e-6);
    EXPECT_NEAR(band->getBoundingBox().size.width, 2048, 1e-2);
    EXPECT_NEAR(inGroup->getPositionX(), 1024, 1e-2);
    EXPECT_NEAR(inButton->getPositionX(), 30, 1e-6);
    d->setFrameSize(1024, 768);
    d->mainLoop(1.0f / 60);
    EXPECT_NEAR(button->getPositionX(), 0.9f * 1024, 1e-2);
    EXPECT_NEAR(band->getBoundingBox().size.width, 1024, 1e-2);
}

// A frame narrower than the design's shape (a phone held upright) is never
// laid out narrower than the design: it is fitted by width between bars.
TEST_F(NodeTest, ANarrowFrameIsFittedByWidthNotSqueezed) {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1024, 768, ResolutionPolicy::FIXED_HEIGHT);
    d->setFrameSize(390, 844);
    EXPECT_NEAR(d->getWinSize().width, 1024, 1e-3);
    EXPECT_NEAR(d->getWinSize().height, 768, 1e-3);
    const Rect view = d->getViewportRect();
    EXPECT_NEAR(view.size.width, 390, 1e-2);
    EXPECT_NEAR(view.size.height, 390.0f * 768 / 1024, 1e-2);
    EXPECT_NEAR(view.origin.y, (844 - 390.0f * 768 / 1024) / 2, 1e-2);
    const Vec2 centre = d->normalisedToPoints(0.5f, 0.5f);
    EXPECT_NEAR(centre.x, 512, 1e-2);
    EXPECT_NEAR(centre.y, 384, 1e-2);
    d->setFrameSize(1000, 768);  // a little narrower than 4:3
    EXPECT_NEAR(d->getWinSize().width, 1024, 1e-3);
    d->setFrameSize(1366, 768);
    EXPECT_NEAR(d->getWinSize().width, 1366, 1e-3);
    d->setFrameSize(1024, 768);
}

}  // namespace
