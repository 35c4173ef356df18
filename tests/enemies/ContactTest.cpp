// What touching an enemy does: treads, hurts, shells, cannons as walls, and
// the timed windows of the vine and the piranha.
#include "game/enemies/roster/BirdNpc.h"
#include "game/enemies/roster/DragoncannonNpc.h"
#include "game/enemies/roster/FiretreeNpc.h"
#include "game/enemies/roster/FountainNpc.h"
#include "game/enemies/roster/HammerNpc.h"
#include "game/enemies/roster/HedgehogNpc.h"
#include "game/enemies/roster/PiranhaNpc.h"
#include "game/enemies/roster/VineNpc.h"
#include "game/enemies/roster/WhitesnailNpc.h"
#include "tests/enemies/NpcFixture.h"

namespace {

class ContactTest : public NpcTest {};

TEST_F(ContactTest, FallingOntoTheHeadTreadsWalkingIntoTheSideHurts) {
    BirdNpc* bird = spawnAs<BirdNpc>(node(11009, 6, 4, 4));
    EXPECT_EQ(walkInto(bird), BaseNpc::kContactHurt);
    EXPECT_EQ(bird->getNpcState(), BaseNpc::kStateActive);
    // Feet (the hero's lowest fifth) wholly below the head (the enemy's top fifth).
    const float deep = 0.2f * hero->getContentSize().height + 0.2f * kBoxH + 2;
    EXPECT_EQ(treadOn(bird, deep, deep + 5), BaseNpc::kContactHurt);
    // Overlapping already before the frame's fall: hurt.
    EXPECT_EQ(treadOn(bird, 12, 10), BaseNpc::kContactHurt);
    // Only sharing an edge is no contact.
    EXPECT_EQ(treadOn(bird, 0), BaseNpc::kContactNone);
    EXPECT_EQ(treadOn(bird), BaseNpc::kContactTrodden);
    EXPECT_EQ(bird->getNpcState(), BaseNpc::kStateDying);
    EXPECT_EQ(treadOn(bird), BaseNpc::kContactNone);  // dying enemies do not touch
}

TEST_F(ContactTest, SpikyAndHammerEnemiesAlwaysHurt) {
    HedgehogNpc* hog = spawnAs<HedgehogNpc>(node(11004, 6, 1.5f, 4));
    HammerNpc* hammer = spawnAs<HammerNpc>(node(15000, 14, 1.5f, 4));
    EXPECT_EQ(treadOn(hog), BaseNpc::kContactHurt);
    EXPECT_EQ(treadOn(hammer), BaseNpc::kContactHurt);
    EXPECT_EQ(hog->getNpcState(), BaseNpc::kStateActive);
    // The hammer is drawn and boxed 1.2 times larger.
    EXPECT_FLOAT_EQ(hammer->getPicture()->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(hammer->getContentSize().width, kPicW * 1.2f);
    EXPECT_FLOAT_EQ(hammer->getContentSize().height, kBoxH * 1.2f);
    hammer->beShoot();
    EXPECT_EQ(hammer->getNpcState(), BaseNpc::kStateDying);
}

TEST_F(ContactTest, EnemyWithTwoLivesSurvivesTheFirstShot) {
    FiretreeNpc* tree = spawnAs<FiretreeNpc>(node(16000, 6, 2, 4));
    tree->beShoot();
    EXPECT_EQ(tree->getLife(), 1);
    EXPECT_EQ(tree->getNpcState(), BaseNpc::kStateActive);
    tree->beShoot();
    EXPECT_EQ(tree->getNpcState(), BaseNpc::kStateDying);
    // Bumps still count down in any state but never kill twice.
    tree->beCrash();
    EXPECT_EQ(tree->getLife(), -1);
}

TEST_F(ContactTest, SnailWithdrawsOnceThenDiesWhenHitInItsShell) {
    WhitesnailNpc* snail = spawnAs<WhitesnailNpc>(node(11002, 6, 0, 0, 5, 5, "snail_0.png"));
    snail->setPositionY(standY(50));
    EXPECT_EQ(snail->getDefenceFrameCount(), 6);
    EXPECT_FLOAT_EQ(snail->getDefenceHold(), 3);

    EXPECT_EQ(treadOn(snail), BaseNpc::kContactTrodden);  // the hero bounces
    EXPECT_TRUE(snail->isDefending());
    EXPECT_EQ(snail->getLife(), 1);
    // Withdrawn: stays put and does not hurt.
    const float x = snail->getPositionX();
    step(1.0f);
    EXPECT_FLOAT_EQ(snail->getPositionX(), x);
    EXPECT_EQ(walkInto(snail), BaseNpc::kContactNone);
    // Shell animation 0.3 s, hold 3 s, reversed 0.3 s: out again and walking.
    step(2.7f);
    EXPECT_FALSE(snail->isDefending());
    step(0.5f);
    EXPECT_LT(snail->getPositionX(), x);
    EXPECT_EQ(walkInto(snail), BaseNpc::kContactHurt);

    snail->beShoot();  // withdraws again instead of dying
    EXPECT_TRUE(snail->isDefending());
    EXPECT_EQ(snail->getNpcState(), BaseNpc::kStateActive);
    EXPECT_EQ(treadOn(snail), BaseNpc::kContactTrodden);
    EXPECT_EQ(snail->getNpcState(), BaseNpc::kStateDying);
    const float y = snail->getPositionY();
    run(1.05f);
    EXPECT_EQ(snail->getNpcState(), BaseNpc::kStateDead);
    EXPECT_NEAR(snail->getPositionY(), y - 8 * kCell, 0.5f);  // dropped 8 cells in 1 s
}

TEST_F(ContactTest, CannonIsAWallForTheHeroAndOwnsItsCellUntilRemoved) {
    engine::RefPtr<DragoncannonNpc> cannon = spawnAs<DragoncannonNpc>(node(11014, 6, 1, 4));
    ASSERT_NE(cannon, nullptr);
    EXPECT_TRUE(GameMapHandler::getInstance()->isStaticBlock(6, 1));
    EXPECT_FLOAT_EQ(cannon->getContentSize().height, kBoxH * 1.15f);
    const engine::Rect box = cannon->getBoundingRect();
    const engine::Size hs = hero->getContentSize();

    // Walking right into its left side: stopped 1 unit short, never hurt.
    hero->setHorSpeed(200);
    hero->setPosition(box.getMinX() + 6 - hs.width / 2, box.getMidY() + 5);
    EXPECT_EQ(cannon->checkCollisionHero(3, 0), BaseNpc::kContactNone);
    EXPECT_FLOAT_EQ(hero->getBoundingRect().getMaxX(), box.getMinX() - 1);

    // Falling onto it: stands on it, not bounced.
    hero->setHorSpeed(0);
    hero->freeFalling();
    hero->setPosition(box.getMidX(), box.getMaxY() - 4 + hs.height / 2);
    EXPECT_EQ(cannon->checkCollisionHero(0, -6), BaseNpc::kContactNone);
    EXPECT_FLOAT_EQ(hero->getBoundingRect().getMinY(), box.getMaxY() + 1);
    EXPECT_NE(hero->getVerDirection(), MOVE_UP);

    // Standing still inside its box: not moved.
    hero->dealVerCollision(COLLISION_BOTTOM);
    const engine::Vec2 inside(box.getMidX() + 10, box.getMidY());
    hero->setPosition(inside);
    cannon->checkCollisionHero(0, 0);
    EXPECT_EQ(hero->getPosition(), inside);

    // Shots and treads do not hurt an invincible cannon.
    cannon->beShoot();
    cannon->beTread();
    cannon->beCrash();
    EXPECT_EQ(cannon->getLife(), 1);

    // Removed by the map panel: the cell is free again.
    cannon->removeFromParent();
    npcs.clear();
    cannon = nullptr;
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(GameMapHandler::getInstance()->isStaticBlock(6, 1));
}

TEST_F(ContactTest, VineHurtsAndCanBeShotOnlyWhileOut) {
    // Retracted 3 s, then out for 1 s; the cycle repeats.
    VineNpc* vine = spawnAs<VineNpc>(node(12001, 6, 1, 4, 0, 0, "vine_0.png"));
    ASSERT_NE(vine, nullptr);
    run(2.0f);
    EXPECT_FALSE(vine->isOut());
    EXPECT_EQ(walkInto(vine), BaseNpc::kContactNone);
    EXPECT_EQ(treadOn(vine), BaseNpc::kContactNone);
    vine->beShoot();
    EXPECT_EQ(vine->getLife(), 1);
    run(1.5f);  // 3.5 s
    EXPECT_TRUE(vine->isOut());
    EXPECT_EQ(walkInto(vine), BaseNpc::kContactHurt);
    EXPECT_EQ(treadOn(vine), BaseNpc::kContactHurt);
    run(0.6f);  // 4.1 s: retracting
    EXPECT_FALSE(vine->isOut());
    vine->beShoot();
    EXPECT_EQ(vine->getNpcState(), BaseNpc::kStateActive);
    run(3.5f);  // 7.6 s: out again
    EXPECT_TRUE(vine->isOut());
    vine->beShoot();
    EXPECT_EQ(vine->getNpcState(), BaseNpc::kStateDying);
    // Its timer stops with it.
    run(2.0f);
    EXPECT_TRUE(vine->isOut());
}

TEST_F(ContactTest, PiranhaCanBeShotOnlyDuringItsTimeAtTheTop) {
    // Up 2 cells at 300 units/s after 3 s, 2 s at the top, then down.
    PiranhaNpc* fish = spawnAs<PiranhaNpc>(node(11006, 6, 1, 2, 2, 0));
    ASSERT_NE(fish, nullptr);
    const float y0 = fish->getPositionY();
    step(2.9f);
    EXPECT_FLOAT_EQ(fish->getPositionY(), y0);
    fish->beShoot();
    EXPECT_EQ(fish->getLife(), 1);
    step(0.2f);  // rising
    EXPECT_GT(fish->getPositionY(), y0);
    EXPECT_FALSE(fish->isVulnerable());
    step(0.4f);  // 3.5 s: at the top
    EXPECT_NEAR(fish->getPositionY(), y0 + 100, 0.01f);
    EXPECT_TRUE(fish->isVulnerable());
    step(2.0f);  // 5.5 s: sinking
    EXPECT_FALSE(fish->isVulnerable());
    fish->beShoot();
    EXPECT_EQ(fish->getNpcState(), BaseNpc::kStateActive);
    step(0.3f);
    EXPECT_NEAR(fish->getPositionY(), y0, 0.01f);
    step(3.5f);  // 9.3 s: at the top again
    EXPECT_TRUE(fish->isVulnerable());
    fish->beShoot();
    EXPECT_EQ(fish->getNpcState(), BaseNpc::kStateDying);
}

TEST_F(ContactTest, FountainIsHarmlessAndIndestructible) {
    FountainNpc* f = spawnAs<FountainNpc>(node(15005, 6, 1, 4));
    EXPECT_EQ(walkInto(f), BaseNpc::kContactNone);
    EXPECT_EQ(treadOn(f), BaseNpc::kContactNone);
    f->beShoot();
    f->beCrash();
    EXPECT_EQ(f->getLife(), 1);
    EXPECT_EQ(f->getNpcState(), BaseNpc::kStateActive);
}

}  // namespace
