/*
 * Checks a single MapData piece, which keeps a grid of block codes and a queue of nodes.
 * addAMapNode feeds both from a position relative to the piece, while the grid queries and the
 * nodes handed out use columns of the whole map. The helpers build nodes and pieces in code, so no
 * map files are needed. Objects made by create also hold a reference in the autorelease pool,
 * which the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RefPtr.h"
#include "game/level/MapData.h"

namespace {

engine::RefPtr<MapNodeData> makeNode(int type, float x, float y) {
    engine::RefPtr<MapNodeData> node(MapNodeData::create());
    node->type = type;
    node->gridX = x;
    node->gridY = y;
    return node;
}

engine::RefPtr<MapData> makePiece(int width, int height, int line) {
    engine::RefPtr<MapData> piece(MapData::create());
    piece->gridCountX = width;
    piece->gridCountY = height;
    piece->setMapLineIndex(line);
    return piece;
}

class MapDataTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(MapDataTest, NewPieceIsEmptyEverywhere) {
    engine::RefPtr<MapData> piece = makePiece(100, 30, 0);
    // The loops run one cell past each edge: an empty cell and a position outside the piece both
    // read -1.
    for (int x = -1; x <= 100; ++x)
        for (int y = -1; y <= 30; ++y) ASSERT_EQ(piece->getMapBlockState(x, y), -1) << x << "," << y;
    EXPECT_EQ(piece->nodeCount, 0);
    EXPECT_FALSE(piece->isBossMap);
}

TEST_F(MapDataTest, CellPrecedenceOfAddAMapNode) {
    // Types entered into one cell, in order, and the code the cell ends with.
    struct Case {
        // In these cases a cell holding 0, 11, 12 or 13 gives way to the next node, while 1, 5,
        // 14, 17, 18 and 99 keep it. So 0 and 13 end with whichever came last, but 1 and 11 end
        // with 1 in either order.
        std::vector<int> types;
        int expected;
    } cases[] = {
        {{1, 11}, 1},  {{11, 1}, 1},  {{0}, 0},      {{0, 13}, 13}, {{13, 0}, 0},   {{12, 11}, 11},
        {{5, 1}, 5},   {{17, 13}, 17}, {{18, 2}, 18}, {{13, 10}, 10}, {{14, 1}, 14}, {{99, 1}, 99},
    };
    for (const Case& c : cases) {
        engine::RefPtr<MapData> piece = makePiece(10, 10, 0);
        // The fractions are cut off, which puts each node into cell (2,4). A node that loses the
        // cell is still counted and queued.
        for (int t : c.types) piece->addAMapNode(makeNode(t, 2.7f, 4.2f));
        SCOPED_TRACE(::testing::PrintToString(c.types));
        EXPECT_EQ(piece->getMapBlockState(2, 4), c.expected);
        EXPECT_EQ(piece->nodeCount, static_cast<int>(c.types.size()));
        EXPECT_EQ(piece->getQueuedNodeCount(), c.types.size());
    }
}

TEST_F(MapDataTest, NodeOutsideTheGridIsQueuedWithoutAGridEntry) {
    engine::RefPtr<MapData> piece = makePiece(100, 30, 0);
    // 1e30 does not fit an int, and converting it would be undefined, so the range has to be
    // tested on the float.
    for (auto [x, y] : {std::pair{100.0f, 0.0f}, {0.0f, 30.0f}, {-1.0f, 0.0f}, {0.0f, -3.0f}, {1e30f, 1e30f},
                        {-1e30f, 5.0f}}) {
        piece->addAMapNode(makeNode(1, x, y));
    }
    // The fraction is cut towards zero, so -0.5 lands in column 0; rounding down would put it
    // outside.
    piece->addAMapNode(makeNode(2, -0.5f, 29.9f));  // integer part 0, 29: inside
    EXPECT_EQ(piece->nodeCount, 7);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y) ASSERT_EQ(piece->getMapBlockState(x, y), (x == 0 && y == 29) ? 2 : -1);
}

TEST_F(MapDataTest, GetNextMapNodesHandsOutInColumnOrder) {
    engine::RefPtr<MapData> piece = makePiece(10, 30, 40);
    piece->addAMapNode(makeNode(0, 0, 1));
    piece->addAMapNode(makeNode(0, 0.5f, 1));
    piece->addAMapNode(makeNode(0, 3, 1));
    // Drops the pool's references, so that the count checked below is down to the returned
    // vector's own.
    engine::AutoreleasePool::getInstance().clear();

    engine::RefVector<MapNodeData> first = piece->getNextMapNodes(41);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0]->gridX, 40.0f);
    EXPECT_FLOAT_EQ(first[1]->gridX, 40.5f);
    EXPECT_EQ(first[0]->getReferenceCount(), 1u);  // the queue let go of it
    // The requested column is exclusive: the node at 40 + 3 = 43 is held back at 43 and comes with
    // request 44.
    EXPECT_TRUE(piece->getNextMapNodes(43).empty());
    EXPECT_TRUE(piece->getNextMapNodes(42).empty());  // earlier than fetched: nothing
    engine::RefVector<MapNodeData> third = piece->getNextMapNodes(44);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_FLOAT_EQ(third[0]->gridX, 43.0f);
    EXPECT_EQ(piece->getQueuedNodeCount(), 0u);
}

TEST_F(MapDataTest, OnlyTheFrontOfTheQueueIsExamined) {
    engine::RefPtr<MapData> piece = makePiece(10, 30, 0);
    piece->addAMapNode(makeNode(0, 5, 0));
    piece->addAMapNode(makeNode(0, 1, 0));  // out of order: waits for the one before
    EXPECT_TRUE(piece->getNextMapNodes(3).empty());
    // Once 5 may leave, the 1 queued behind it leaves in the same request.
    EXPECT_EQ(piece->getNextMapNodes(6).size(), 2u);
    // A request beyond the piece's end yields nothing and keeps the queue.
    piece->addAMapNode(makeNode(0, 7, 0));
    EXPECT_TRUE(piece->getNextMapNodes(11).empty());
    // The refused request for 11 did not move the fetched column either, or this one for 10 would
    // count as already fetched.
    EXPECT_EQ(piece->getNextMapNodes(10).size(), 1u);
}

TEST_F(MapDataTest, OverflowScreenAndBounds) {
    engine::RefPtr<MapData> piece = makePiece(10, 5, 40);
    EXPECT_EQ(piece->endLineIndex, 50);
    EXPECT_EQ(piece->fetchedLineIndex, 40);
    // From the end on, the count is column - end + 1, so 53 - 50 + 1 = 4; before the end it is -1.
    EXPECT_EQ(piece->getOverflowCount(49), -1);
    EXPECT_EQ(piece->getOverflowCount(50), 1);
    EXPECT_EQ(piece->getOverflowCount(53), 4);
    // Strictly beyond the end: column 50 equals endLineIndex and does not count yet.
    EXPECT_FALSE(piece->isOutOfScreen(50));
    EXPECT_TRUE(piece->isOutOfScreen(51));

    piece->setMapBlockState(40, 0, 7);
    piece->setMapBlockState(49, 4, 8);
    for (auto [x, y] : {std::pair{39, 0}, {50, 0}, {45, -1}, {45, 5}}) {
        piece->setMapBlockState(x, y, 9);  // ignored outside the piece
        EXPECT_EQ(piece->getMapBlockState(x, y), -1);
    }
    EXPECT_EQ(piece->getMapBlockState(40, 0), 7);
    EXPECT_EQ(piece->getMapBlockState(49, 4), 8);
    piece->clearMapBlockState(49, 4);
    // A cleared cell reads 0, unlike one never written, which reads -1.
    EXPECT_EQ(piece->getMapBlockState(49, 4), 0);
}

TEST_F(MapDataTest, CountsBeyondTheGridNeverReachPastIt) {
    // A piece made by code with counts the grid cannot hold.
    engine::RefPtr<MapData> piece = makePiece(500, 100, 0);
    // Column 150 is within the piece's counts but beyond the 100 by 30 cells the grid holds, so
    // the write is ignored; row 50 likewise. Cell (99,29) is the last one that takes a value.
    piece->setMapBlockState(150, 10, 3);
    piece->setMapBlockState(10, 50, 3);
    EXPECT_EQ(piece->getMapBlockState(150, 10), -1);
    EXPECT_EQ(piece->getMapBlockState(10, 50), -1);
    piece->setMapBlockState(99, 29, 3);
    EXPECT_EQ(piece->getMapBlockState(99, 29), 3);
}

}  // namespace
