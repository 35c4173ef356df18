// How each kind of enemy dies, and that a death counts once.
#include "game/enemies/roster/BirdNpc.h"
#include "game/enemies/roster/BettleNpc.h"
#include "game/enemies/roster/RedspiderNpc.h"
#include "game/enemies/roster/TauNpc.h"
#include "game/enemies/roster/WhitesnailNpc.h"
#include "game/enemies/roster/ZombieNpc.h"
#include "tests/enemies/NpcFixture.h"

namespace {

struct DeathCase {
    int id;
    int kind;
    float seconds;   // until dead
    float dropCells; // net vertical move at the end, in cells
    float rotation;
    float scaleY;
};

class DeathTest : public NpcTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, AnimationAndEndState) {
    const DeathCase c = GetParam();
    BaseNpc* npc = spawn(node(c.id, 10, 6, 4, 0, 0, "fall_0.png"));
    ASSERT_NE(npc, nullptr);
    const engine::Vec2 start = npc->getPosition();
    npc->die(c.kind);
    EXPECT_EQ(npc->getNpcState(), BaseNpc::kStateDying);
    step(c.seconds - 0.05f);
    EXPECT_EQ(npc->getNpcState(), BaseNpc::kStateDying);
    step(0.1f);
    EXPECT_EQ(npc->getNpcState(), BaseNpc::kStateDead);
    EXPECT_NEAR(npc->getPositionY(), start.y - c.dropCells * kCell, 0.5f);
    EXPECT_FLOAT_EQ(npc->getPositionX(), start.x);
    EXPECT_NEAR(npc->getRotation(), c.rotation, 0.01f);
    EXPECT_NEAR(npc->getScaleY(), c.scaleY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeathTest,
    ::testing::Values(DeathCase{11009, BaseNpc::kDieTrodden, 1.0f, 8, 0, 1},     // base: drops 8 cells
                      DeathCase{11009, BaseNpc::kDieShot, 1.25f, 7.75f, 180, 1},  // hop up a quarter cell, flip, fall
                      DeathCase{11009, BaseNpc::kDieCrashed, 1.25f, 7.75f, 180, 1},  // the same for a bump
                      DeathCase{11000, BaseNpc::kDieTrodden, 0.4f, 0.4f * kBoxH / 50, 0, 0.4f},  // squashed
                      DeathCase{11000, BaseNpc::kDieShot, 1.25f, 7.75f, 180, 1},
                      DeathCase{14003, BaseNpc::kDieTrodden, 1.0f, 8, 0, 1},     // hopper
                      DeathCase{11002, BaseNpc::kDieTrodden, 1.0f, 8, 0, 1}));   // defender

class DeathOnceTest : public NpcTest {};

TEST_F(DeathOnceTest, SecondDeathAddsNoScoreAndStopsNothingMore) {
    BirdNpc* bird = spawnAs<BirdNpc>(node(11009, 10, 6, 0, 3, 3));
    bird->die(BaseNpc::kDieShot);
    bird->die(BaseNpc::kDieTrodden);
    EXPECT_EQ(InGameData::getInstance()->score, 50);
    const float x = bird->getPositionX();
    step(0.5f);
    EXPECT_FLOAT_EQ(bird->getPositionX(), x);  // a dying enemy does not patrol
    EXPECT_EQ(bird->checkCollisionHero(0, 0), BaseNpc::kContactNone);
    // A treaded enemy that is already dead is not killed again.
    bird->beTread();
    EXPECT_EQ(InGameData::getInstance()->score, 50);
}

TEST_F(DeathOnceTest, DeathStopsSkillLoopsAndRemovesTheThread) {
    TauNpc* tau = spawnAs<TauNpc>(node(14004, 10, 0, 0, 0, 0));
    tau->setPositionY(standY(50));
    RedspiderNpc* spider = spawnAs<RedspiderNpc>(node(11008, 20, 5, 3, 1, 2));
    ASSERT_NE(spider->getThread(), nullptr);
    tau->beShoot();
    spider->beShoot();
    EXPECT_EQ(spider->getThread(), nullptr);
    step(2.0f);  // the dash would have started at 1 s
    EXPECT_FALSE(tau->isSpeeding());
    EXPECT_EQ(tau->getNpcState(), BaseNpc::kStateDead);
}

}  // namespace
