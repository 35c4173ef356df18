// Patrols, walls, ledges, hops and threads: how enemies move over the grid.
#include <cmath>

#include "game/enemies/roster/BettleNpc.h"
#include "game/enemies/roster/BirdNpc.h"
#include "game/enemies/roster/ElffishNpc.h"
#include "game/enemies/roster/FishNpc.h"
#include "game/enemies/roster/FrogNpc.h"
#include "game/enemies/roster/RedspiderNpc.h"
#include "game/enemies/roster/ZombieNpc.h"
#include "tests/enemies/NpcFixture.h"

namespace {

constexpr int kBettle = 11000;
constexpr int kBird = 11009;
constexpr int kFrog = 11010;
constexpr int kFish = 11013;
constexpr int kElffish = 12003;
constexpr int kZombie = 14003;
constexpr int kSpider = 11008;

// A raised ledge (row 1, columns 0-9) beside lower ground (row 0), a wall at
// column 14 (rows 1-2) and a low ceiling over columns 20-23 (row 4).
class MovementTest : public NpcTest {
protected:
    MovementTest()
        : NpcTest({"..............................",
                   "..............................",
                   "....................####......",
                   "..............................",
                   "..............#...............",
                   "##########....#...............",
                   "##############################"}) {}
};

TEST_F(MovementTest, LeftWalkerWithoutFirstRangeWalksToTheWallAndTurnsAtItsSecondRange) {
    // On the lower ground right of the wall (column 14, rows 1-2), moving left
    // with first range 0 (unbounded) and second range 0.
    BettleNpc* b = spawnAs<BettleNpc>(node(kBettle, 18, 0, 0, 0, 0));
    ASSERT_NE(b, nullptr);
    b->setPositionY(standY(50));
    EXPECT_FLOAT_EQ(b->getFirstRange(), BaseNpc::kUnboundedRange);
    step(2.5f);
    // Met the wall's cell (column 14, feet row 1) and turned.
    EXPECT_GT(b->getHorSpeed(), 0);
    EXPECT_EQ(b->getScaleX(), -1);  // faces its motion (pictures face left)
    // Back at the origin with second range 0: turned as soon as x >= origin.
    for (int i = 0; i < 180 && b->getHorSpeed() > 0; ++i) step(1.0f / 60);
    EXPECT_LT(b->getHorSpeed(), 0);
    EXPECT_FLOAT_EQ(b->getPositionX(), 900 - 1);
    EXPECT_FALSE(b->isFalling());
}

TEST_F(MovementTest, WallCellPlacesTheWalkerOneUnitClear) {
    BettleNpc* b = spawnAs<BettleNpc>(node(kBettle, 15.6f, 0, 0, 5, 5));
    b->setPositionY(standY(50));
    for (int i = 0; i < 120 && b->getHorSpeed() < 0; ++i) step(1.0f / 60);
    EXPECT_GT(b->getHorSpeed(), 0);
    EXPECT_FLOAT_EQ(b->getPositionX(), 15 * kCell + 1 + kPicW / 2);
}

TEST_F(MovementTest, WalkerInAGapBlockedOnBothSidesKeepsGoing) {
    // A one-cell pocket: both foot cells blocked, so no turn.
    engine::RefPtr<BettleNpc> b = spawnAs<BettleNpc>(node(kBettle, 14, 1.5f, 0, 5, 5));
    GameMapHandler::getInstance()->setMapStateByGridXY(13, 1, 1);
    GameMapHandler::getInstance()->setMapStateByGridXY(14, 1, 1);
    b->setPosition(14 * kCell, 1 * kCell + kBoxH / 2 + 5);
    const float speed = b->getHorSpeed();
    EXPECT_FALSE(b->checkCollisionHor());
    EXPECT_FLOAT_EQ(b->getHorSpeed(), speed);
}

struct LedgeCase {
    float gap;           // air between the feet and the top of the ground
    bool falls;
    bool forgetsBorders;
};

class LedgeTest : public MovementTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, DeepAndShallowDrops) {
    const LedgeCase c = GetParam();
    BettleNpc* b = spawnAs<BettleNpc>(node(kBettle, 4, 2, 1, 2, 2));
    b->setPositionY(100 + c.gap + kBoxH / 2);
    b->setHorSpeed(0);  // the drop alone
    step(1.0f / 60);
    EXPECT_EQ(b->isFalling() || b->getPositionY() < 100 + c.gap + kBoxH / 2, c.falls);
    EXPECT_EQ(b->getSecondRange() == BaseNpc::kUnboundedRange, c.forgetsBorders);
    step(1.5f);
    // Landed on the ledge, 1 unit above it.
    EXPECT_FALSE(b->isFalling());
    EXPECT_FLOAT_EQ(b->getPositionY(), standY(100));
}

INSTANTIATE_TEST_SUITE_P(Gaps, LedgeTest,
                         ::testing::Values(LedgeCase{1, false, false},   // standing
                                           LedgeCase{10, true, false},   // a step: borders kept
                                           LedgeCase{30, true, true}));  // a drop: borders forgotten

TEST_F(MovementTest, WalkerOffTheLedgeFallsAndThenPatrolsWithoutBorders) {
    BettleNpc* b = spawnAs<BettleNpc>(node(kBettle, 8, 2, 1, 3, 4));
    b->setPositionY(standY(100));
    // Falls once both feet are past the ledge's last column (x > 520).
    for (int i = 0; i < 180 && !b->isFalling(); ++i) step(1.0f / 60);
    ASSERT_TRUE(b->isFalling());
    const float x = b->getPositionX();
    EXPECT_GT(x, 520);
    EXPECT_LT(x, 600);  // before its right border
    EXPECT_FLOAT_EQ(b->getSecondRange(), BaseNpc::kUnboundedRange);
    for (int i = 0; i < 120 && b->isFalling(); ++i) step(1.0f / 60);
    EXPECT_FALSE(b->isFalling());
    EXPECT_FLOAT_EQ(b->getPositionX(), x);  // straight down
    EXPECT_FLOAT_EQ(b->getPositionY(), standY(50));
    step(2.0f);
    EXPECT_GT(b->getPositionX(), 600 + 50);  // walks on past its old border
    EXPECT_GT(b->getHorSpeed(), 0);
}

TEST_F(MovementTest, FrogLandsWaitsThenJumpsMovingSidewaysOnlyInTheAir) {
    FrogNpc* f = spawnAs<FrogNpc>(node(kFrog, 4, 2.5f, 1, 20, 20, "frog_0.png"));
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->getJumpSpeed(), 350);
    EXPECT_FLOAT_EQ(f->getGroundWait(), 1);
    for (int i = 0; i < 120 && !f->isOnGround(); ++i) step(1.0f / 60);
    ASSERT_TRUE(f->isOnGround());
    EXPECT_FLOAT_EQ(f->getPositionY(), standY(100));
    const engine::Vec2 landed = f->getPosition();
    step(0.9f);
    EXPECT_EQ(f->getPosition(), landed);  // no motion on the ground
    step(0.15f);
    EXPECT_FALSE(f->isOnGround());
    EXPECT_GT(f->getPositionY(), landed.y);
    EXPECT_GT(f->getPositionX(), landed.x);
    // Peak from the jump speed and gravity: 350^2 / (2 x 500).
    float top = 0;
    for (int i = 0; i < 120 && !f->isOnGround(); ++i) {
        step(1.0f / 60);
        top = std::max(top, f->getPositionY());
    }
    EXPECT_NEAR(top - landed.y, 122.5f, 6.0f);
}

TEST_F(MovementTest, HopperUnderACeilingIsPutOneUnitBelowItAndFalls) {
    // Zombie (jump 400) under the ceiling at row 4 (bottom at 200) over the low ground.
    ZombieNpc* z = spawnAs<ZombieNpc>(node(kZombie, 21, 1.5f, 4, 0, 0));
    ASSERT_NE(z, nullptr);
    float highest = 0;
    bool bumped = false;
    for (int i = 0; i < 240; ++i) {
        const float before = z->getVerSpeed();
        step(1.0f / 60);
        highest = std::max(highest, z->getPositionY() + kBoxH / 2);
        if (before > 0 && z->getVerSpeed() == 0 && !z->isOnGround()) {
            bumped = true;
            EXPECT_FLOAT_EQ(z->getPositionY(), 4 * kCell - kBoxH / 2 - 1);
        }
    }
    EXPECT_TRUE(bumped);
    EXPECT_LT(highest, 4 * kCell);
}

TEST_F(MovementTest, FishLeapsFromItsOriginThroughBlocks) {
    // Placed inside the ledge: it passes through blocks and rests at its origin.
    FishNpc* f = spawnAs<FishNpc>(node(kFish, 3, 1, 4, 0, 0));
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->getGroundWait(), 1);  // the table's, not the constructor's 2
    EXPECT_FLOAT_EQ(f->getJumpSpeed(), 500);
    step(1.0f / 60);
    EXPECT_TRUE(f->isOnGround());
    step(1.05f);
    EXPECT_FALSE(f->isOnGround());
    float top = 0;
    for (int i = 0; i < 180 && !f->isOnGround(); ++i) {
        step(1.0f / 60);
        top = std::max(top, f->getPositionY());
    }
    EXPECT_TRUE(f->isOnGround());
    EXPECT_NEAR(top - 50, 500.0f * 500 / (2 * 500), 10.0f);
    EXPECT_FLOAT_EQ(f->getPositionX(), 150);
}

TEST_F(MovementTest, ElfFishTurnsAfterEveryLeap) {
    // Placed moving left: its speed is negated at launch, and again on each
    // arrival at its origin height, the first of which is the first frame.
    ElffishNpc* e = spawnAs<ElffishNpc>(node(kElffish, 10, 5, 0, 0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->getHorSpeed(), 80);
    std::vector<float> leaps;
    bool wasResting = false;
    for (int i = 0; i < 60 * 9; ++i) {
        step(1.0f / 60);
        if (wasResting && !e->isOnGround()) leaps.push_back(e->getHorSpeed());
        wasResting = e->isOnGround();
    }
    ASSERT_GE(leaps.size(), 3u);
    EXPECT_LT(leaps[0], 0);
    EXPECT_GT(leaps[1], 0);
    EXPECT_LT(leaps[2], 0);
    EXPECT_EQ(e->getScaleX(), e->getHorSpeed() > 0 ? -1 : 1);
}

TEST_F(MovementTest, SpiderRunsItsThreadPausingAtEachEnd) {
    // Down 2 cells, up 1 cell, 150 units/s, 2 s pauses; frames freeze while paused.
    RedspiderNpc* s = spawnAs<RedspiderNpc>(node(kSpider, 25, 4, 3, 1, 2));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getThread(), nullptr);
    step(0.7f);  // 105 units down: past the lower border at 100
    EXPECT_TRUE(s->isWaiting());
    EXPECT_FLOAT_EQ(s->getPositionY(), 200 - 100 + 1);
    EXPECT_EQ(s->getPicture()->getNumberOfRunningActions(), 0u);
    const engine::Vec2 paused = s->getPosition();
    step(1.9f);
    EXPECT_EQ(s->getPosition(), paused);
    EXPECT_GT(s->getThread()->getVertexCount(), 0u);
    step(0.2f);
    EXPECT_FALSE(s->isWaiting());
    EXPECT_GT(s->getPositionY(), paused.y);
    EXPECT_GT(s->getPicture()->getNumberOfRunningActions(), 0u);
    step(1.0f);  // reached origin + 1 cell: pause at the upper border
    EXPECT_TRUE(s->isWaiting());
    EXPECT_FLOAT_EQ(s->getPositionY(), 200 + 50 - 1);
}

TEST_F(MovementTest, FlierIgnoresLedgesAndTurnsAtItsBorders) {
    BirdNpc* b = spawnAs<BirdNpc>(node(kBird, 5, 3, 1, 1, 2));
    step(1.5f);  // 120 units right: past the border at origin + 100
    EXPECT_LT(b->getHorSpeed(), 0);
    EXPECT_FLOAT_EQ(b->getPositionY(), 150);
    EXPECT_LE(b->getPositionX(), 350);
}

}  // namespace
