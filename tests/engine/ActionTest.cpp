/*
 * Runs actions on a live scene and checks the node they act on after a counted number of frames.
 * Time moves only through Director::mainLoop(), so the path exercised leads from the director
 * through its action manager to the node. What create() returns sits in the autorelease pool until
 * a frame drains it; from then on it lives only as long as something else holds it, which decides
 * when objects have to be created. Director and pool are shared by the whole process, so the
 * fixture cleans up after each test and compares the number of live Refs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/actions/ActionManager.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"

using namespace engine;

namespace {

// At this step 0.5 s is 30 frames. An action's first frame already counts in full, so the frame
// counts below are simply duration times 60.
constexpr float kFrame = 1.0f / 60.0f;

// A running scene with one node on it; every test must give back every Ref it made.
class ActionTest : public ::testing::Test {
protected:
    // The reset comes before the count, so that a scene left running does not enter the baseline.
    void SetUp() override {
        Director::getInstance()->reset();
        liveAtStart_ = Ref::liveCount();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // The reset drops the scene with its nodes and actions, and the clear then releases what
        // still waits in the pool. Only after both can the count be compared: higher means a leak,
        // lower means one release too many.
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(Ref::liveCount(), liveAtStart_) << "Refs leaked or freed twice";
    }
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(dt);
    }
    // Frames until the node has no actions left (or `limit` frames).
    int framesUntilIdle(Node* n, int limit = 10000) {
        // Checks after a frame, so the smallest answer is 1, even for a node that was idle from
        // the start; -1 means the limit ran out.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (n->getNumberOfRunningActions() == 0) return i;
        }
        return -1;
    }

    // Plain pointers: the running scene keeps both objects alive, so a test that takes `node` off
    // it has to hold its own reference.
    Scene* scene = nullptr;
    Node* node = nullptr;

private:
    long liveAtStart_ = 0;
};

TEST_F(ActionTest, MoveThenDelaySequenceEndsAtPointEight) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), DelayTime::create(0.3f)));
    frames(29);
    EXPECT_LT(node->getPositionX(), 100.0f);
    frames(1);  // 0.5 s: the move is complete at its end
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    int more = framesUntilIdle(node);
    EXPECT_EQ(30 + more, 48);  // 48 frames of 1/60 s = 0.8 s
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextPartInTheSameFrame) {
    node->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(1.0f, Vec2(100, 0))));
    frames(1, 0.25f);  // 0.1 s of delay, then 0.15 s of the move
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    frames(4, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantPartsRunExactlyOnce) {
    std::vector<std::string> calls;
    // The name is captured by value because the parameter is gone once the helper returns; the
    // list is captured by reference and must outlive the actions.
    auto call = [&](const char* name) { return CallFunc::create([&calls, name] { calls.push_back(name); }); };
    // Zero duration: everything happens in one step.
    node->runAction(Sequence::create(call("a"), Place::create(Vec2(5, 6)), call("b"), call("c")));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    calls.clear();
    node->runAction(Sequence::create(call("start"), DelayTime::create(0.1f), call("mid"), DelayTime::create(0.1f),
                                     call("end")));
    frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "mid", "end"}));
}

TEST_F(ActionTest, SpawnEndsWithItsLongestPart) {
    int called = 0;
    node->runAction(Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), RotateBy::create(0.5f, 90),
                                  CallFunc::create([&] { ++called; })));
    // After 0.2 s the move is done while the rotation is at 36 of 90 degrees; the remaining 18
    // frames belong to the rotation alone.
    frames(12);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_LT(node->getRotation(), 90.0f);
    EXPECT_EQ(framesUntilIdle(node), 18);  // 0.5 s in all
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(called, 1);
}

TEST_F(ActionTest, RepeatRunsNTimes) {
    int rounds = 0;
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; })), 3));
    EXPECT_EQ(framesUntilIdle(node), 18);
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);

    // Zero-length rounds all happen in one step.
    rounds = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++rounds; }), 4));
    frames(1);
    EXPECT_EQ(rounds, 4);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndCarriesLeftoverTime) {
    int rounds = 0;
    // 0.11 s rounds do not fit whole frames: dropping the leftover would lose a
    // frame per round (85 rounds in 10 s instead of 90).
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.11f, Vec2(1, 0)), CallFunc::create([&] { ++rounds; }))));
    // 10 s / 0.11 s = 90.909: 90 full rounds and 0.909 of the next move. The longer run gives 120
    // / 0.11 = 1090.9, so rounding errors must not add up to a lost or extra round.
    frames(600);
    EXPECT_EQ(rounds, 90);
    EXPECT_NEAR(node->getPositionX(), 90.0f + 0.909f, 0.05f);  // into round 91
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(6600);  // 120 s in all
    EXPECT_EQ(rounds, 1090);
}

TEST_F(ActionTest, BlinkRestoresTheOriginalVisibility) {
    for (bool original : {true, false}) {
        SCOPED_TRACE(original);
        node->setVisible(original);
        node->runAction(Blink::create(0.5f, 5));
        bool sawShown = false, sawHidden = false;
        // Samples 29 of the 30 frames; the last one ends the blink and puts the visibility back,
        // which is checked apart.
        for (int i = 0; i < 29; ++i) {
            frames(1);
            (node->isVisible() ? sawShown : sawHidden) = true;
        }
        EXPECT_TRUE(sawShown && sawHidden);
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->isVisible(), original);
    }
}

TEST_F(ActionTest, RelativeMovesAddUp) {
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
    node->runAction(JumpBy::create(1.0f, Vec2(0, -20), 30, 2));
    frames(30);
    // A move from outside in mid-action has to survive, so each action adds its change to the
    // current position and does not write start plus offset. x ends at 100 + 1000 and y at 50 - 20
    // = 30, as the hops have come down by then.
    node->setPositionX(node->getPositionX() + 1000);  // game code moves it too
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30.0f);
}

// One row of the table below. The action is built by a function and not stored ready-made, since
// the pool would free it during the frames of an earlier row.
struct EndStateCase {
    const char* name;
    std::function<void(Node*)> setup;
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

TEST_F(ActionTest, IntervalActionsReachTheirEndStates) {
    // The less obvious ends: from 350 degrees to 10 the short way is +20, and the result stays 370
    // without wrapping. TintBy gives 100 + 200 clamped to 255, 100 - 50 = 50 and 100 - 150 clamped
    // to 0. ScaleBy multiplies, 2 x 1.5 = 3.
    const std::vector<EndStateCase> cases = {
        {"MoveTo", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveTo::create(0.3f, Vec2(0.1f, 0.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.7f)); }},
        {"ScaleTo", [](Node* n) { n->setScale(2); }, [] { return ScaleTo::create(0.3f, 0.5f, 3); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f); EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.3f, 1.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3); EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"RotateTo the short way", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.3f, 10); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370); }},
        {"JumpTo", [](Node* n) { n->setPosition(0, 0); }, [] { return JumpTo::create(0.3f, Vec2(40, 0), 50, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 0)); }},
        {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(0.3f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.3f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeTo", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(0.3f, 175); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 175); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B::WHITE); }, [] { return TintTo::create(0.3f, 232, 182, 179); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(232, 182, 179)); }},
        {"TintBy clamps", [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] { return TintBy::create(0.3f, 200, -50, -150); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 50, 0)); }},
        {"Hide", [](Node* n) { n->setVisible(true); }, [] { return Hide::create(); },
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"ToggleVisibility", [](Node* n) { n->setVisible(false); }, [] { return ToggleVisibility::create(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"negative duration counts as zero", [](Node* n) { n->setPosition(0, 0); },
         [] { return MoveBy::create(-2.0f, Vec2(5, 0)); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one node, so each first sets the property it depends on; whatever else
        // earlier rows changed stays as it is.
        c.setup(node);
        Action* action = c.make();
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        frames(18);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.check(node);
    }
}

TEST_F(ActionTest, JumpPeaksHalfwayThroughEachHop) {
    // Two hops share the second, so each takes 30 frames and peaks after 15, while x runs evenly:
    // 60 / 4 = 15.
    node->runAction(JumpBy::create(1.0f, Vec2(60, 0), 40, 2));
    frames(15);  // a quarter: the top of the first hop
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3);
    frames(15);  // between the hops: back on the ground
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3);
}

TEST_F(ActionTest, ReversedSequencePlaysItsPartsBackwards) {
    auto* forward = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(0, 20)));
    // Reversing swaps the order and negates each part: first (0, -20), then (-10, 0), 12 frames
    // each.
    node->runAction(forward->reverse());
    frames(12);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -20.0f, 1e-4);
    frames(12);
    EXPECT_NEAR(node->getPositionX(), -10.0f, 1e-4);

    // ReverseTime plays time backwards: the node is carried back to its start.
    node->setPosition(0, 0);
    // MoveTo starts from where the node is when it begins, so playing its time backwards leads
    // from (100, 0) to the origin.
    node->runAction(ReverseTime::create(MoveTo::create(0.5f, Vec2(100, 0))));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3);

    // A MoveTo does not know its start until it runs and so has no reverse; one such part makes
    // the whole sequence irreversible.
    EXPECT_EQ(Sequence::create(MoveTo::create(1, Vec2()), DelayTime::create(1))->reverse(), nullptr);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = Sequence::create(MoveBy::create(0.25f, Vec2(8, 0)), MoveBy::create(0.25f, Vec2(0, 8)));
    node->runAction(move);
    // The other node needs a clone, since a running action is refused on a second node. The clone
    // must have its own copies of the parts as well, or the two would share their progress.
    other->runAction(move->clone());
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(8, 8));
    EXPECT_EQ(other->getPosition(), Vec2(8, 8));
}

// Bad input gives null at creation and not an action that fails later while running, and one null
// part rejects the whole group. Scaling by 0 cannot be undone, so it has no reverse.
TEST_F(ActionTest, BadArgumentsGiveNoAction) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(MoveBy::create(1, Vec2()), 0), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto tagged = [](int tag) {
        Action* a = DelayTime::create(10);
        a->setTag(tag);
        return a;
    };
    Action* first = node->runAction(tagged(7));
    node->runAction(tagged(7));
    node->runAction(tagged(8));
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Stops only one of the two actions tagged 7, so the count goes from 3 to 2; the call for all
    // of them then takes the other.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getActionByTag(8), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NodeMayRemoveItselfFromInsideItsAction) {
    // The scene holds the only references: removal frees the nodes mid-update.
    std::vector<std::string> calls;
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    frames(1);  // drain the pool: the scene owns them now
    // The removal comes in mid-sequence after 0.1 s. The callback behind it has no duration and
    // still runs in that same step, while the move after it must not stay behind as a running
    // action.
    a->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { calls.push_back("after remove"); }),
                                  MoveBy::create(1, Vec2(1, 1))));
    // Removes its node in the first frame, while a rotation on the same node is also running, so
    // that action has to go as well.
    b->runAction(Sequence::create(CallFuncN::create([&](Node* self) {
                                      calls.push_back("b");
                                      self->removeFromParent();
                                  }),
                                  MoveBy::create(1, Vec2(1, 1))));
    b->runAction(RotateBy::create(1, 90));
    frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "after remove"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // `node` only
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionMayDestroyANodeWhoseActionsRunLater) {
    Node* victim = Node::create();
    scene->addChild(victim);
    // Drains the pool, so that the scene holds the last reference and the removal really destroys
    // the victim.
    frames(1);
    int victimSteps = 0;
    // Started before the victim's action and so stepped before it: the manager finds the next node
    // gone in the middle of its update.
    node->runAction(CallFunc::create([&] { victim->removeFromParent(); }));
    victim->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++victimSteps; }))));
    frames(3);
    EXPECT_EQ(victimSteps, 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopAllActionsFromInsideACallback) {
    int calls = 0;
    // Three rounds fit in one frame; the first stops everything.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.005f), CallFunc::create([&] {
                                                              // A single call in all shows that the repeat stops
                                                              // within the frame, although two more rounds would
                                                              // have fitted in.
                                                              ++calls;
                                                              node->stopAllActions();
                                                          }))));
    // Comes behind the repeat, so it is stopped before its first step and x stays exactly 0.
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Stopping a later action of the same node, and starting a new one, from a callback.
    Action* later = DelayTime::create(5);
    node->runAction(CallFunc::create([&] {
        node->stopAction(later);
        node->runAction(MoveBy::create(kFrame, Vec2(1, 0)));
    }));
    // Queued behind the callback, so it is still waiting for its turn in this frame when it is
    // stopped.
    node->runAction(later);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // the new move, which starts next frame
    EXPECT_EQ(node->getPositionX(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f);
}

TEST_F(ActionTest, ActionsPauseWithTheirNode) {
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    node->pause();
    node->runAction(MoveBy::create(1, Vec2(0, 60)));  // starts paused too
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    node->resume();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3);

    // Off the stage (removed without cleanup) nothing runs; back on, it goes on.
    RefPtr<Node> keep(node);
    // Passing false keeps the actions with the node, and the RefPtr keeps the node alive while the
    // scene has let go of it.
    node->removeFromParentAndCleanup(false);
    frames(30);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3);
    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3);
}

TEST_F(ActionTest, EasesKeepTheDurationAndTheEnd) {
    // A rate of 2 squares the time: 0.5 x 0.5 = 0.25, so the node is at 25 of 100 halfway through.
    node->runAction(EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-2);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->setPosition(0, 0);
    node->runAction(EaseSineInOut::create(MoveBy::create(1, Vec2(100, 0))));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-2);
    node->stopAllActions();

    node->setPosition(0, 0);
    node->runAction(Speed::create(MoveBy::create(1, Vec2(100, 0)), 2));
    EXPECT_EQ(framesUntilIdle(node), 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionTest, SteppedEaseMovesInWholeStepsAndChangesOnlyAtEachStep) {
    // 10 points in 10 steps over a second: whole points, a change every sixth frame.
    node->runAction(EaseSteps::create(MoveBy::create(1, Vec2(10, 0)), 10));
    int changes = 0;
    float last = node->getPositionX();
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float x = node->getPositionX();
        EXPECT_NEAR(x, std::round(x), 1e-3) << "frame " << i;
        if (x != last) ++changes;
        last = x;
    }
    EXPECT_EQ(changes, 10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(EaseSteps::create(nullptr, 3), nullptr);
    // A step count of 0 is raised to 1, while a missing inner action gives null.
    EXPECT_EQ(EaseSteps::create(DelayTime::create(1), 0)->getSteps(), 1);
}

TEST_F(ActionTest, AnActionRunsOnOneNodeAtATime) {
    Node* other = Node::create();
    scene->addChild(other);
    Action* move = MoveBy::create(1, Vec2(10, 0));
    node->runAction(move);
    // An action keeps the progress of a single run, so the second start is ignored and the first
    // goes on undisturbed.
    other->runAction(move);  // refused
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
