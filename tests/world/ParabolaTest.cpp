#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"
#include "game/world/ParabolaMoveEntity.h"
#include "tests/world/FixtureWorld.h"

namespace {

constexpr float kDt = 1.0f / 60;

class Thrown : public ParabolaMoveEntity {
public:
    void dealOutofScreen() override { ++outOfScreen; }
    int outOfScreen = 0;
};

engine::RefPtr<Thrown> thrownAt(float x, float y, float size = 20) {
    engine::RefPtr<Thrown> t(engine::makeAutoreleased<Thrown>());
    t->setContentSize(engine::Size(size, size));
    t->setPosition(x, y);
    return t;
}

// Columns 0-19; the floor is row 0 except a gap at columns 12-19, a wall at
// column 8 (rows 1-3) and a ceiling at column 3, row 5.
//   row 5: ...#....
//   rows 1-3: ........#
//   row 0: ############........
class ParabolaTest : public ::testing::Test {
protected:
    ParabolaTest()
        : world({"...#................", "....................", "........#...........", "........#...........",
                 "........#...........", "############........"}) {
        world.start();
    }
    FixtureWorld world;
};

TEST_F(ParabolaTest, StartedStillItNeverMovesNorFalls) {
    auto t = thrownAt(700, 300);  // over the gap, nothing below
    t->startMove(0, 0);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(t->moveSchedule(kDt), GridCell());
    EXPECT_EQ(t->getPosition(), engine::Vec2(700, 300));
    EXPECT_EQ(t->getVerDir(), MOVE_NONE);
}

TEST_F(ParabolaTest, LandingFasterThan80KeepsBouncingSlowerComesToRest) {
    struct Case {
        float landing;
        float after;
        bool rests;
    } cases[] = {{-100, 50, false}, {-70, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landing);
        auto t = thrownAt(100, 60.5f);  // bottom half a point above the floor
        t->setVerAccler(0);             // meets the floor at exactly the given speed
        t->startMove(0, c.landing);
        EXPECT_EQ(t->moveSchedule(kDt), GridCell({2, 0}));
        EXPECT_FLOAT_EQ(t->getVerSpeed(), c.after);
        EXPECT_FLOAT_EQ(t->getPositionY(), 61);  // 1 clear of the floor
        EXPECT_EQ(t->getVerDir() == MOVE_NONE, c.rests);
        t->setVerAccler(-500);
        t->moveSchedule(kDt);
        if (c.rests)
            EXPECT_FLOAT_EQ(t->getPositionY(), 61);
        else
            EXPECT_GT(t->getPositionY(), 61);
    }
}

TEST_F(ParabolaTest, DroppedItBouncesLowerEachTimeAndSettlesOnTheFloor) {
    auto t = thrownAt(100, 300);
    t->startMove(0, -1);
    float peak = 300;
    int landings = 0;
    float lastY = t->getPositionY();
    bool rising = false;
    for (int i = 0; i < 600 && t->getVerDir() != MOVE_NONE; ++i) {
        if (t->moveSchedule(kDt).isValid()) ++landings;
        const float y = t->getPositionY();
        if (rising && y < lastY) {
            EXPECT_LT(lastY, peak);  // every bounce peaks lower
            peak = lastY;
        }
        rising = y > lastY;
        lastY = y;
    }
    EXPECT_EQ(t->getVerDir(), MOVE_NONE);
    EXPECT_GE(landings, 3);
    EXPECT_FLOAT_EQ(t->getPositionY(), 61);
}

TEST_F(ParabolaTest, DragTakes30PerSecondOffTheHorizontalSpeed) {
    auto t = thrownAt(100, 61);  // resting on the floor
    t->startMove(60, 0);
    for (int i = 0; i < 60; ++i) t->moveSchedule(kDt);
    EXPECT_NEAR(t->getHorSpeed(), 30, 1e-3);
    for (int i = 0; i < 70; ++i) t->moveSchedule(kDt);
    EXPECT_EQ(t->getHorSpeed(), 0);
    const engine::Vec2 stopped = t->getPosition();
    EXPECT_NEAR(stopped.x, 100 + 60, 1.0);  // 60 -> 0 over 2 s
    EXPECT_FLOAT_EQ(stopped.y, 61);          // slid along the floor
    t->moveSchedule(kDt);
    EXPECT_EQ(t->getPosition(), stopped);
}

TEST_F(ParabolaTest, WallTurnsItBackOneClearOfTheWallCell) {
    auto t = thrownAt(380, 100);  // right edge at 390, the wall starts at 400
    t->setHorAccler(0);
    t->startMove(1200, 0);
    const GridCell hit = t->moveSchedule(kDt);
    EXPECT_EQ(hit, GridCell({8, 2}));
    EXPECT_FLOAT_EQ(t->getHorSpeed(), -1200);
    EXPECT_FLOAT_EQ(t->getPositionX(), 400 - 10 - 1);
}

TEST_F(ParabolaTest, CeilingSendsItDown) {
    auto t = thrownAt(175, 235);  // top at 245, the ceiling cell starts at 250
    t->setVerAccler(0);
    t->startMove(0, 600);
    EXPECT_EQ(t->moveSchedule(kDt), GridCell({3, 5}));
    EXPECT_EQ(t->getVerDir(), MOVE_DOWN);
    EXPECT_EQ(t->getVerSpeed(), 0);
    EXPECT_FLOAT_EQ(t->getPositionY(), 250 - 10 - 1);
}

TEST_F(ParabolaTest, PushedOffTheLedgeItFalls) {
    auto t = thrownAt(585, 61);  // resting near the end of the floor (column 11)
    t->setHorAccler(0);
    t->startMove(100, 0);
    int frames = 0;
    while (t->getVerDir() == MOVE_NONE && frames < 120) {
        t->moveSchedule(kDt);
        ++frames;
    }
    EXPECT_EQ(t->getVerDir(), MOVE_DOWN);
    EXPECT_GT(t->getPositionX(), 600);  // its left edge has left the last floor cell
    for (int i = 0; i < 10; ++i) t->moveSchedule(kDt);
    EXPECT_LT(t->getPositionY(), 61);
}

TEST_F(ParabolaTest, BelowTheWorldItIsToldAndNotMoved) {
    auto t = thrownAt(700, 5);  // over the gap
    t->startMove(0, -600);
    EXPECT_EQ(t->moveSchedule(kDt), GridCell());
    EXPECT_EQ(t->outOfScreen, 1);
    EXPECT_EQ(t->getPosition(), engine::Vec2(700, 5));
}

}  // namespace
