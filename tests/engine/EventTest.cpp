/*
 * Drives the EventDispatcher with made-up touches, keys and wheel turns and compares the callbacks
 * with an expected log. The logging listeners append a line such as "top began" when called, so
 * one comparison shows who was called, in what order, and who was left out. Scene-graph listeners
 * run topmost node first, between those with negative fixed priority and those with positive. A
 * touch listener's answer to BEGAN decides whether it gets the later phases. Each test runs in a
 * new scene, and the fixture fails it if the number of live Ref objects differs at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class EventTest : public ::testing::Test {
protected:
    // The count is taken after the reset, so what the reset frees is not in it, and before the
    // scene exists, so the scene has to be gone again by the end of TearDown.
    void SetUp() override {
        Director::getInstance()->reset();
        liveAtStart_ = Ref::liveCount();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // References go in steps: stored touches, then the running scene, then whatever the pool still
    // holds. Counting before the pool is cleared would report pooled objects as leaks. RefPtr
    // locals of a test body are already destroyed when this runs.
    void TearDown() override {
        touches_.clear();
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(Ref::liveCount(), liveAtStart_) << "Refs leaked or freed twice";
    }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // Returns a raw pointer that the parent keeps alive; after removal it stays valid only while
    // the pool or a RefPtr still holds the node.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    // A one-by-one listener that logs "<name> <phase>" and claims when told to.
    EventListenerTouchOneByOne* touchLogger(const std::string& name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // name and claims are captured by value because the listener runs after touchLogger has
        // returned.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return l;
    }

    // Sends one touch. BEGAN stores a new Touch under the id and later phases update that same
    // object, so an id needs its BEGAN first. A second BEGAN for an id replaces the stored Touch.
    void touch(TouchPhase phase, int id = 1, Vec2 at = Vec2(100, 100)) {
        if (phase == TouchPhase::BEGAN) touches_[id] = makeTouch(id, at);
        RefPtr<Touch>& t = touches_[id];
        if (phase != TouchPhase::BEGAN) t->setTouchInfo(id, at);
        dispatcher()->dispatchTouches(phase, {t.get()});
    }
    void tap(int id = 1) {
        touch(TouchPhase::BEGAN, id);
        touch(TouchPhase::MOVED, id);
        touch(TouchPhase::ENDED, id);
    }
    static RefPtr<Touch> makeTouch(int id, Vec2 at) {
        return makeRef<Touch>(id, at);
    }

    Scene* scene = nullptr;
    Log log;

private:
    long liveAtStart_ = 0;
    std::map<int, RefPtr<Touch>> touches_;
};

TEST_F(EventTest, TopLayerClaimsAndSwallows) {
    Node* bottom = addNode(scene, "bottom", 0);
    Node* top = addNode(scene, "top", 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("top", true, true), top);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("bottom", true, true), bottom);
    tap();
    // bottom would claim too, but top's swallowing keeps even BEGAN from it.
    EXPECT_EQ(log, (Log{"top began", "top moved", "top ended"}));
}

TEST_F(EventTest, ClaimedTouchGoesOnlyToItsClaimers) {
    Node* a = addNode(scene, "a");
    Node* b = addNode(scene, "b");
    Node* c = addNode(scene, "c");
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("a", true, false), a);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("b", false, false), b);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("c", true, false), c);
    tap();
    // With equal z the sibling added last is on top, hence c, b, a. b answered false, so its moved
    // and ended never come, while c and a can both claim because neither swallows.
    EXPECT_EQ(log, (Log{"c began", "b began", "a began", "c moved", "a moved", "c ended", "a ended"}));

    // Two fingers: each touch keeps its own claimer.
    log.clear();
    auto* left = touchLogger("left", true, true);
    // Replaces just the BEGAN answer: left claims and swallows a press with x below 500 and lets
    // others through to c, b and a.
    left->onTouchBegan = [this](Touch* t, Event*) { log.push_back("left began"); return t->getLocation().x < 500; };
    Node* front = addNode(scene, "front", 5);
    dispatcher()->addEventListenerWithSceneGraphPriority(left, front);
    touch(TouchPhase::BEGAN, 1, Vec2(100, 0));
    touch(TouchPhase::BEGAN, 2, Vec2(900, 0));
    log.clear();
    // Both releases use the default point (100, 100). Touch 2 is now on the left side of 500 and
    // still ends at c and a, because its claim was settled at the press.
    touch(TouchPhase::ENDED, 1);
    touch(TouchPhase::ENDED, 2);
    EXPECT_EQ(log, (Log{"left ended", "c ended", "a ended"}));
}

TEST_F(EventTest, SceneGraphOrderFollowsDrawOrderWithFixedPrioritiesAround) {
    // Draw order: back(z -1), scene, a, a's child under (z -1) before a, a.kid, b (same z as a, later).
    Node* a = addNode(scene, "a", 0);
    Node* b = addNode(scene, "b", 0);
    Node* back = addNode(scene, "back", -1);
    Node* under = addNode(a, "under", -1);
    Node* kid = addNode(a, "kid", 0);
    // The cast gives the braced list a single element type, which the loop needs to deduce it. The
    // scene was never named, so it gets its label here.
    for (Node* n : {a, b, back, under, kid, static_cast<Node*>(scene)})
        dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger(n == scene ? "scene" : n->getName(), false, false), n);
    // Registered out of numeric order, so the expected log shows sorting by priority: -5, -1, then
    // the scene graph, then 1 and 7.
    dispatcher()->addEventListenerWithFixedPriority(touchLogger("fixed+1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(touchLogger("fixed-5", false, false), -5);
    dispatcher()->addEventListenerWithFixedPriority(touchLogger("fixed-1", false, false), -1);
    dispatcher()->addEventListenerWithFixedPriority(touchLogger("fixed+7", false, false), 7);
    touch(TouchPhase::BEGAN);
    // Draw order is back, scene, under, a, kid, b, and touches run through it backwards.
    EXPECT_EQ(log, (Log{"fixed-5 began", "fixed-1 began", "b began", "kid began", "a began", "under began",
                        "scene began", "back began", "fixed+1 began", "fixed+7 began"}));

    // Raising a node's z reorders at the next event.
    log.clear();
    back->setLocalZOrder(10);
    touch(TouchPhase::BEGAN, 2);
    ASSERT_GE(log.size(), 3u);
    // Entries 0 and 1 are the negative fixed priorities, so index 2 is the first scene-graph
    // listener.
    EXPECT_EQ(log[2], "back began");
}

TEST_F(EventTest, PausedOrOffStageNodesReceiveNothingButInvisibleOnesDo) {
    Node* paused = addNode(scene, "paused");
    Node* hidden = addNode(scene, "hidden");
    Node* gone = addNode(scene, "gone");
    RefPtr<Node> offStage = Node::create();
    hidden->setVisible(false);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("paused", true, false), paused);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("hidden", false, false), hidden);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("gone", false, false), gone);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("offstage", false, false), offStage);
    paused->pause();
    // Keeps the removed node alive, so its silence comes from being off the stage and not from
    // having been destroyed.
    RefPtr<Node> keepGone(gone);
    gone->removeFromParent();
    touch(TouchPhase::BEGAN);
    EXPECT_EQ(log, (Log{"hidden began"}));

    log.clear();
    paused->resume();
    scene->addChild(offStage);
    touch(TouchPhase::BEGAN, 2);
    // offStage was added last at the same z, so it is topmost; gone is still absent because it was
    // never put back.
    EXPECT_EQ(log, (Log{"offstage began", "hidden began", "paused began"}));
}

TEST_F(EventTest, CallbacksMayAddAndRemoveListenersAndNodes) {
    Node* low = addNode(scene, "low", 0);
    Node* mid = addNode(scene, "mid", 1);
    Node* top = addNode(scene, "top", 2);
    Director::getInstance()->mainLoop(1.0f / 60);  // the scene holds the only references now
    auto* lowListener = touchLogger("low", false, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(lowListener, low);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("mid", false, false), mid);
    auto* topListener = EventListenerTouchOneByOne::create();
    topListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top began");
        // A new listener waits for the next event; a removed one gets nothing more.
        dispatcher()->addEventListenerWithFixedPriority(touchLogger("added", false, false), -1);
        dispatcher()->removeEventListener(lowListener);
        mid->removeFromParent();   // frees `mid` and its listener
        top->removeFromParent();   // frees this listener's own node
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(topListener, top);
    touch(TouchPhase::BEGAN);
    // mid was next in line for this same event and low after it, yet neither is called.
    EXPECT_EQ(log, (Log{"top began"}));
    log.clear();
    touch(TouchPhase::BEGAN, 2);
    EXPECT_EQ(log, (Log{"added began"}));
    // lowListener is a raw pointer read after its removal; no main loop step runs in between to
    // empty the pool.
    EXPECT_FALSE(lowListener->isRegistered());
}

TEST_F(EventTest, AllAtOnceGetsTheTouchesNobodySwallowed) {
    Node* n = addNode(scene, "n");
    auto* swallower = touchLogger("one", false, true);
    swallower->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    dispatcher()->addEventListenerWithSceneGraphPriority(swallower, n);
    std::vector<int> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts) seen.push_back(t->getId());
    };
    dispatcher()->addEventListenerWithFixedPriority(all, 1);
    // Built by hand because touch() sends a single touch per dispatch, and here three must arrive
    // together.
    RefPtr<Touch> t1 = makeTouch(1, Vec2()), t2 = makeTouch(2, Vec2()), t3 = makeTouch(3, Vec2());
    dispatcher()->dispatchTouches(TouchPhase::BEGAN, {t1.get(), t2.get(), t3.get()});
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

TEST_F(EventTest, DisabledListenersAndStoppedEventsReachNoOneElse) {
    Node* a = addNode(scene, "a", 0);
    Node* b = addNode(scene, "b", 1);
    auto* off = touchLogger("b", true, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(off, b);
    auto* stopper = touchLogger("a", false, false);
    stopper->onTouchBegan = [this](Touch*, Event* e) {
        log.push_back("a began");
        e->stopPropagation();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(stopper, a);
    dispatcher()->addEventListenerWithFixedPriority(touchLogger("after", false, false), 1);
    // Disabled after registration: b is on top and would otherwise be called first.
    off->setEnabled(false);
    touch(TouchPhase::BEGAN);
    EXPECT_EQ(log, (Log{"a began"}));

    log.clear();
    dispatcher()->setEnabled(false);
    touch(TouchPhase::BEGAN, 2);
    EXPECT_TRUE(log.empty());
    dispatcher()->setEnabled(true);
}

TEST_F(EventTest, KeysReachEveryKeyboardListenerInOrder) {
    // The expected logs below spell the key as 6, so the value is pinned first.
    EXPECT_EQ(KeyCode::BACK, 6);
    Node* low = addNode(scene, "low", 0);
    Node* high = addNode(scene, "high", 1);
    Node* paused = addNode(scene, "paused", 2);
    auto keyLogger = [this](const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](int key, Event*) { log.push_back(name + " down " + std::to_string(key)); };
        l->onKeyReleased = [this, name](int key, Event*) { log.push_back(name + " up " + std::to_string(key)); };
        return l;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyLogger("low"), low);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyLogger("high"), high);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyLogger("paused"), paused);
    dispatcher()->addEventListenerWithFixedPriority(keyLogger("global"), 10);
    // Touch listeners do not see keys.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("touch", true, true), high);
    paused->pause();
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(log, (Log{"high down 6", "low down 6", "global down 6", "high up 6", "low up 6", "global up 6"}));
}

// A key whose press changes the screen must not act again on the new screen
// when it comes up: its release goes only to who listened at its press.
TEST_F(EventTest, AKeysReleaseGoesOnlyToTheListenersItsPressFound) {
    Node* old = addNode(scene, "old", 0);
    Node* later = addNode(scene, "later", 1);
    Node* paused = addNode(scene, "paused", 2);
    auto keyLogger = [this](const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](int key, Event*) { log.push_back(name + " down " + std::to_string(key)); };
        l->onKeyReleased = [this, name](int key, Event*) { log.push_back(name + " up " + std::to_string(key)); };
        return l;
    };
    EventListenerKeyboard* first = keyLogger("old");
    // The press brings a new screen: its listener comes while the key is down.
    bool screenChanged = false;
    // Changes the press callback alone; the release callback from keyLogger still logs "old up".
    // The flag lets just the first press add a listener, so the second press finds one "new" and
    // not two.
    first->onKeyPressed = [this, keyLogger, later, &screenChanged](int key, Event*) {
        log.push_back("old down " + std::to_string(key));
        if (!screenChanged) dispatcher()->addEventListenerWithSceneGraphPriority(keyLogger("new"), later);
        screenChanged = true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(first, old);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyLogger("paused"), paused);
    paused->pause();
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    // Resumed while the key is down: paused could hear the release now, but it missed the press,
    // so it gets neither.
    paused->resume();
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(log, (Log{"old down 6", "old up 6"}));

    // The next press is everyone's, and so is its release.
    log.clear();
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    dispatcher()->dispatchKey(KeyCode::BACK, false);
    EXPECT_EQ(log, (Log{"paused down 6", "new down 6", "old down 6", "paused up 6", "new up 6", "old up 6"}));

    // A release whose press came before anyone listened still goes to all.
    log.clear();
    // ENTER was not pressed in this test, so there is no record of who heard it go down.
    dispatcher()->dispatchKey(KeyCode::ENTER, false);
    EXPECT_EQ(log, (Log{"paused up " + std::to_string(KeyCode::ENTER), "new up " + std::to_string(KeyCode::ENTER),
                        "old up " + std::to_string(KeyCode::ENTER)}));
}

TEST_F(EventTest, WheelTurnsGoTopmostFirstUntilOneStopsThem) {
    Node* low = addNode(scene, "low", 0);
    Node* high = addNode(scene, "high", 1);
    bool stop = false;
    auto wheelLogger = [this, &stop](const std::string& name) {
        auto* l = EventListenerMouse::create();
        // stop is captured by reference, so setting it later changes listeners already registered.
        l->onMouseScroll = [this, &stop, name](EventMouse* e) {
            log.push_back(name + " " + std::to_string(static_cast<int>(e->getScrollY())) + " at " +
                          std::to_string(static_cast<int>(e->getLocation().x)) + (e->isCtrlDown() ? " ctrl" : ""));
            if (stop && name == "high") e->stopPropagation();
        };
        return l;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(wheelLogger("low"), low);
    dispatcher()->addEventListenerWithSceneGraphPriority(wheelLogger("high"), high);
    dispatcher()->addEventListenerWithFixedPriority(wheelLogger("global"), 10);
    // Key and touch listeners do not see the wheel, nor the wheel listeners keys.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchLogger("touch", true, true), high);
    dispatcher()->dispatchKey(KeyCode::BACK, true);
    dispatcher()->dispatchMouseScroll(Vec2(40, 50), 0, -2, EventMouse::CTRL);
    // A line holds the vertical turn, the x position and the modifier, here -2, 40 and CTRL. The
    // key press sent before the wheel turn left no entry.
    EXPECT_EQ(log, (Log{"high -2 at 40 ctrl", "low -2 at 40 ctrl", "global -2 at 40 ctrl"}));
    log.clear();
    stop = true;
    dispatcher()->dispatchMouseScroll(Vec2(7, 0), 0, 1);
    EXPECT_EQ(log, (Log{"high 1 at 7"}));
}

TEST_F(EventTest, NodeDeathRemovesItsListeners) {
    // The RefPtr lets the test question the listener after its node has died.
    RefPtr<EventListenerTouchOneByOne> listener = touchLogger("n", true, true);
    {
        Node* n = addNode(scene, "n");
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, n);
        EXPECT_TRUE(listener->isRegistered());
        // Had this been accepted, the listener would also hang on the scene and stay registered
        // after n is gone.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);  // refused: registered once
        touch(TouchPhase::BEGAN);
        n->removeFromParent();
        Director::getInstance()->mainLoop(1.0f / 60);  // the pool lets go: `n` dies
    }
    EXPECT_FALSE(listener->isRegistered());
    // Touch 1 had been claimed by the listener, but with the registration gone its end reaches no
    // one.
    touch(TouchPhase::ENDED);
    EXPECT_EQ(log, (Log{"n began"}));
}

}  // namespace
