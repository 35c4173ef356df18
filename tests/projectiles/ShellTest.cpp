/*
 * Drives thrown shells, axes and fountain water along their arcs over a small tile map and checks
 * how they end: on the floor, at a wall, under a ceiling, past the window, or when the throw is
 * used up. Where a test sets accelerations or a rebound, it does so before startMove, which takes
 * a horizontal and a vertical speed. moveSchedule moves the shell and the director's loop turns
 * its picture, so fly() runs both, while tests that look at single frames call moveSchedule
 * themselves.
 */
#include <cmath>

#include "engine/resources/SpriteFrameCache.h"
#include "game/projectiles/FountainWater.h"
#include "game/projectiles/KitoAxe.h"
#include "game/projectiles/ParabolaShell.h"
#include "tests/projectiles/ProjectileFixture.h"

namespace {

// Columns 0-39. Floor at row 0; a wall at column 20 (rows 1-4); a ceiling over
// column 30 at row 6.
class ShellTest : public EntityTest {
protected:
    // The strings run from the top row down, so the last is the floor, row 0. With 50-point cells
    // the floor's top is at y 50, the wall fills x 1000 to 1050 up to y 250, and the ceiling block
    // spans x 1500 to 1550 from y 300.
    ShellTest()
        : EntityTest({"..............................#.........", "........................................",
                      "....................#...................", "....................#...................",
                      "....................#...................", "....................#...................",
                      "########################################"},
                     projectileFrames()) {}

    template <typename S>
    S* keep(S* shell, float x, float y) {
        EXPECT_NE(shell, nullptr);
        shell->setPosition(x, y);
        fake.panel->addChild(shell);
        kept.pushBack(shell);
        return shell;
    }
    // Frames of the map panel for one shell, until it is finished or time is up.
    float fly(ParabolaShell* shell, float seconds) {
        float t = 0;
        // Stops once the shell is finished, so for a shell that ends early the returned time is
        // its life, not the time asked for.
        for (; t < seconds - 1e-4f && !shell->isFinished(); t += kDt) {
            shell->moveSchedule(kDt);
            engine::Director::getInstance()->mainLoop(kDt);
        }
        return t;
    }
    static bool shows(engine::Sprite* s, const char* frame) {
        return s->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    engine::RefVector<ParabolaMoveEntity> kept;
};

TEST_F(ShellTest, ThrownShellBouncesWithTheThrowersReboundUntilItDiesAway) {
    ParabolaShell* shell = keep(ParabolaShell::create(SHELL_THROWN, MOVE_RIGHT), 100, 70);
    EXPECT_EQ(shell->getContentSize(), engine::Size(1, 15));
    shell->setHorAccler(-100);
    shell->setVerAccler(-800);
    shell->setReboundParam(0.65f);
    shell->startMove(400 * std::cos(0.7853982f), 400 * std::sin(0.7853982f));
    int bounces = 0;
    for (int i = 0; i < 600 && !shell->isFinished(); ++i) {
        // Predicts the speed the shell would land with. A frame in which that is negative but the
        // speed afterwards is positive must have been a bounce, and 0.65 of the landing speed has
        // to be left. No bounce may be slower than 40: a landing at 60 would give 39, so it must
        // not show up as one.
        const float landing = shell->getVerSpeed() - 800 * kDt;  // with this frame's gravity
        shell->moveSchedule(kDt);
        if (landing < 0 && shell->getVerSpeed() > 0) {
            ++bounces;
            EXPECT_NEAR(shell->getVerSpeed(), -0.65f * landing, 1e-3);
            EXPECT_GE(-0.65f * landing, 40);
        }
    }
    EXPECT_TRUE(shell->isFinished());
    EXPECT_GE(bounces, 2);
    EXPECT_GT(shell->getHorSpeed(), 0);  // it died away before drag stopped it
    EXPECT_LT(shell->getPositionX(), 1000);
}

TEST_F(ShellTest, ThrownShellVanishesWhenDragUsesUpItsThrow) {
    ParabolaShell* shell = keep(ParabolaShell::create(SHELL_STONE, MOVE_LEFT), 500, 400);
    EXPECT_FLOAT_EQ(shell->getPicture()->getRotation(), 180);
    // The value is negative although the shell flies left at -30: it works against the direction
    // of flight, so 30 / 100 = 0.3 s uses up the throw.
    shell->setHorAccler(-100);
    shell->setVerAccler(-800);
    shell->startMove(-30, 300);
    const float t = fly(shell, 2);
    EXPECT_TRUE(shell->isFinished());
    EXPECT_NEAR(t, 0.3f, 0.02f);
    const engine::Vec2 at = shell->getPosition();
    shell->moveSchedule(kDt);
    EXPECT_EQ(shell->getPosition(), at);  // finished shells stay put
}

TEST_F(ShellTest, ShellPastTheRightEdgeOfTheWindowVanishesThoughTheMapGoesOn) {
    fake.panel->setPositionX(-500);  // the window shows x 500 to 1524
    ParabolaShell* shell = keep(ParabolaShell::create(SHELL_THROWN, MOVE_RIGHT), 1500, 800);
    shell->setHorAccler(0);
    shell->setVerAccler(0);
    // 600 a second is 10 a frame, so from 1500 the third frame already aims at 1530, past the
    // window's 1524; fly() allows six.
    shell->startMove(600, 1);
    fly(shell, 0.1f);
    EXPECT_TRUE(shell->isFinished());
    EXPECT_GT(shell->getNextX(), 1524);
}

TEST_F(ShellTest, ShellThatHitsTheHeroIsFinished) {
    ParabolaShell* shell = keep(ParabolaShell::create(SHELL_THROWN, MOVE_RIGHT), 500, 400);
    shell->startMove(100, 100);
    shell->shellBoom();
    EXPECT_TRUE(shell->isFinished());
    EXPECT_EQ(ParabolaShell::create(static_cast<ShellType>(40), MOVE_RIGHT), nullptr);
}

TEST_F(ShellTest, AxeThatHitsAWallSticksStillAndIsFinishedOneSecondLater) {
    KitoAxe* axe = keep(KitoAxe::create(MOVE_RIGHT), 900, 150);
    EXPECT_EQ(axe->getContentSize(), engine::Size(40, 40));
    EXPECT_FLOAT_EQ(axe->getPicture()->getScaleX(), -1);
    axe->setHorAccler(0);
    axe->startMove(600, 0.01f);
    wait(0.1f);
    // Taken modulo 360, so a whole turn wouldn't pass for spinning.
    EXPECT_NE(std::fmod(axe->getPicture()->getRotation(), 360.0f), 0);  // spinning
    for (int i = 0; i < 60 && !axe->isStuck(); ++i) axe->moveSchedule(kDt);
    ASSERT_TRUE(axe->isStuck());
    EXPECT_FLOAT_EQ(axe->getPicture()->getRotation(), 0);
    EXPECT_TRUE(shows(axe->getPicture(), "kito_bullet.png"));
    EXPECT_GE(axe->getPositionX() + 20, 1000);  // in the wall, not pushed back
    const engine::Vec2 at = axe->getPosition();
    // The two flights bracket the one second: not finished after 0.9, finished by 1.05.
    fly(axe, 0.9f);
    EXPECT_EQ(axe->getPosition(), at);
    EXPECT_FLOAT_EQ(axe->getPicture()->getRotation(), 0);
    EXPECT_FALSE(axe->isFinished());  // still hurts whoever touches it
    fly(axe, 0.15f);
    EXPECT_TRUE(axe->isFinished());
}

TEST_F(ShellTest, LandedAxeLiesMirroredAtNinetyWhenThrownRightAndAtMinusNinetyWhenLeft) {
    struct Case {
        MoveDir dir;
        float horSpeed;
        float scaleX, rotation;
    } cases[] = {{MOVE_RIGHT, 100, -1, 90}, {MOVE_LEFT, -100, 1, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        KitoAxe* axe = keep(KitoAxe::create(c.dir), 500, 200);
        // Nothing slows the sideways flight here. The fall relies on the axe's own vertical
        // acceleration, since -10 a second alone would take it down just 20 in the two seconds.
        axe->setHorAccler(0);
        axe->startMove(c.horSpeed, -10);
        fly(axe, 2);
        ASSERT_TRUE(axe->isStuck());
        EXPECT_FLOAT_EQ(axe->getPicture()->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(axe->getPicture()->getRotation(), c.rotation);
    }
}

TEST_F(ShellTest, AxeUnderACeilingTurnsAwayFromIt) {
    fake.panel->setPositionX(-1000);  // the ceiling over column 30 in the window
    KitoAxe* axe = keep(KitoAxe::create(MOVE_RIGHT), 1525, 200);
    axe->setHorAccler(0);
    axe->startMove(10, 400);
    fly(axe, 1);
    ASSERT_TRUE(axe->isStuck());
    EXPECT_FLOAT_EQ(axe->getPicture()->getRotation(), -115);
}

TEST_F(ShellTest, FountainWaterRisesTwoHundredFiftyTurnsOverAndEndsOnTheFirstBlockBelow) {
    engine::RefPtr<FountainWater> water(engine::makeAutoreleased<FountainWater>());
    ASSERT_TRUE(water);
    EXPECT_EQ(water->getContentSize(), engine::Size(20, 20));
    EXPECT_EQ(water->getVerDir(), MOVE_UP);
    keep(water.get(), 300, 100);
    water->setHorAccler(0);
    water->setVerAccler(-500);
    water->setReboundParam(0);
    water->startMove(0, 500);
    float top = 0;
    float t = 0;
    for (; t < 1.2f; t += kDt) {
        water->moveSchedule(kDt);
        engine::Director::getInstance()->mainLoop(kDt);
        top = std::max(top, water->getPositionY());
    }
    // The rise is v * v / (2 * g) = 500 * 500 / 1000 = 250, from y 100 to 350, reached after one
    // second; the 5 allows for whole frames. The loop ran on to 1.2 s so that the fall, and with
    // it the turning, has begun.
    EXPECT_NEAR(top, 350, 5);
    EXPECT_LT(water->getPicture()->getRotation(), -20);  // turning over as it falls
    fly(water.get(), 3);
    EXPECT_TRUE(water->isFinished());
    EXPECT_NEAR(water->getPicture()->getRotation(), -180, 1);
    EXPECT_GT(water->getPositionY(), 50);  // ended on the floor, not through it
}

TEST_F(ShellTest, FountainWaterUnderABlockEndsAtOnce) {
    fake.panel->setPositionX(-1000);
    engine::RefPtr<FountainWater> water(engine::makeAutoreleased<FountainWater>());
    keep(water.get(), 1525, 270);  // the ceiling's bottom is at 300, the water's top at 280
    water->startMove(0, 500);
    // One step lifts the water by about 8, to a top near 288, still under the block at 300; the
    // next frames close the gap.
    water->moveSchedule(kDt);
    EXPECT_FALSE(water->isFinished());
    fly(water.get(), 0.1f);
    EXPECT_TRUE(water->isFinished());
    EXPECT_LT(water->getPositionY(), 300);
    EXPECT_EQ(water->getVerDir(), MOVE_UP);  // no bounce, no fall
}

}  // namespace
