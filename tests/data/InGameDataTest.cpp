/*
 * Checks the state of a single run held by InGameData: its starting and reset values, its
 * listeners and its count of seconds. The count is driven by the shared Director's scheduler,
 * which the tests step by hand through advance(), so no real time passes. Each InGameDataTest ends
 * by releasing the singleton, so the next one starts from a newly constructed object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/data/InGameData.h"
#include "game/data/RelivePositionData.h"
#include "tests/data/Probe.h"

namespace {

class InGameDataTest : public ::testing::Test {
protected:
    void TearDown() override { InGameData::releaseInstance(); }
    // Steps in whole frames of 1/60 s, so advance(3) makes 180 updates; the 0.5 rounds to the
    // nearest frame instead of cutting one off.
    static void advance(float seconds) {
        engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
        for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames) s->update(1.0f / 60);
    }
};

TEST_F(InGameDataTest, ConstructionAndResetValues) {
    InGameData* d = InGameData::getInstance();
    EXPECT_EQ(d, InGameData::getInstance());
    EXPECT_EQ(d->maxLives, 5);
    EXPECT_EQ(d->maxBlood, 3);
    EXPECT_EQ(d->maxShells, 50);
    // A new object starts with 4 lives, while resetGameData() below gives 3.
    EXPECT_EQ(d->lives, 4);
    EXPECT_EQ(d->blood, 1);
    EXPECT_EQ(d->score, 0);

    // Each value is moved away from what the reset should give, so a field the reset skipped would
    // show.
    d->lives = 0;
    d->blood = 3;
    d->shells = 49;
    d->score = 1200;
    d->reliveCount = 2;
    d->timeCount = 77;
    d->maxLives = 6;
    std::vector<std::string> log;
    engine::RefPtr<Probe> hud(new Probe("hud", &log));
    hud->release();
    d->addAListener(hud);
    d->resetGameData();
    // One call on registration and a single one for the whole reset, however many fields it
    // changes.
    EXPECT_EQ(hud->calls, 2);
    EXPECT_EQ(d->lives, 3);
    EXPECT_EQ(d->blood, 1);
    EXPECT_EQ(d->shells, 10);
    EXPECT_EQ(d->score, 0);
    EXPECT_EQ(d->reliveCount, 0);
    EXPECT_EQ(d->timeCount, 0);
    EXPECT_EQ(d->maxLives, 6);  // limits survive a reset
    d->removeAListener(hud);
}

TEST_F(InGameDataTest, ListenersInRegistrationOrder) {
    std::vector<std::string> log;
    engine::RefPtr<Probe> hero(new Probe("hero", &log)), layer(new Probe("layer", &log)), other(new Probe("x", &log));
    hero->release();
    layer->release();
    other->release();
    InGameData* d = InGameData::getInstance();
    d->addAListener(hero);
    EXPECT_EQ(log, std::vector<std::string>{"hero"});  // told once before any change
    d->addAListener(layer);
    d->removeAListener(other);
    log.clear();
    d->dataChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"hero", "layer"}));
    EXPECT_EQ(hero->getReferenceCount(), 2u);
    // Releasing the data also drops its references to listeners still registered, leaving hero
    // with its RefPtr alone.
    InGameData::releaseInstance();
    EXPECT_EQ(hero->getReferenceCount(), 1u);
}

TEST_F(InGameDataTest, TimeCountStopsWhilePausedAndEnds) {
    InGameData* d = InGameData::getInstance();
    d->resetGameData();
    d->startTimeCount();
    advance(3);
    EXPECT_EQ(d->timeCount, 3);

    d->pauseTimeCount();  // relive panel up for 30 s
    advance(30);
    EXPECT_EQ(d->timeCount, 3);
    d->resumeTimeCount();
    advance(2);
    EXPECT_EQ(d->timeCount, 5);

    d->endTimeCount();
    advance(5);
    EXPECT_EQ(d->timeCount, 5);

    // A new run after a game over left paused still counts.
    d->pauseTimeCount();
    // Between them, the reset and the start must clear the pause as well as the old count of 5; a
    // pause left over would keep the count at 0.
    d->resetGameData();
    d->startTimeCount();
    advance(1);
    EXPECT_EQ(d->timeCount, 1);
}

TEST_F(InGameDataTest, ReleasedWhileCountingLeavesNoTimer) {
    InGameData::getInstance()->startTimeCount();
    InGameData::releaseInstance();
    advance(3);  // must not call into the freed object (ASan run)
    // This builds a new object, whose count has to start at 0 whatever the released one had
    // reached.
    EXPECT_EQ(InGameData::getInstance()->timeCount, 0);
}

TEST(RelivePositionDataTest, StartsAtTheOrigin) {
    RelivePositionData* p = RelivePositionData::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gridX, 0);
    EXPECT_EQ(p->gridY, 0);
    // create() leaves the object to the autorelease pool, so clearing the pool lets go of it here;
    // p must not be used afterwards.
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
