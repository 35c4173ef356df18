/*
 * Runs the Director's main loop in fixed steps of 1/60 s, so timer behaviour is checked by
 * counting frames and not by waiting. All tests share the one Director, and the fixture resets it
 * before and after each. Timers are looked up by the address of a target together with a string
 * key, so a plain local int can serve as a target. The later tests attach timers to nodes, whose
 * place on stage decides whether those timers run.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
};

TEST_F(SchedulerTest, OneSecondTimerFiresOnceEverySixtyFrames) {
    int target = 0;
    int fired = 0;
    scheduler()->schedule([&](float) { ++fired; }, &target, 1.0f, false, "tick");
    // 59 frames make about 0.983 s, just short of the interval; the 60th completes it. The 600
    // frames after that add ten more firings, so time lost at each firing would show up as a count
    // below 11.
    frames(59);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(600);
    EXPECT_EQ(fired, 11);
}

TEST_F(SchedulerTest, RepeatAndDelay) {
    int target = 0;
    std::vector<unsigned> at;
    // After 0.5 s, then every 0.25 s, three times in all.
    scheduler()->schedule([&](float) { at.push_back(Director::getInstance()->getTotalFrames()); }, &target, 0.25f, 2,
                          0.5f, false, "r");
    frames(120);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 29u);  // frame index during which 30 frames (0.5 s) have passed
    // 0.25 s is 15 frames, hence 29 + 15 = 44 and 44 + 15 = 59. The repeat count of 2 excludes the
    // first run, and after the last run the key is free again.
    EXPECT_EQ(at[1], 44u);
    EXPECT_EQ(at[2], 59u);
    EXPECT_FALSE(scheduler()->isScheduled("r", &target));
}

TEST_F(SchedulerTest, PausedTargetDoesNotRunAndKeepsItsTime) {
    int target = 0;
    int fired = 0;
    scheduler()->schedule([&](float) { ++fired; }, &target, 1.0f, false, "tick");
    frames(30);
    scheduler()->pauseTarget(&target);
    frames(120);
    EXPECT_EQ(fired, 0);
    scheduler()->resumeTarget(&target);
    // The 30 frames before the pause still count: 30 + 30 completes the second, while the 120
    // paused frames add nothing.
    frames(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int a = 0, b = 0;
    int firedA = 0, firedB = 0;
    // Both timers are due in the same frame. The first removes itself and the other target while
    // the scheduler is still going through them, so the second must be skipped at once, not from
    // the next frame on.
    scheduler()->schedule([&](float) {
        ++firedA;
        scheduler()->unschedule("a", &a);
        scheduler()->unscheduleAllForTarget(&b);
    }, &a, 0.0f, false, "a");
    scheduler()->schedule([&](float) { ++firedB; }, &b, 0.0f, false, "b");
    frames(5);
    EXPECT_EQ(firedA, 1);
    EXPECT_EQ(firedB, 0);
}

TEST_F(SchedulerTest, LastRunMayScheduleTheSameKeyAgain) {
    int target = 0;
    int fired = 0;
    // Spelled out as std::function because the lambda passes itself on by name, which auto would
    // not allow. Each run adds the key while its own expired timer is being finished, and that
    // clean-up must not take the new timer along.
    std::function<void(float)> again = [&](float) {
        ++fired;
        if (fired < 3) scheduler()->scheduleOnce(again, &target, 0.1f, "once");
    };
    scheduler()->scheduleOnce(again, &target, 0.1f, "once");
    frames(60);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheMainThreadNextFrame) {
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] { scheduler()->performFunctionInMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // The join guarantees that the function is already queued, so the default id shows that it
    // waits for a frame.
    EXPECT_EQ(ranOn, std::thread::id());
    frames(1);
    EXPECT_EQ(ranOn, mainId);
}

TEST_F(SchedulerTest, NodeTimersFollowTheNodeAndDieWithIt) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    int fired = 0;
    RefPtr<Node> node(Node::create());
    node->schedule([&](float) { ++fired; }, 0.0f, "every");
    frames(3);
    EXPECT_EQ(fired, 0);  // not on stage: paused
    scene->addChild(node);
    frames(3);
    EXPECT_EQ(fired, 3);
    node->pause();
    frames(3);
    EXPECT_EQ(fired, 3);
    node->resume();
    // Resumed first, so that the silence afterwards comes from the removal and not from the pause.
    node->removeFromParent();  // cleanup stops its timers
    frames(3);
    EXPECT_EQ(fired, 3);
    Node* raw = node.get();
    node = nullptr;  // dying takes its timers along
    EXPECT_FALSE(scheduler()->isScheduled("every", raw));
}

TEST_F(SchedulerTest, NodeMayRemoveItselfInsideItsOwnTimer) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Counted once the scene exists, so the node is what can upset the balance.
    long before = Ref::liveCount();
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule([node](float) { node->removeFromParent(); }, 0.0f, "suicide");
    frames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(SchedulerTest, EngineClockAdvancesByTheFrameStep) {
    double start = Clock::now();
    frames(60);
    EXPECT_NEAR(Clock::now() - start, 1.0, 1e-4);
}

}  // namespace
