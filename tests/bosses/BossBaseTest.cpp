/*
 * Checks the behaviour bosses share through BaseBoss: the random walk, hits and treads, death,
 * contact with the hero, and turning or landing. A test launches a boss on the fixture's panel,
 * places the hero, and then either steps time or calls the boss's methods directly. The hero's
 * place matters, as both the walk's choice and the contact answers depend on it. Results are read
 * from the boss, from the panel's count of blood checks and from the score in InGameData.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "game/data/GameData.h"
#include "tests/bosses/BossFixture.h"

namespace {

// Records each step of the random walk: when it fell due and what it chose.
class WalkRecorder : public BaseBoss {
public:
    void dirSchedule() override {
        // The base class chooses first, so horSpeed_ already holds the new speed when it is
        // recorded.
        BaseBoss::dirSchedule();
        if (clock) steps.emplace_back(*clock, horSpeed_);
    }
    // Borrowed, not owned. While it is null nothing is recorded, so set it before the launch to
    // catch the first step.
    const float* clock = nullptr;
    std::vector<std::pair<float, float>> steps;
};

class BossBaseTest : public BossTest {
protected:
    // The tests go on with the fixture's `boss` and ignore the returned pointer. Among the
    // directions, 3 walks down and 4 stands still.
    BaseBoss* plainBoss(int id = 20001, int direction = 1) {
        return launchOnPanel(panel.get(), boss, bossNode(id, 10, 2, direction).get());
    }
    // The hero's centre for feet at y.
    float heroYForFeet(float feet) const { return feet + panel->hero->getContentSize().height / 2; }
};

TEST_F(BossBaseTest, TheRandomWalkFavoursTheHero) {
    plainBoss();  // x 500, base speed 100
    struct Case {
        const char* where;
        float heroX;
        double right, stand, left;  // expected shares
    };
    // With the boss at x 500 the hero is 400 to the left, 400 to the right, or 60 away. In each
    // row the three shares add up to 1.
    const Case cases[] = {
        {"hero far left", 100, 0.15, 0.35, 0.50},
        {"hero far right", 900, 0.50, 0.35, 0.15},
        {"hero within 100", 560, 0.40, 0.20, 0.40},
    };
    // For a share of 0.5 the standard deviation over 6000 draws is about 0.0065, so the tolerance
    // of 0.025 is nearly four of them and a chance failure is rare.
    constexpr int kDraws = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        placeHero(c.heroX, groundY(panel->hero->getContentSize().height));
        int right = 0, stand = 0, left = 0;
        for (int i = 0; i < kDraws; ++i) {
            boss->dirSchedule();
            // No time passes in this loop, so the actions a draw starts would pile up over
            // thousands of draws.
            boss->stopAllActions();
            const float s = boss->getHorSpeed();
            ASSERT_TRUE(s == 100 || s == 0 || s == -100) << s;
            (s > 0 ? right : s < 0 ? left : stand)++;
        }
        EXPECT_NEAR(right / double(kDraws), c.right, 0.025);
        EXPECT_NEAR(stand / double(kDraws), c.stand, 0.025);
        EXPECT_NEAR(left / double(kDraws), c.left, 0.025);
    }
}

TEST_F(BossBaseTest, AWalkLasts3To5SecondsAndAStand1Second) {
    auto* walker = engine::makeAutoreleased<WalkRecorder>();
    boss = walker;
    walker->clock = &panel->clock;
    walker->setMapNodeData(bossNode(20007).get());
    walker->launchBoss();
    panel->addChild(walker);
    placeHero(520, groundY(panel->hero->getContentSize().height));  // near: every choice is possible
    // Walks of 3 to 5 seconds alone would fill 90 seconds with 18 to 30 steps, and the one-second
    // stands raise that number.
    step(90);

    ASSERT_GE(walker->steps.size(), 20u);
    const float first = walker->steps[0].first;
    EXPECT_TRUE(first > 3 - 0.05f && first < 5 + 0.05f) << first;
    bool sawStand = false, sawWalk = false;
    for (size_t i = 1; i < walker->steps.size(); ++i) {
        const float gap = walker->steps[i].first - walker->steps[i - 1].first;
        // The gap before step i was set by the choice made at step i - 1, so the earlier speed
        // tells which length to expect.
        const float wasSpeed = walker->steps[i - 1].second;
        SCOPED_TRACE(i);
        // Lengths are whole seconds, give or take the frame in which a step falls due.
        EXPECT_NEAR(gap, std::round(gap), 0.05f);
        if (wasSpeed == 0) {
            sawStand = true;
            EXPECT_NEAR(gap, 1, 0.05f);
        } else {
            sawWalk = true;
            EXPECT_TRUE(gap > 3 - 0.05f && gap < 5 + 0.05f) << gap;
        }
    }
    EXPECT_TRUE(sawStand);
    EXPECT_TRUE(sawWalk);
}

TEST_F(BossBaseTest, HitsAreIgnoredDuringTheFlashAndTenHitsKill) {
    // The map index enters the score for the kill: 3 * 1000 + 1000 = 4000.
    GameData::getInstance()->setMapIndex(3);
    const int scoreBefore = InGameData::getInstance()->score;
    plainBoss(20001);  // blood 10
    boss->beShoot();
    EXPECT_EQ(boss->getBlood(), 9);
    EXPECT_TRUE(boss->isHurt());
    EXPECT_EQ(movement(), "hurted");
    EXPECT_EQ(panel->bloodChecks, 1);

    step(0.25f);
    const engine::Color3B tint = boss->getArmature()->getColor();
    EXPECT_NEAR(tint.r, 232, 4);
    EXPECT_NEAR(tint.g, 182, 4);
    EXPECT_NEAR(tint.b, 179, 4);
    step(1.2f);  // 1.45 s: still flashing
    boss->beShoot();
    EXPECT_EQ(boss->getBlood(), 9);
    // The count stays at 1, so an ignored hit does not even make the panel look at the blood
    // again.
    EXPECT_EQ(panel->bloodChecks, 1);
    step(0.1f);  // 1.55 s: the three flashes are over
    EXPECT_FALSE(boss->isHurt());
    EXPECT_EQ(boss->getArmature()->getColor(), boss->getRestColor());
    EXPECT_NE(movement(), "hurted");  // it does not loop: the walk takes over

    // Starts at 1 for the hit that counted above. Each step of 1.6 seconds outlasts the flashes,
    // so every further hit counts, and the limit of 20 ends the loop if the boss will not die.
    int hits = 1;
    while (boss->getBossState() == BaseBoss::kStateActive && hits < 20) {
        boss->beShoot();
        ++hits;
        step(1.6f);
    }
    EXPECT_EQ(hits, 10);
    EXPECT_EQ(boss->getBlood(), 0);
    EXPECT_EQ(panel->bloodChecks, 10);
    EXPECT_EQ(InGameData::getInstance()->score, scoreBefore + 3 * 1000 + 1000);
    boss->die(BaseBoss::kDieShot);  // a second death scores nothing
    EXPECT_EQ(InGameData::getInstance()->score, scoreBefore + 4000);
}

TEST_F(BossBaseTest, DeathStopsTheTimersAndEndsDeadAfterTwoSeconds) {
    plainBoss(20001);
    boss->die(BaseBoss::kDieTrodden);
    EXPECT_EQ(boss->getBossState(), BaseBoss::kStateDying);
    EXPECT_EQ(movement(), "death");
    EXPECT_EQ(boss->getNumberOfRunningActions(), 1u);  // only the end of the death
    boss->beShoot();
    boss->beTread();
    // The blood is still full, so it is the dying state and not an empty blood count that turns
    // the hits away.
    EXPECT_EQ(boss->getBlood(), 10);
    EXPECT_EQ(boss->checkCollisionHero(0, 0), BaseBoss::kContactNone);
    // 1.95 and then 2.05 seconds after the death enclose the two-second mark.
    step(1.95f);
    EXPECT_EQ(boss->getBossState(), BaseBoss::kStateDying);
    step(0.1f);
    EXPECT_EQ(boss->getBossState(), BaseBoss::kStateDead);
}

TEST_F(BossBaseTest, TwoTreadsWithinAThirdOfASecondBothCount) {
    plainBoss(20001, 4);  // standing
    const float top = boss->getPositionY() + kBossHeight / 2;
    // Falling onto the head: the feet dip 5 into the boss, the box of the frame before was above it.
    placeHero(boss->getPositionX(), heroYForFeet(top - 5));
    // The arguments are the hero's move in the last frame. Its feet are 5 below the top now and
    // were 20 higher, so 15 above it: it came from above, which makes this a tread.
    EXPECT_EQ(boss->checkCollisionHero(0, -20), BaseBoss::kContactTrodden);
    EXPECT_EQ(boss->getBlood(), 9);
    // Unlike a shot, a tread does not start the flash at once, and this delay is what lets a
    // second tread count.
    EXPECT_FALSE(boss->isHurt());
    step(0.1f);
    EXPECT_EQ(boss->checkCollisionHero(0, -20), BaseBoss::kContactTrodden);
    EXPECT_EQ(boss->getBlood(), 8);
    EXPECT_EQ(panel->bloodChecks, 2);
    // 0.1 + 0.25 = 0.35 seconds since the first tread, just past a third of a second. The same
    // fall now hurts the hero and costs the boss nothing.
    step(0.25f);  // the first tread's flashes have begun
    EXPECT_TRUE(boss->isHurt());
    EXPECT_EQ(boss->checkCollisionHero(0, -20), BaseBoss::kContactHurt);
    EXPECT_EQ(boss->getBlood(), 8);
}

TEST_F(BossBaseTest, HeroContact) {
    plainBoss(20001, 4);
    const float x = boss->getPositionX(), y = boss->getPositionY();
    const float hw = panel->hero->getContentSize().width;
    const float bottom = y - kBossHeight / 2;
    struct Case {
        const char* what;
        float heroX, heroFeet, dx, dy;
        int answer;
    };
    // The hero is hurt when the boxes overlap now but did not a frame before. Walking in, it is 5
    // deep after a move of 10, so it was 5 short. With no move the earlier box is the same one and
    // already overlapped. A shared edge is no overlap.
    const Case cases[] = {
        {"far away", x + 300, bottom, 0, 0, BaseBoss::kContactNone},
        {"walks into its side", x - kBossWidth / 2 - hw / 2 + 5, bottom, 10, 0, BaseBoss::kContactHurt},
        {"stood inside since the frame before", x, bottom + 10, 0, 0, BaseBoss::kContactNone},
        {"only shares an edge", x - kBossWidth / 2 - hw / 2, bottom, 10, 0, BaseBoss::kContactNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeHero(c.heroX, heroYForFeet(c.heroFeet));
        EXPECT_EQ(boss->checkCollisionHero(c.dx, c.dy), c.answer);
    }
    EXPECT_EQ(boss->getBlood(), 10);
    // While it flashes, even a hero inside it since the frame before is hurt.
    boss->beShoot();
    placeHero(x, heroYForFeet(bottom + 10));
    EXPECT_EQ(boss->checkCollisionHero(0, 0), BaseBoss::kContactHurt);
}

TEST_F(BossBaseTest, ScreenEdgesAndWallsTurnIt) {
    plainBoss(20007, 1);
    boss->setHorSpeed(100);
    // The window is 1024 wide, so the boss is 6 past its edge. The hero is on its left throughout:
    // moving left plays "walk" and moving right plays "backoff".
    boss->setPositionX(1030);  // past the right edge of the window
    boss->onSchedule(kDt);
    EXPECT_FLOAT_EQ(boss->getHorSpeed(), -100);
    EXPECT_EQ(movement(), "walk");
    EXPECT_EQ(boss->getScaleX(), -1);
    // The edges follow the scroll: with the panel at -600 the window begins at x 600 in the
    // panel's own coordinates, which puts 590 outside on the left.
    panel->setPositionX(-600);  // scrolled: the window shows 600..1624
    boss->setPositionX(590);
    boss->setHorSpeed(-100);
    boss->onSchedule(kDt);
    EXPECT_FLOAT_EQ(boss->getHorSpeed(), 100);
    EXPECT_EQ(movement(), "backoff");  // the hero is on its left
}

TEST_F(BossBaseTest, FeetOnAStaticBlockStopAFall) {
    plainBoss(20007, 3);  // walking down
    ASSERT_FLOAT_EQ(boss->getVerSpeed(), -100);
    // The limit of 60 frames keeps a fall that never ends from hanging the test.
    for (int i = 0; i < 60 && boss->getVerSpeed() != 0; ++i) boss->onSchedule(kDt);
    EXPECT_FLOAT_EQ(boss->getVerSpeed(), 0);
    // The feet come to rest at 51, one above y 50, and half the boss's height leads from there to
    // its centre.
    EXPECT_FLOAT_EQ(boss->getPositionY(), 50 + 1 + kBossHeight / 2);
}

}  // namespace
