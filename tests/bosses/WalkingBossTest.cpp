/*
 * Checks what bosses do on timers while they walk: hiding, summoning, speeding up and turning
 * invincible. Timed tests step to just before and just after an expected change and compare the
 * state on both sides. Summoners ask the fake panel how many NPCs there are, so presetNpcs can
 * make it look full without adding one. Tests that run several bosses in turn clear the panel's
 * children between cases, which also takes off the hero; the panel's own reference keeps it alive
 * to be added again.
 */
#include <cmath>
#include <functional>
#include <set>

#include "game/bosses/BaiwuchangBoss.h"
#include "game/bosses/ChiguokingBoss.h"
#include "game/bosses/DragonkingBoss.h"
#include "game/bosses/DryadBoss.h"
#include "game/bosses/HeiwuchangBoss.h"
#include "game/bosses/NiumowangBoss.h"
#include "game/bosses/RebelsBoss.h"
#include "game/bosses/TurtleBoss.h"
#include "game/enemies/roster/KitoNpc.h"
#include "tests/bosses/BossFixture.h"

namespace {

class WalkingBossTest : public BossTest {
protected:
    // The hero's position is the centre of its box, so half its height is added to the wanted
    // height of the feet.
    float heroYForFeet(float feet) const { return feet + panel->hero->getContentSize().height / 2; }
};

TEST_F(WalkingBossTest, TheDragonKingHidesForThreeSecondsAndReappearsOnScreen) {
    auto* dragon = makeBoss<DragonkingBoss>(20006, 10, 2, 1);
    ASSERT_NE(dragon, nullptr);
    panel->setPositionX(-300);  // the window shows 300..1324
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // A cycle lasts 13 s, 3 of them hidden, so the fade-outs begin at 10, 23 and 36 s.
        // Stepping to absolute times keeps rounding to whole frames from adding up over the
        // cycles.
        const float start = 10 + 13.0f * cycle;  // the fade-out begins
        step(start + 0.5f - panel->clock);
        // Half a second into the fade the boss still counts as active; the hidden state comes when
        // the fade has ended.
        EXPECT_EQ(dragon->getBossState(), BaseBoss::kStateActive);
        EXPECT_LT(dragon->getArmature()->getOpacity(), 255);
        step(start + 1.1f - panel->clock);
        ASSERT_EQ(dragon->getBossState(), BaseBoss::kStateHidden);
        EXPECT_TRUE(dragon->isHidden());
        EXPECT_EQ(dragon->getArmature()->getOpacity(), 0);

        // Hidden: it neither moves nor touches nor takes hits.
        const float x = dragon->getPositionX();
        const int blood = dragon->getBlood();
        // The hero stands right inside the boss, so hiding is the reason that no contact is
        // reported.
        placeHero(x, dragon->getPositionY());
        EXPECT_EQ(dragon->checkCollisionHero(0, 0), BaseBoss::kContactNone);
        dragon->beShoot();
        EXPECT_EQ(dragon->getBlood(), blood);
        // Goes from 1.1 s to 2.9 s of the cycle, just short of the return at 3 s.
        step(1.8f);
        EXPECT_EQ(dragon->getPositionX(), x);
        EXPECT_EQ(dragon->getBossState(), BaseBoss::kStateHidden);

        placeHero(700, groundY(panel->hero->getContentSize().height));
        // Gives the boss a speed whose sign can be checked after the return. The walk may still
        // have drawn 0, which the test below skips.
        dragon->setHorSpeed(100);
        step(start + 3.05f - panel->clock);
        EXPECT_EQ(dragon->getBossState(), BaseBoss::kStateActive);
        const float shownX = dragon->getPositionX();
        // At speed 100 the boss can walk about 5 units between its return and this check, so the
        // screen edges get a margin of 10.
        EXPECT_GE(shownX, 300 - 10);
        EXPECT_LE(shownX, 1324 + 10);
        if (dragon->getHorSpeed() != 0) {
            // Compares two conditions: the speed is negative exactly when the boss is at or to the
            // right of the hero's x of 700.
            EXPECT_EQ(dragon->getHorSpeed() < 0, shownX >= 700) << "toward the hero";
        }
        step(start + 4.1f - panel->clock);
        EXPECT_FALSE(dragon->isHidden());
        EXPECT_EQ(dragon->getArmature()->getOpacity(), 255);
    }
}

TEST_F(WalkingBossTest, SummonLimits) {
    for (int seed = 1; seed <= 40; ++seed) {
        // The limit is drawn at random, so forty fixed seeds try many draws and still give the
        // same result on each run.
        engine::Random::seed(seed);
        std::set<int> seen;
        auto* black = makeBoss<HeiwuchangBoss>(20007);
        // Read before the next makeBoss, which replaces the fixture's reference and leaves just
        // the panel holding this boss.
        const int blackLimit = black->getSummonLimit();
        auto* dryad = makeBoss<DryadBoss>(20003);
        const int dryadLimit = dryad->getSummonLimit();
        auto* turtle = makeBoss<TurtleBoss>(20005);
        const int turtleLimit = turtle->getSummonLimit();
        EXPECT_TRUE(blackLimit >= 3 && blackLimit <= 5) << blackLimit;
        EXPECT_TRUE(dryadLimit == 3 || dryadLimit == 4) << dryadLimit;
        EXPECT_TRUE(turtleLimit == 2 || turtleLimit == 3) << turtleLimit;
        panel->removeAllChildren();
    }
}

TEST_F(WalkingBossTest, ASummonerAtItsLimitSummonsNothingAndTriesAgainLater) {
    auto* black = makeBoss<HeiwuchangBoss>(20007, 10, 2, 4);
    ASSERT_NE(black, nullptr);
    const int limit = black->getSummonLimit();
    // The panel now reports exactly the limit although it holds no NPC, so the refusal must come
    // from the count.
    panel->presetNpcs = limit;
    // Far right: the screen edges keep the boss left of it whatever its walk.
    placeHero(2000, groundY(panel->hero->getContentSize().height));
    step(16);  // the first try came 10 to 15 s after the launch
    EXPECT_EQ(panel->npcs.size(), 0u);
    EXPECT_FALSE(black->isSummoning());

    panel->presetNpcs = limit - 1;
    float summonedAt = -1;
    // One place is free now. The 16 s allowed reach about 32 s on the clock, past the latest try
    // at 15.5 + 15 = 30.5 s.
    for (int i = 0; i < 60 * 16 && panel->npcs.empty(); ++i) {
        step(kDt);
        // Keeps the first frame of the summoning, since the ghost itself may be added later.
        if (black->isSummoning() && summonedAt < 0) summonedAt = panel->clock;
    }
    ASSERT_EQ(panel->npcs.size(), 1u);
    // The try after the refused one: 10 to 15 s after it ended (at 10.5 to 15.5 s).
    EXPECT_GT(summonedAt, 10.5f + 10 - 0.1f);
    EXPECT_LT(summonedAt, 15.5f + 15 + 0.1f);
    BaseNpc* ghost = panel->npcs[0];
    EXPECT_EQ(ghost->getNpcId(), 14001);
    EXPECT_EQ(ghost->getLocalZOrder(), 999);
    EXPECT_EQ(ghost->getParent(), panel.get());
    EXPECT_EQ(ghost->getMoveDir(), MOVE_RIGHT);  // toward the hero
    const float x = black->getPositionX();
    EXPECT_NEAR(ghost->getOrigin().x, x, 1e-3);
    // It patrols the screen as it was, in whole cells each side.
    EXPECT_FLOAT_EQ(ghost->getFirstRange(), static_cast<int>(x / 50) * 50.0f);
    EXPECT_FLOAT_EQ(ghost->getSecondRange(), static_cast<int>((1024 - x) / 50) * 50.0f);

    step(15.5f);  // the panel is full again: no second ghost
    EXPECT_EQ(panel->npcs.size(), 1u);
}

TEST_F(WalkingBossTest, SpeedUps) {
    struct Case {
        int id;
        float factor, start, end;
        int tag;
        // True where the effect hangs on the boss's armature and not on the boss node, which
        // decides where its tag is looked up.
        bool onArmature;
    };
    const Case cases[] = {
        {20002, 2, 15, 20, NiumowangBoss::kSpeedupEffectTag, false},
        {20007, 2, 15, 25, HeiwuchangBoss::kSpeedupEffectTag, false},
        {20008, 3, 15, 20, BaiwuchangBoss::kSpeedupEffectTag, false},
        {20013, 3, 15, 22, RebelsBoss::kSpeedupEffectTag, false},
        {20009, 2, 15, 25, ChiguokingBoss::kSpeedupEffectTag, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        panel->removeAllChildren();
        panel->addChild(panel->hero);
        panel->clock = 0;
        // Ten is above the highest limit that SummonLimits allows for the summoner 20007, which is
        // 5.
        panel->presetNpcs = 10;  // no summons in the way
        makeBoss(c.id, 10, 2, 1);
        engine::Node* host = c.onArmature ? static_cast<engine::Node*>(boss->getArmature()) : boss.get();
        // The four steps stop 0.1 s before and after each end of the speed-up; for 20002 that is
        // at 14.9, 15.1, 19.9 and 20.1 s.
        step(c.start - 0.1f);
        EXPECT_FLOAT_EQ(boss->getBaseSpeed(), 100);
        EXPECT_EQ(host->getChildByTag(c.tag), nullptr);
        step(0.2f);
        EXPECT_FLOAT_EQ(boss->getBaseSpeed(), 100 * c.factor);
        EXPECT_NE(host->getChildByTag(c.tag), nullptr);
        step(c.end - c.start - 0.2f);
        EXPECT_FLOAT_EQ(boss->getBaseSpeed(), 100 * c.factor);
        step(0.2f);
        EXPECT_FLOAT_EQ(boss->getBaseSpeed(), 100);
        EXPECT_EQ(host->getChildByTag(c.tag), nullptr);
        // The walking speed must drop back along with the base speed; a leftover 200 or 300 would
        // fail here. Zero is allowed because the walk may be standing.
        EXPECT_TRUE(std::fabs(boss->getHorSpeed()) == 100 || boss->getHorSpeed() == 0) << boss->getHorSpeed();
    }
}

TEST_F(WalkingBossTest, TheRebelIsInvincibleForSevenSecondsEveryTwentySeven) {
    auto* rebel = makeBoss<RebelsBoss>(20013, 10, 2, 4);
    ASSERT_NE(rebel, nullptr);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // Twenty seconds of waiting and seven of invincibility make the 27 s cycle, so the effect
        // starts at 20 s and 47 s.
        const float start = 20 + 27.0f * cycle;
        step(start + 0.1f - panel->clock);
        ASSERT_TRUE(rebel->isInvincible());
        EXPECT_NE(rebel->getChildByTag(RebelsBoss::kInvincibleEffectTag), nullptr);
        const int blood = rebel->getBlood();
        rebel->beShoot();
        EXPECT_EQ(rebel->getBlood(), blood);
        const float top = rebel->getPositionY() + kBossHeight / 2;
        placeHero(rebel->getPositionX(), heroYForFeet(top - 5));
        // The hero comes down on the rebel's top, yet it is the hero that gets hurt while the
        // effect lasts.
        EXPECT_EQ(rebel->checkCollisionHero(0, -20), BaseBoss::kContactHurt);
        step(6.8f);
        EXPECT_TRUE(rebel->isInvincible());
        // From 6.9 s to 7.1 s after the start, across the end of the effect.
        step(0.2f);
        EXPECT_FALSE(rebel->isInvincible());
        EXPECT_EQ(rebel->getChildByTag(RebelsBoss::kInvincibleEffectTag), nullptr);
        rebel->beShoot();
        EXPECT_EQ(rebel->getBlood(), blood - 1);
    }
}

TEST_F(WalkingBossTest, EachSummonerAddsItsOwnMinion) {
    placeHero(2000, groundY(panel->hero->getContentSize().height));
    struct Case {
        int id;
        // Wrapped in a function because each summoner's method belongs to a different class and
        // has a different name.
        std::function<void(BaseBoss*)> summon;
        std::set<int> minions;
        float frontOffset;  // x of the minion from the boss, as it faces the hero on its right
    };
    const Case cases[] = {
        {20003, [](BaseBoss* b) { dynamic_cast<DryadBoss*>(b)->createImmortality(); }, {12000}, 0},
        {20005, [](BaseBoss* b) { dynamic_cast<TurtleBoss*>(b)->createSeaurchin(); }, {13000}, 0.8f * kBossWidth},
        {20008, [](BaseBoss* b) { dynamic_cast<BaiwuchangBoss*>(b)->createGhost(); }, {14001, 14002}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::set<int> seen;
        // One boss can pick between two minions, so eight rounds gather the ids and the set must
        // match exactly. The fixture's fixed random seed makes the draws repeatable.
        for (int round = 0; round < 8; ++round) {
            panel->removeAllChildren();
            panel->addChild(panel->hero);
            // This list holds its own references, so clearing the panel's children does not empty
            // it, and the size check below needs a fresh start.
            panel->npcs.clear();
            makeBoss(c.id, 10, 2, 4);
            step(kDt);  // faces the hero
            // Noted before the summoning, so that the minion's origin is measured from where the
            // boss stood when it was asked. For the turtle it lies 0.8 x 100 = 80 to the right.
            const float x = boss->getPositionX();
            c.summon(boss.get());
            step(1.1f);
            ASSERT_EQ(panel->npcs.size(), 1u);
            BaseNpc* npc = panel->npcs[0];
            seen.insert(npc->getNpcId());
            EXPECT_EQ(npc->getLocalZOrder(), 999);
            EXPECT_EQ(npc->getMoveDir(), MOVE_RIGHT);
            EXPECT_NEAR(npc->getOrigin().x, x + c.frontOffset, 1e-3);
            if (auto* kito = dynamic_cast<KitoNpc*>(npc)) {
                EXPECT_FLOAT_EQ(kito->getBulletSpeed(), 450);
            }
        }
        EXPECT_EQ(seen, c.minions);
    }
}

}  // namespace
