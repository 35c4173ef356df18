/*
 * Tests how a block answers a mover whose box has already been moved for the frame. The
 * displacement passed with the box lets the check work out where each edge stood before, so most
 * cases come down to whether an edge was outside earlier and is on or past the block's edge now.
 * Plain blocks cover the directed, undirected, touching and grid-range queries. The moving variant
 * also remembers its own previous position, so its tests place the block, move it once and then
 * ask. The result pair holds the horizontal hit first and the vertical hit second, named after the
 * mover's side.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "game/world/AABBEntity.h"
#include "game/world/MovingAABBEntity.h"

namespace {

// A 50 x 50 block spanning [100, 150] x [100, 150].
template <typename T = AABBEntity>
engine::RefPtr<T> blockAt(float x = 125, float y = 125) {
    // The RefPtr keeps the block alive for the test body, while the autorelease pool holds its own
    // claim until TearDown clears it.
    engine::RefPtr<T> e(engine::makeAutoreleased<T>());
    e->setContentSize(engine::Size(50, 50));
    // The position is the centre of the box: 125 - 25 = 100 and 125 + 25 = 150.
    e->setPosition(engine::Vec2(x, y));
    return e;
}

class CollisionTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(CollisionTest, DirectedChecksNeedTheCrossingToHappenThisFrame) {
    auto block = blockAt();
    // The mover's box after the move, its displacement, and what it meets.
    struct Case {
        const char* what;
        MoveModel model;
        // The earlier edge is the current one minus the displacement. With maxX 101 and dx 2 the
        // right edge came from 99, outside 100, so it crossed; with dx 1 it came from 100 and was
        // already touching, so nothing is reported.
        float minX, maxX, minY, maxY, dx, dy;
        CollisionPair expected;
    } cases[] = {
        {"right edge 99 -> 101", {MOVE_RIGHT, MOVE_NONE}, 51, 101, 110, 140, 2, 0, {COLLISION_RIGHT, COLLISION_NONE}},
        {"right edge already at 100", {MOVE_RIGHT, MOVE_NONE}, 51, 101, 110, 140, 1, 0, {}},
        {"right edge 98 -> 100 (touching counts)", {MOVE_RIGHT, MOVE_NONE}, 50, 100, 110, 140, 2, 0,
         {COLLISION_RIGHT, COLLISION_NONE}},
        {"stops short at 99", {MOVE_RIGHT, MOVE_NONE}, 49, 99, 110, 140, 2, 0, {}},
        {"left edge 151 -> 149", {MOVE_LEFT, MOVE_NONE}, 149, 199, 110, 140, -2, 0, {COLLISION_LEFT, COLLISION_NONE}},
        {"landing 151 -> 149", {MOVE_NONE, MOVE_DOWN}, 110, 140, 149, 249, 0, -2, {COLLISION_NONE, COLLISION_BOTTOM}},
        {"head 99 -> 101", {MOVE_NONE, MOVE_UP}, 110, 140, 1, 101, 0, 2, {COLLISION_NONE, COLLISION_TOP}},
        {"crossing without that direction in the model", {MOVE_NONE, MOVE_NONE}, 51, 101, 149, 249, 2, -2, {}},
        {"into the corner", {MOVE_RIGHT, MOVE_DOWN}, 51, 101, 149, 249, 2, -2, {COLLISION_RIGHT, COLLISION_BOTTOM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(block->collisionCheck(c.model, c.minX, c.maxX, c.minY, c.maxY, c.dx, c.dy), c.expected);
    }
}

TEST_F(CollisionTest, UndirectedCheckFindsWhicheverEdgeWasCrossed) {
    auto block = blockAt();
    // Without a model, the same boxes as in the directed cases must give the same sides, here
    // judged from the displacement and the edges alone.
    EXPECT_EQ(block->collisionCheck(51, 101, 110, 140, 2, 0), CollisionPair(COLLISION_RIGHT, COLLISION_NONE));
    EXPECT_EQ(block->collisionCheck(149, 199, 110, 140, -2, 0), CollisionPair(COLLISION_LEFT, COLLISION_NONE));
    EXPECT_EQ(block->collisionCheck(110, 140, 149, 249, 0, -2), CollisionPair(COLLISION_NONE, COLLISION_BOTTOM));
    EXPECT_EQ(block->collisionCheck(110, 140, 1, 101, 0, 2), CollisionPair(COLLISION_NONE, COLLISION_TOP));
    EXPECT_EQ(block->collisionCheck(51, 101, 149, 249, 2, -2), CollisionPair(COLLISION_RIGHT, COLLISION_BOTTOM));
    // Overlapping from before the frame: touching, but nothing crossed.
    EXPECT_EQ(block->collisionCheck(110, 140, 110, 140, 1, 1), CollisionPair());
    EXPECT_EQ(block->collisionCheck(151, 200, 110, 140, -5, 0), CollisionPair());  // not touching
}

TEST_F(CollisionTest, TouchRectangleAndPointCountEdges) {
    auto block = blockAt();
    EXPECT_TRUE(block->collisionCheck(50, 100, 0, 100));   // corner to corner
    EXPECT_FALSE(block->collisionCheck(50, 99.9f, 0, 200));
    // The rectangle starts at (150, 150), so it shares a single corner point with the block, and
    // that counts as touching.
    EXPECT_TRUE(block->collisionCheck(engine::Rect(150, 150, 10, 10)));
    EXPECT_FALSE(block->collisionCheck(engine::Rect(150.1f, 120, 10, 10)));
    EXPECT_TRUE(block->collisionCheck(engine::Vec2(100, 150)));
    EXPECT_TRUE(block->collisionCheck(engine::Vec2(125, 125)));
    EXPECT_FALSE(block->collisionCheck(engine::Vec2(99.9f, 125)));
}

TEST_F(CollisionTest, NeedCheckCollisionStopsColumnWalksAtTheRight) {
    auto block = blockAt();
    block->setGridX(10.7f);  // column 10
    block->setGridY(5);
    struct Case {
        // The expected value has three outcomes: 1 when the block's cell lies in the range, -1
        // when its column is beyond maxX, and 0 for the other misses. The column is decided before
        // the row: with columns 0..9 and rows 0..3, a block at column 10, row 5 gives -1, not 0.
        int minX, maxX, minY, maxY, expected;
    } cases[] = {
        {0, 9, 0, 3, -1},     // right of the range, even with the row out of range
        {0, 9, 5, 5, -1},
        {10, 10, 5, 5, 1},
        {8, 12, 0, 10, 1},
        {11, 12, 0, 10, 0},   // left of the range
        {8, 12, 6, 10, 0},    // row out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minX << ".." << c.maxX << " x " << c.minY << ".." << c.maxY);
        EXPECT_EQ(block->isNeedCheckCollision(c.minX, c.maxX, c.minY, c.maxY), c.expected);
    }
}

TEST_F(CollisionTest, MovingBoxRemembersWhereItStood) {
    auto board = blockAt<MovingAABBEntity>();
    EXPECT_EQ(board->getVerMovDir(), MOVE_UP);  // from (0, 0) after init
    board->setPosition(125, 120);
    EXPECT_EQ(board->getPrevPosition(), engine::Vec2(125, 125));
    EXPECT_EQ(board->getVerMovDir(), MOVE_DOWN);
    // Only x changes here, so the remembered y must now be 120 rather than the older 125;
    // otherwise the board would still seem to move down.
    board->setPosition(130, 120);
    EXPECT_EQ(board->getVerMovDir(), MOVE_NONE);
}

TEST_F(CollisionTest, MovingBoxJudgesBothMovements) {
    struct Case {
        const char* what;
        // Centres of the board before and after its own move. Rising from 123 to 127 takes its top
        // from 148 to 152, past feet resting at 150, so a landing is due although the mover's
        // displacement is zero.
        engine::Vec2 boardFrom, boardTo;
        float minX, maxX, minY, maxY, dx, dy;  // the mover after the frame
        CollisionPair expected;
    } cases[] = {
        // A rising board meets feet that stood 2 above it: a landing only.
        {"board rises into standing feet", {125, 123}, {125, 127}, 110, 140, 150, 250, 0, 0,
         {COLLISION_NONE, COLLISION_BOTTOM}},
        // Walking into the side of a board that moves down beside the mover.
        {"walk into a sinking board", {125, 127}, {125, 123}, 52, 101, 110, 140, 3, 0,
         {COLLISION_RIGHT, COLLISION_NONE}},
        // A fast board passing right through a standing mover within one frame.
        {"board sweeps through", {40, 125}, {210, 125}, 110, 140, 110, 140, 0, 0, {COLLISION_LEFT, COLLISION_NONE}},
        {"head hits a board from below", {125, 125}, {125, 125}, 110, 140, 50, 101, 0, 3,
         {COLLISION_NONE, COLLISION_TOP}},
        // Diagonally into the corner: neither beside nor stacked before.
        {"into the corner", {125, 125}, {125, 125}, 60, 101, 149, 200, 3, -3, {COLLISION_RIGHT, COLLISION_BOTTOM}},
        {"never near", {125, 125}, {125, 130}, 0, 40, 0, 40, 5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Placing the board at its start and then moving it once makes the start its previous
        // position, which the check needs. In the sweep case the board goes from [15, 65] to [185,
        // 235] and overlaps the mover's [110, 140] at neither end, so only comparing both
        // positions can find the hit.
        auto board = blockAt<MovingAABBEntity>(c.boardFrom.x, c.boardFrom.y);
        board->setPosition(c.boardTo);
        EXPECT_EQ(board->collisionCheck(c.minX, c.maxX, c.minY, c.maxY, c.dx, c.dy), c.expected);
    }
}

}  // namespace
