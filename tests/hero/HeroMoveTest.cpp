/*
 * Checks the hero's movement against exact speeds and positions, one frame of 1/60 s at a time.
 * horizontalMove and verticalMove start from the current position and store a tentative one, which
 * frameOnGround corrects for the floor and then commits. Tests that call a move directly leave the
 * position as it was and read the tentative value. Collisions are not detected here: a test
 * reports them itself through dealVerCollision and the rollback methods. Speeds are in units per
 * second, and map cells are 50 wide and high.
 */
#include <cmath>

#include "tests/hero/HeroFixture.h"

namespace {

class HeroMoveTest : public HeroTest {};

TEST_F(HeroMoveTest, ANewHeroIsSmallAndFallsOntoTheGround) {
    makeHero();
    EXPECT_EQ(hero->getBloodLevel(), 1);
    // 48 x 0.8 = 38.4 wide and 96.8 x 0.8 = 77.44 high.
    EXPECT_NEAR(hero->getContentSize().width, 48 * 0.8f, 1e-3);
    EXPECT_NEAR(hero->getContentSize().height, 96.8f * 0.8f, 1e-3);
    EXPECT_EQ(hero->getHeroIndex(), 0);
    ASSERT_NE(hero->getArmature(), nullptr);
    EXPECT_EQ(movement(), "normal_small");
}

TEST_F(HeroMoveTest, ReversingStartsAt50WithoutSkidding) {
    makeHero();
    hero->setHorDirection(MOVE_RIGHT);
    hero->setHorSpeed(300);
    hero->setHorDirection(MOVE_LEFT);
    frameOnGround();
    // The 300 to the right is dropped at once for 50 to the left, and the same frame adds 400 / 60
    // = 6.67, giving -56.67.
    EXPECT_NEAR(hero->getHorSpeed(), -50 - 400 * kDt, 1e-3);
    EXPECT_EQ(hero->getHorDirection(), MOVE_LEFT);
    EXPECT_EQ(hero->getArmatureScaleX(), -1);
    for (int i = 0; i < 30; ++i) frameOnGround();
    // 31 frames in all: -50 - 206.67 = -256.67.
    EXPECT_NEAR(hero->getHorSpeed(), -50 - 400 * 31 * kDt, 1e-2);
    for (int i = 0; i < 60; ++i) frameOnGround();
    // Unlimited, 91 frames would have given about -657.
    EXPECT_FLOAT_EQ(hero->getHorSpeed(), -350);  // the land limit
}

TEST_F(HeroMoveTest, ReleasingStopsAtExactlyZeroWithin350Over800Seconds) {
    makeHero(300);
    hero->setHorSpeed(350);
    hero->setHorDirection(MOVE_NONE);
    int frames = 0;
    // The frame count keeps a hero that does not stop from hanging the test.
    while (hero->getHorSpeed() != 0 && frames < 100) {
        frameOnGround();
        ASSERT_GE(hero->getHorSpeed(), 0);
        ++frames;
    }
    EXPECT_EQ(hero->getHorSpeed(), 0.0f);
    // 350 / 800 s is 26.25 frames, so 27. After 26 the speed is 3.33, and the last frame would
    // take it to -10 if it were not held at zero.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(350.0 / 800 * 60)));
    const float x = hero->getPositionX();
    frameOnGround();
    EXPECT_EQ(hero->getPositionX(), x);  // stopped means no step at all
}

// The step comes from the mean speed of the frame, (24 + 10.67) / 2 / 60 = 0.29, and is raised to
// 1.5 with its sign kept.
TEST_F(HeroMoveTest, TinyStepsBecome1Point5) {
    makeHero(300);
    hero->setHorSpeed(24);  // 24 -> 10.7 in a frame: a step of 0.29
    hero->horizontalMove(kDt);
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 301.5f);
    // The position is still 300, so this step starts there and not at 301.5. Braking takes 13.33 a
    // frame, so the speed reaches zero within it, yet the hero still moves by 1.5.
    hero->setHorSpeed(-10);
    hero->horizontalMove(kDt);
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 298.5f);
}

TEST_F(HeroMoveTest, UnderWaterTheLimitIs250) {
    makeHero(100);
    hero->setUnderWater(true);
    hero->setHorDirection(MOVE_RIGHT);
    for (int i = 0; i < 120; ++i) frameOnGround();
    EXPECT_FLOAT_EQ(hero->getHorSpeed(), 250);
}

TEST_F(HeroMoveTest, TheCentreStaysInsideTheWindow) {
    makeHero(1020);
    hero->setHorSpeed(350);
    hero->setHorDirection(MOVE_RIGHT);
    hero->horizontalMove(kDt);
    // A step of 350 / 60 = 5.83 would end at 1025.83. The limit is on the centre, so half the body
    // may be outside the window.
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 1024);
    host.mapPosition = engine::Vec2(-500, 0);  // scrolled: the window shows 500..1524
    hero->setPosition(503, hero->getPositionY());
    hero->setHorSpeed(-350);
    hero->setHorDirection(MOVE_LEFT);
    hero->horizontalMove(kDt);
    // 503 - 5.83 = 497.17, held at the window's left edge, which is the map position negated.
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 500);
}

TEST_F(HeroMoveTest, WalkingAndStandingPickTheirMovements) {
    makeHero(300);
    // A big hero, whose movements have no _small suffix.
    setBlood(2);
    hero->setHorDirection(MOVE_RIGHT);
    frameOnGround();
    EXPECT_EQ(movement(), "walk");
    hero->setHorDirection(MOVE_NONE);
    for (int i = 0; i < 40; ++i) frameOnGround();
    EXPECT_EQ(movement(), "normal");
}

// verticalMove does nothing while the vertical direction is MOVE_NONE, so whoever finds no ground
// under the hero must call freeFalling.
TEST_F(HeroMoveTest, StandingHasNoGravityUntilTheFreeFall) {
    makeHero(300);
    hero->setPosition(300, 400);  // nothing below, but standing
    for (int i = 0; i < 30; ++i) hero->verticalMove(kDt);
    EXPECT_FLOAT_EQ(hero->getTmpPosY(), 400);
    hero->freeFalling();
    EXPECT_EQ(hero->getVerDirection(), MOVE_DOWN);
    hero->verticalMove(kDt);
    EXPECT_LT(hero->getTmpPosY(), 400);
}

TEST_F(HeroMoveTest, DoubleJumpThenNothingUntilLanding) {
    makeHero(300);
    hero->jump();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 1200);
    EXPECT_EQ(hero->getVerDirection(), MOVE_UP);
    EXPECT_EQ(movement(), "jump_small");
    for (int i = 0; i < 10; ++i) frameOnGround();
    hero->jump();
    // The second jump has 80 % of the first one's speed.
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 960);
    for (int i = 0; i < 5; ++i) frameOnGround();
    const float speed = hero->getVerSpeed();
    hero->jump();
    EXPECT_EQ(hero->getVerSpeed(), speed);  // third press: nothing
    EXPECT_EQ(host.jumpEffects, 2);
    // Up, down, and on the ground again with both jumps back.
    int frames = 0;
    while (hero->isJumping() && frames++ < 300) frameOnGround();
    // Fails too if the 300 frames ran out in the air.
    EXPECT_FALSE(hero->isJumping());
    hero->jump();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 1200);
}

// Falling off uses up the 1200 jump just as jumping would, and the second press here changes
// nothing.
TEST_F(HeroMoveTest, AfterALedgeOnlyThe960JumpIsLeft) {
    makeHero(300);
    hero->freeFalling();
    hero->jump();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 960);
    hero->jump();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 960);
}

// customJump sets the speed but leaves the count of jumps alone. With both used up, the press
// after the bounce is ignored.
TEST_F(HeroMoveTest, TreadingBouncesAt500WithoutGivingJumpsBack) {
    makeHero(300);
    hero->jump();
    hero->jump();
    hero->customJump(500);
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 500);
    EXPECT_TRUE(hero->isJumping());
    hero->jump();
    EXPECT_FLOAT_EQ(hero->getVerSpeed(), 500);
}

TEST_F(HeroMoveTest, EquipmentScalesTheJump) {
    makeHero(300);
    GameData::getInstance()->setCurrentEquipment(0);
    hero->jump();
    // 1200 x 1.1; equipment 1 below gives 1200 x 0.9.
    EXPECT_NEAR(hero->getVerSpeed(), 1320, 1e-2);
    // Landing brings back the first jump. Without it the next press would be the weaker second
    // one.
    hero->dealVerCollision(COLLISION_BOTTOM);
    GameData::getInstance()->setCurrentEquipment(1);
    hero->jump();
    EXPECT_NEAR(hero->getVerSpeed(), 1080, 1e-2);
}

TEST_F(HeroMoveTest, UnderWaterEveryPressSwimsAt600) {
    makeHero(300);
    hero->setUnderWater(true);
    // Six presses, well past the two jumps allowed on land, show that swimming is not counted.
    for (int i = 0; i < 6; ++i) {
        hero->jump();
        EXPECT_FLOAT_EQ(hero->getVerSpeed(), 600);
        EXPECT_EQ(movement(), "swim_small");
        frameOnGround();
    }
    EXPECT_EQ(host.jumpEffects, 0);
}

TEST_F(HeroMoveTest, AFallStepNeverExceeds40OrUnderWater20) {
    makeHero(300);
    hero->setPosition(300, 600);
    hero->freeFalling();
    hero->setVerSpeed(-5000);
    hero->verticalMove(kDt);
    // 5000 / 60 would be a step of 83.3.
    EXPECT_FLOAT_EQ(hero->getTmpPosY(), 560);
    hero->setUnderWater(true);
    hero->freeFalling();
    hero->setVerSpeed(-5000);
    hero->verticalMove(kDt);
    // Measured from 600 again, as the first step was not committed.
    EXPECT_FLOAT_EQ(hero->getTmpPosY(), 580);
}

TEST_F(HeroMoveTest, OnlyAHardLandingRaisesDust) {
    makeHero(300);
    struct Case {
        float speed;
        int effects;
    } cases[] = {{-150, 0}, {-200, 0}, {-250, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        host.touchdownEffects = 0;
        // The landing of the round before left the hero standing, so it has to fall again.
        hero->freeFalling();
        hero->setVerSpeed(c.speed);
        hero->dealVerCollision(COLLISION_BOTTOM);
        EXPECT_EQ(host.touchdownEffects, c.effects);
        EXPECT_EQ(hero->getVerDirection(), MOVE_NONE);
        EXPECT_EQ(hero->getVerSpeed(), 0);
        EXPECT_EQ(hero->getJumpsLeft(), 2);
    }
}

// The hit itself leaves the direction up. Gravity in the next verticalMove makes the speed
// negative, and that turns the hero.
TEST_F(HeroMoveTest, AHeadHitTurnsTheHeroDownOnTheNextStep) {
    makeHero(300);
    hero->jump();
    hero->dealVerCollision(COLLISION_TOP);
    EXPECT_EQ(hero->getVerDirection(), MOVE_UP);
    hero->verticalMove(kDt);
    EXPECT_EQ(hero->getVerDirection(), MOVE_DOWN);
    EXPECT_LT(hero->getVerSpeed(), 0);
}

TEST_F(HeroMoveTest, FallingOutOfTheWorldCostsALifeEvenWithAShield) {
    makeHero(300);
    setBlood(3);
    const int lives = InGameData::getInstance()->lives;
    hero->setPosition(300, 30);
    hero->freeFalling();
    hero->setVerSpeed(-2400);
    // The step is held to 40, so the centre would go to 30 - 40 = -10, below the map. The hero is
    // put back with its feet at 0 and loses a life outright, whatever its blood.
    hero->verticalMove(kDt);
    EXPECT_FLOAT_EQ(hero->getTmpPosY(), hero->getContentSize().height / 2);
    EXPECT_FALSE(hero->isLive());
    EXPECT_EQ(InGameData::getInstance()->lives, lives - 1);
}

TEST_F(HeroMoveTest, RollbacksEndOneClearOfTheCellOrBox) {
    makeHero(300);
    setBlood(2);  // 48 x 96.8
    hero->setPosition(470, 200);  // right edge 494 in column 9
    hero->setTmpPosX(480);
    hero->setHorSpeed(300);
    hero->rollbackMoveX(COLLISION_RIGHT);
    // The column comes from the position, not from the tentative 480: that would put the right
    // edge at 504, in column 10, and the result would be 525.
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 500 - 24 - 1);
    EXPECT_EQ(hero->getHorSpeed(), 0);
    hero->setPosition(530, 200);  // left edge 506 in column 10
    hero->rollbackMoveX(COLLISION_LEFT);
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 500 + 24 + 1);
    hero->setPosition(300, 110);  // bottom at 61.6 in row 1
    hero->setVerSpeed(-300);
    hero->rollbackMoveY(COLLISION_BOTTOM);
    EXPECT_NEAR(hero->getTmpPosY(), 50 + 48.4f + 1, 1e-3);
    EXPECT_EQ(hero->getVerSpeed(), 0);
    hero->rollbackMoveY(COLLISION_TOP);
    // The top is at 110 + 48.4 = 158.4, in row 3, which ends at 200.
    EXPECT_NEAR(hero->getTmpPosY(), 200 - 48.4f - 1, 1e-3);

    // Against a board 100 x 20 centred at (600, 300): speeds are kept.
    hero->setHorSpeed(100);
    hero->setVerSpeed(-100);
    // The board spans 550 to 650 and 290 to 310. Landing on it uses its upper edge, hitting it
    // from below its lower one.
    hero->rollbackMoveY(COLLISION_BOTTOM, {600, 300}, {100, 20});
    EXPECT_NEAR(hero->getTmpPosY(), 310 + 48.4f + 1, 1e-3);
    hero->rollbackMoveX(COLLISION_RIGHT, {600, 300}, {100, 20});
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 550 - 24 - 1);
    hero->rollbackMoveX(COLLISION_LEFT, {600, 300}, {100, 20});
    EXPECT_FLOAT_EQ(hero->getTmpPosX(), 650 + 24 + 1);
    hero->rollbackMoveY(COLLISION_TOP, {600, 300}, {100, 20});
    EXPECT_NEAR(hero->getTmpPosY(), 290 - 48.4f - 1, 1e-3);
    EXPECT_EQ(hero->getHorSpeed(), 100);
    EXPECT_EQ(hero->getVerSpeed(), -100);
}

TEST_F(HeroMoveTest, GridExtentsAndBoxesFollowTheTentativePosition) {
    makeHero(300);
    setBlood(2);
    // The position stays where makeHero put it, so the results below can come only from the
    // tentative values.
    hero->setTmpPosX(125);
    hero->setTmpPosY(100);
    EXPECT_EQ(hero->getGridX(), 2);
    EXPECT_EQ(hero->getMinGridX(), 2);  // 101 .. 149
    EXPECT_EQ(hero->getMaxGridX(), 2);
    EXPECT_EQ(hero->getMinGridY(), 1);  // 51.6 .. 148.4
    EXPECT_EQ(hero->getMaxGridY(), 2);
    const engine::Rect box = hero->getBoundingRect();
    EXPECT_FLOAT_EQ(box.getMinX(), 101);
    EXPECT_NEAR(box.getMinY(), 51.6f, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 148.4f, 1e-3);
    // 60 x 110 around (125, 100): 125 - 30 = 95 and 100 - 55 = 45.
    EXPECT_EQ(hero->getPicBoundingRect(), engine::Rect(95, 45, 60, 110));  // the armature's own size
    EXPECT_EQ(hero->getPropBoundingRect(), hero->getPicBoundingRect());
    EXPECT_FALSE(hero->isAbsorbProp());
    GameData::getInstance()->setCurrentEquipment(3);
    setBlood(1);
    EXPECT_TRUE(hero->isAbsorbProp());
    // With equipment 3 the box for props becomes 400 x 400 around the same centre: 125 - 200 = -75
    // and 100 - 200 = -100.
    EXPECT_EQ(hero->getPropBoundingRect(), engine::Rect(-75, -100, 400, 400));
}

TEST_F(HeroMoveTest, FacingFollowsTheSkinsSign) {
    makeHero(300);
    GameData::getInstance()->setCurrentSkin(1);  // its art faces the other way
    GameData::getInstance()->dataChanged();
    ASSERT_EQ(hero->getHeroIndex(), 1);
    EXPECT_EQ(hero->getArmatureScaleX(), 1);
    // The drawn scale is the facing times the skin's sign, 1 x -1. Code that needs the direction
    // must read getArmatureScaleX, not the armature's own scale.
    EXPECT_EQ(hero->getArmature()->getScaleX(), -1);
    hero->setHorDirection(MOVE_LEFT);
    EXPECT_EQ(hero->getArmatureScaleX(), -1);
    EXPECT_EQ(hero->getArmature()->getScaleX(), 1);
}

}  // namespace
