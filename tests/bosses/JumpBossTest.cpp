/*
 * Drives jumping bosses frame by frame through falling, landing, timed jumps, growing and
 * shooting. Most tests first call landed, which steps until the boss stands, then step on to a
 * chosen moment and look at state, movement and bullets. Landing takes a varying number of frames,
 * so timed tests step by the target time minus panel->clock, which has counted from zero since the
 * boss was made. The hero is moved by hand, since its place decides both the contact result and
 * the side a boss shoots to.
 */
#include <algorithm>

#include "game/bosses/DuowenkingBoss.h"
#include "game/bosses/JumpBoss.h"
#include "game/bosses/YangjianBoss.h"
#include "game/projectiles/LightningBullet.h"
#include "game/projectiles/RayBullet.h"
#include "tests/bosses/BossFixture.h"

namespace {

// Counts the jumps that fell due.
class CountingJumpBoss : public JumpBoss {
public:
    // Counts before the base class decides whether to jump, so a jump that falls due but is
    // refused is counted as well.
    void startJump() override {
        ++jumpsDue;
        JumpBoss::startJump();
    }
    int jumpsDue = 0;
};

class JumpBossTest : public BossTest {
protected:
    // Uses the table row of 20001, with jump speed 400, and direction 4, which gives no starting
    // speed. It replaces the fixture's boss, and step runs onSchedule for that one alone.
    CountingJumpBoss* jumper(float gridY = 2) {
        return launchOnPanel<CountingJumpBoss>(panel.get(), boss, bossNode(20001, 10, gridY, 4).get());
    }
    // Gives up after 300 frames, or 5 s. The ASSERT leaves just this helper, so the calling test
    // runs on after a failed landing.
    void landed(JumpBoss* b) {
        for (int i = 0; i < 300 && !b->isOnGround(); ++i) step(kDt);
        ASSERT_TRUE(b->isOnGround());
    }
    float heroYForFeet(float feet) const { return feet + panel->hero->getContentSize().height / 2; }
};

TEST_F(JumpBossTest, ItFallsFirstAndLandsOnTheFloorWalking) {
    JumpBoss* b = jumper(6);
    EXPECT_FALSE(b->isOnGround());
    EXPECT_FLOAT_EQ(b->getVerSpeed(), 0);
    step(kDt * 2);
    EXPECT_EQ(movement(), "fall");
    landed(b);
    // The floor's top is at 50, half the height is 60, and the boss rests one unit above the
    // floor: 111.
    EXPECT_FLOAT_EQ(b->getPositionY(), 50 + kBossHeight / 2 + 1);
    EXPECT_FLOAT_EQ(b->getVerSpeed(), 0);
    EXPECT_EQ(movement(), "normal");  // standing: the landing's walk gives way at once
}

TEST_F(JumpBossTest, OneThatDropsOutOfTheMapComesBackWhereItCameIn) {
    JumpBoss* b = jumper(6);
    // Taken before the first frame, because this is the spot the boss must return to, not the one
    // where it lands.
    const engine::Vec2 home = b->getPosition();
    landed(b);
    // A jump over a pit: the fixture's floor ends at column 60.
    b->setHorSpeed(0);
    // Column 70 is x 3500, while the floor ends at 60 x 50 = 3000.
    b->setPositionX(70 * 50.0f);
    b->startJump();
    float lowest = b->getPositionY();
    bool back = false;
    for (int i = 0; i < 600 && !back; ++i) {
        step(kDt);
        // The boss is far from its home x until it is put back, so an exact match marks the frame
        // of the return. The loop allows 600 frames, or 10 s.
        back = b->getPositionX() == home.x;
        if (!back) lowest = std::min(lowest, b->getPositionY());
    }
    ASSERT_TRUE(back) << "still falling at y " << b->getPositionY();
    EXPECT_LT(lowest, 0) << "it fell through the pit before it came back";
    EXPECT_FLOAT_EQ(b->getPositionY(), home.y);
    EXPECT_FALSE(b->isOnGround());
    EXPECT_EQ(movement(), "fall");
    EXPECT_EQ(b->getBossState(), BaseBoss::kStateActive);
    EXPECT_EQ(b->getBlood(), b->getMaxBlood());
    landed(b);
    EXPECT_FLOAT_EQ(b->getPositionY(), groundY(kBossHeight));
}

TEST_F(JumpBossTest, AWalkStepDueInTheAirIsCarriedOutAtTheLanding) {
    JumpBoss* b = jumper(8);
    step(kDt);
    b->setHorSpeed(37);  // no step of the walk chooses this
    // Called by hand so that the step falls due in the air, without waiting for the walk's own
    // timer.
    b->dirSchedule();
    EXPECT_TRUE(b->isDirectionPending());
    EXPECT_FLOAT_EQ(b->getHorSpeed(), 37);
    step(0.2f);
    ASSERT_FALSE(b->isOnGround());
    EXPECT_FLOAT_EQ(b->getHorSpeed(), 37);
    landed(b);
    EXPECT_FALSE(b->isDirectionPending());
    const float s = b->getHorSpeed();
    // The walk draws its speed at random, so the three possible results are accepted; 37 would
    // mean that the pending step was lost.
    EXPECT_TRUE(s == 100 || s == 0 || s == -100) << s;
}

TEST_F(JumpBossTest, AJumpDueDuringAnAttackIsDroppedForGood) {
    CountingJumpBoss* b = jumper();
    landed(b);
    b->getArmature()->getAnimation()->play("attack");
    // Ten seconds cover the whole 5 to 9 s window, so the one jump must have fallen due while the
    // attack was playing.
    step(10);  // the jump fell due 5 to 9 s after the landing
    EXPECT_EQ(b->jumpsDue, 1);
    EXPECT_TRUE(b->isOnGround());
    b->getArmature()->getAnimation()->play("walk");
    step(20);
    EXPECT_EQ(b->jumpsDue, 1);  // no new jump was timed
    EXPECT_TRUE(b->isOnGround());

    // The same boss without an attack jumps again and again.
    engine::RefPtr<BaseBoss> keep = boss;
    CountingJumpBoss* free = jumper();
    landed(free);
    step(20);
    // Two waits take at most 9 + 9 = 18 s, which leaves 2 s of the 20 for the first jump's time in
    // the air.
    EXPECT_GE(free->jumpsDue, 2);
    keep->removeFromParent();
}

TEST_F(JumpBossTest, AGrownKingTakesNoShotsAndHurtsOnTouch) {
    auto* king = makeBoss<DuowenkingBoss>(20010, 10, 2, 4);
    ASSERT_NE(king, nullptr);
    landed(king);
    // The two steps go to 14.9 s and 15.1 s on the panel's clock, one on each side of the moment
    // of growing.
    step(14.9f - panel->clock);
    EXPECT_FALSE(king->isGrown());
    step(0.2f);
    ASSERT_TRUE(king->isGrown());
    EXPECT_EQ(king->getContentSize(), engine::Size(kBossWidth * 1.3f, kBossHeight * 1.3f));

    const int blood = king->getBlood();
    king->beShoot();
    EXPECT_EQ(king->getBlood(), blood);
    const float top = king->getPositionY() + king->getContentSize().height / 2;
    // The feet are 5 below the king's top and the hero moves down at 20. The same approach counts
    // as treading once the king has shrunk, so the different result comes from its size alone.
    placeHero(king->getPositionX(), heroYForFeet(top - 5));
    EXPECT_EQ(king->checkCollisionHero(0, -20), BaseBoss::kContactHurt);
    EXPECT_EQ(king->getBlood(), blood);

    step(20.1f - panel->clock);  // shrunk after 5 s
    ASSERT_FALSE(king->isGrown());
    EXPECT_EQ(king->getContentSize(), engine::Size(kBossWidth, kBossHeight));
    const float shrunkTop = king->getPositionY() + kBossHeight / 2;
    placeHero(king->getPositionX(), heroYForFeet(shrunkTop - 5));
    EXPECT_EQ(king->checkCollisionHero(0, -20), BaseBoss::kContactTrodden);
    EXPECT_EQ(king->getBlood(), blood - 1);
    // Unlike the base rule, a king hurts a hero already inside it.
    placeHero(king->getPositionX(), king->getPositionY());
    EXPECT_EQ(king->checkCollisionHero(0, 0), BaseBoss::kContactHurt);
}

TEST_F(JumpBossTest, GrowingKeepsTheFeetWhereTheyWere) {
    auto* king = makeBoss<DuowenkingBoss>(20010, 10, 2, 4);
    landed(king);
    const float feet = king->getPositionY() - kBossHeight / 2;
    king->startGrowbig();
    // The height goes from 120 to 156, so the centre has to rise by 18 for the feet to stay where
    // they are.
    EXPECT_FLOAT_EQ(king->getPositionY() - king->getContentSize().height / 2, feet);
    king->endGrowBig();
    EXPECT_FLOAT_EQ(king->getPositionY() - kBossHeight / 2, feet);
    // The content size is back at once, but the armature's scale gets 0.6 s to settle.
    step(0.6f);
    EXPECT_FLOAT_EQ(king->getArmature()->getScaleX(), 1);
}

TEST_F(JumpBossTest, TheLightningKingStrikesOnlyFromTheGroundTowardTheHero) {
    auto* king = makeBoss<DuowenkingBoss>(20010, 10, 8, 4);
    king->startShoot();  // still falling
    EXPECT_FALSE(king->isAttacking());
    landed(king);
    placeHero(200, groundY(panel->hero->getContentSize().height));  // left of the king
    step(kDt);
    king->startShoot();
    EXPECT_TRUE(king->isAttacking());
    EXPECT_EQ(movement(), "attack");
    const float x = king->getPositionX();
    step(0.2f);
    EXPECT_FLOAT_EQ(king->getPositionX(), x);  // an attacking king stands still
    step(0.12f);
    ASSERT_EQ(panel->bullets.size(), 1u);
    auto* bolt = dynamic_cast<LightningBullet*>(panel->bullets[0]);
    ASSERT_NE(bolt, nullptr);
    EXPECT_FLOAT_EQ(bolt->getAngle(), 180);
    // The bolt's near edge lies 1.3 x 100 = 130 left of the king's centre, and its own centre half
    // a bolt further.
    EXPECT_FLOAT_EQ(bolt->getPositionX(), x - 1.3f * kBossWidth - bolt->getContentSize().width / 2);
    EXPECT_EQ(panel->getChildrenCount(), 4u);  // hero, king, bolt and the ripple
    step(0.5f);
    EXPECT_FALSE(king->isAttacking());
    EXPECT_EQ(movement(), "normal");
}

TEST_F(JumpBossTest, TheLastBossFiresThreeRaysEightTenthsOfASecondApart) {
    auto* yang = makeBoss<YangjianBoss>(20014, 10, 2, 4);
    ASSERT_NE(yang, nullptr);
    landed(yang);
    placeHero(900, groundY(panel->hero->getContentSize().height));  // right of the boss
    step(5.5f - panel->clock);
    ASSERT_EQ(panel->bullets.size(), 1u);
    // The hero changes sides between the first and second ray, which shows that each ray is aimed
    // when it is fired and not once per volley.
    placeHero(100, groundY(panel->hero->getContentSize().height));  // now on its left
    step(2);
    ASSERT_EQ(panel->bullets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(dynamic_cast<RayBullet*>(panel->bullets[i]), nullptr);
    // The panel notes the clock before adding the current frame, so times can be a frame off. The
    // 0.04 tolerance is a little over two frames.
    EXPECT_NEAR(panel->bulletTimes[0], 5.2f, 0.04f);
    EXPECT_NEAR(panel->bulletTimes[1] - panel->bulletTimes[0], 0.8f, 0.04f);
    EXPECT_NEAR(panel->bulletTimes[2] - panel->bulletTimes[1], 0.8f, 0.04f);
    EXPECT_FLOAT_EQ(panel->bullets[0]->getAngle(), 0);
    EXPECT_GT(panel->bullets[0]->getPositionX(), yang->getPositionX());
    EXPECT_FLOAT_EQ(panel->bullets[1]->getAngle(), 180);
    EXPECT_FLOAT_EQ(panel->bullets[2]->getAngle(), 180);
    EXPECT_LT(panel->bullets[2]->getPositionX(), yang->getPositionX());
    step(3);  // the next volley, 5 s after the first
    // The clock is now at about 10.5 s: the second volley's first ray came at about 10.2 s, and
    // its second is not due until 11.0 s.
    EXPECT_EQ(panel->bullets.size(), 4u);
}

}  // namespace
