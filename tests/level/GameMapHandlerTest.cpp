/*
 * Streams map pieces from small files written into a temporary asset folder and checks what the
 * handler hands out, keeps and drops. A test writes its pieces, start() picks the map and resets
 * the handler, and scrollTo() then asks for one more column at a time. The handler, game data,
 * asset root, user defaults, frame size and log sink are shared by the whole process, so SetUp
 * points them at the fixture and TearDown frees or restores them. The files must exist before
 * start(), because the reset already reads the first piece.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/GameTeardown.h"
#include "tests/support/TempDir.h"

namespace {

// Records every dropped piece, checking it is still whole when told.
class DeleteProbe : public engine::Ref, public MapDeleteListener {
public:
    // Probes share one log, so it also shows in which order the listeners were told.
    DeleteProbe(std::string name, std::vector<std::pair<std::string, int>>* log) : name_(std::move(name)), log_(log) {}
    void mapdeleteHandler(MapData* piece) override {
        // The piece must still be in the handler's list at this moment, so listeners have to be
        // told before it is erased. A failed ASSERT returns here and leaves the log without the
        // entry.
        ASSERT_TRUE(GameMapHandler::getInstance()->getMapDatas().contains(piece));
        log_->emplace_back(name_, piece->endLineIndex);
    }

private:
    std::string name_;
    std::vector<std::pair<std::string, int>>* log_;
};

struct Piece {
    // Not explicit, so that tests can write a piece as {48} or {10, 8, false, nodes}.
    Piece(int w = 100, int h = 10, bool b = false, std::string n = "")
        : width(w), height(h), boss(b), nodes(std::move(n)) {}
    int width;
    int height;
    bool boss;
    std::string nodes;  // JSON objects, comma separated
};

class GameMapHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(assets.path());
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(store.file("UserDefault.xml"));
        // Comes after the asset root and the store path are set, so singletons created from here
        // on start with the fixture's folders.
        releaseGameSingletons();
        engine::Director::getInstance()->setFrameSize(1024, 768);
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        releaseGameSingletons();
        engine::UserDefault::resetInstance();
        fu->setAssetRoot(oldRoot);
        // The sink's lambda holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        engine::setLogSink(nullptr);
        // Some tests resize the window, and the director outlives them.
        engine::Director::getInstance()->setFrameSize(1024, 768);
    }
    void writePiece(int map, int index, const Piece& p, int variant = 0) {
        // The name has to match QZMapReader::mapFileName: map, piece, variant. Most pieces here
        // exist as variant 0 only.
        assets.write("maps/map_" + std::to_string(map) + "_" + std::to_string(index) + "_" + std::to_string(variant) +
                         ".qzmap",
                     "{\"grid_count_x\":" + std::to_string(p.width) + ",\"grid_count_y\":" + std::to_string(p.height) +
                         ",\"isbossmap\":" + (p.boss ? "1" : "0") + ",\"layers\":[{\"nodes\":[" + p.nodes + "]}]}");
    }
    // Writes a whole map: the given pieces first, plain 100-column pieces after.
    void writeMap(int map, const std::vector<Piece>& first) {
        for (int i = 0; i < GameMapHandler::getPieceCount(map); ++i)
            writePiece(map, i, i < static_cast<int>(first.size()) ? first[i] : Piece{});
    }
    GameMapHandler* start(int map) {
        GameData::getInstance()->setMapIndex(map);
        GameMapHandler* h = GameMapHandler::getInstance();
        h->resetMap();
        return h;
    }
    // Advances the view one column at a time, as scrolling does, collecting nodes.
    static std::vector<float> scrollTo(GameMapHandler* h, int toLine) {
        std::vector<float> columns;
        // The start is taken once from the handler's last line, but the loop counts by itself.
        // When a boss piece holds the handler back, the remaining requests are still made and
        // simply bring no nodes.
        for (int t = h->getMaxLineIndexOnScreen() + 1; t <= toLine; ++t)
            for (MapNodeData* n : h->getNextMapNodes(t)) columns.push_back(n->gridX);
        return columns;
    }

    TempDir assets, store;
    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    std::vector<std::string> logLines;
};

TEST_F(GameMapHandlerTest, PieceCountsAndWindowColumns) {
    // One count for each map index from 0 to 5. An index on either side of that range gives 0
    // pieces.
    const int counts[] = {23, 22, 22, 21, 28, 22};
    for (int m = 0; m < 6; ++m) EXPECT_EQ(GameMapHandler::getPieceCount(m), counts[m]);
    EXPECT_EQ(GameMapHandler::getPieceCount(6), 0);
    EXPECT_EQ(GameMapHandler::getPieceCount(-1), 0);

    writeMap(3, {});
    EXPECT_EQ(start(3)->getGridCountX(), 21);  // 1024 / 50 = 20.48, rounded up
    engine::Director::getInstance()->setFrameSize(1366, 768);
    // The column count is expected to follow a new frame size after a reset, so each resize is
    // paired with one.
    GameMapHandler::getInstance()->resetMap();
    EXPECT_EQ(GameMapHandler::getInstance()->getGridCountX(), 28);  // 27.32
    // A window narrower than the design's shape is never narrower than its width.
    engine::Director::getInstance()->setFrameSize(1000, 768);
    GameMapHandler::getInstance()->resetMap();
    EXPECT_EQ(GameMapHandler::getInstance()->getGridCountX(), 21);
}

TEST_F(GameMapHandlerTest, NodesComeInColumnOrderAcrossPieces) {
    // Widths 10, 5 and 50 put the pieces at columns 0, 10 and 15. Nodes are stored relative to
    // their piece and come out in map columns: 4 in the second piece becomes 14, and 30 in the
    // third becomes 45.
    writeMap(0, {{10, 8, false, R"({"d":0},{"d":5.5},{"d":9})"}, {5, 8, false, R"({"d":0},{"d":4})"},
                 {50, 8, false, R"({"d":0.5},{"d":30})"}});
    GameMapHandler* h = start(0);
    EXPECT_EQ(h->getMapDatas().size(), 1u);
    const std::vector<float> first = [&] {
        std::vector<float> c;
        // A single jump to column 23 crosses the piece ends at 10 and 15, so one request must be
        // able to read several pieces.
        for (MapNodeData* n : h->getNextMapNodes(23)) c.push_back(n->gridX);
        return c;
    }();
    EXPECT_EQ(first, (std::vector<float>{0, 5.5f, 9, 10, 14, 15.5f}));
    EXPECT_EQ(h->getMapDatas().size(), 3u);  // read as the request passed each end
    EXPECT_EQ(h->getMaxLineIndexOnScreen(), 23);
    // A node is handed out once. Asking again for a line already reached gives nothing.
    EXPECT_TRUE(h->getNextMapNodes(23).empty());
    EXPECT_EQ(scrollTo(h, 46), std::vector<float>{45});
    EXPECT_EQ(h->getTotalGridCountX(), 65.0f);
    // The index counts the pieces read so far, so it names the next one to read. The total of 65
    // is 10 + 5 + 50.
    EXPECT_EQ(h->getPieceIndex(), 3);
}

TEST_F(GameMapHandlerTest, DropsPiecesMoreThanThirtyColumnsBehindTellingListenersFirst) {
    // The first two pieces end at columns 48 and 49, one apart, so that they are dropped by two
    // successive requests.
    writeMap(0, {{48}, {1}, {100}});
    GameMapHandler* h = start(0);
    std::vector<std::pair<std::string, int>> log;
    auto a = engine::makeRef<DeleteProbe>("a", &log), b = engine::makeRef<DeleteProbe>("b", &log);
    h->addMapDeleteListener(a);
    h->addMapDeleteListener(b);
    // One reference is the test's own and one is the handler's, which keeps its listeners alive
    // until they are removed or it is released.
    EXPECT_EQ(a->getReferenceCount(), 2u);

    scrollTo(h, 100);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(h->getMaxLineIndexOnScreen(), 100);
    // lineIndex 100, gridCountX 21: dropped when endLineIndex < 49.
    scrollTo(h, 101);
    EXPECT_EQ(log, (std::vector<std::pair<std::string, int>>{{"a", 48}, {"b", 48}}));
    ASSERT_EQ(h->getMapDatas().size(), 2u);
    EXPECT_EQ(h->getMapDatas()[0]->endLineIndex, 49);

    h->removeMapDeleteListener(a);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    scrollTo(h, 102);
    EXPECT_EQ(log.back(), (std::pair<std::string, int>{"b", 49}));
    // Two entries for the first piece and one for the second, since a was removed in between.
    EXPECT_EQ(log.size(), 3u);
    GameMapHandler::releaseInstance();
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

TEST_F(GameMapHandlerTest, BossPieceStopsTheStreamUntilBeaten) {
    // The boss stands at 30 + 20 = 50. The node of the third piece would be at 60 + 1 = 61 and
    // must not appear while the boss lives.
    writeMap(2, {{30}, {30, 12, true, R"({"c":17,"a":20001,"d":20})"}, {30, 10, false, R"({"d":1})"}});
    GameMapHandler* h = start(2);
    std::vector<float> columns = scrollTo(h, 120);
    EXPECT_EQ(columns, std::vector<float>{50});  // the boss, nothing of the piece after it
    EXPECT_TRUE(h->isLastPieceBoss());
    EXPECT_FALSE(h->isBossBeaten());
    EXPECT_EQ(h->getPieceIndex(), 2);
    EXPECT_EQ(h->getTotalGridCountX(), 60.0f);
    EXPECT_EQ(h->getMaxLineIndexOnScreen(), 59);  // held at the boss piece's last column

    h->setBossBeaten(true);
    columns = scrollTo(h, 62);
    EXPECT_EQ(columns, std::vector<float>{61});
    EXPECT_EQ(h->getPieceIndex(), 3);
    EXPECT_FALSE(h->isLastPieceBoss());
}

TEST_F(GameMapHandlerTest, MissingVariantFallsBackAndAMissingPieceEndsTheMap) {
    // Only three of the map's 22 pieces are written, 20 columns wide each, so their nodes land at
    // 2, 22 and 42.
    for (int i = 0; i < 3; ++i) writePiece(5, i, Piece{20, 10, false, R"({"d":2})"});
    GameMapHandler* h = start(5);
    for (int i = 0; i < 10; ++i) h->resetMap();  // random variants 1 and 2 never exist
    EXPECT_EQ(h->getMapDatas().size(), 1u);
    EXPECT_EQ(h->getMapDatas()[0]->gridCountX, 20);

    // Piece 3 of 22 is missing in every variant: the strip ends after piece 2.
    const std::vector<float> columns = scrollTo(h, 200);
    EXPECT_EQ(columns, (std::vector<float>{2, 22, 42}));
    EXPECT_TRUE(h->isAllPiecesRead());
    EXPECT_EQ(h->getPieceIndex(), 3);
    // Falling back from a missing variant is silent. Only the piece missing altogether is logged,
    // once, under its variant 0 name, although many requests follow.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines.at(0).find("maps/map_5_3_0.qzmap"), std::string::npos);

    // Even the first piece missing gives an empty, quiet map.
    h->setBossBeaten(false);
    GameData::getInstance()->setMapIndex(4);
    h->resetMap();
    EXPECT_TRUE(h->getMapDatas().empty());
    EXPECT_TRUE(scrollTo(h, 50).empty());
    // With no piece loaded a cell inside the grid reads as empty, not as an error.
    EXPECT_EQ(h->getMapStateByGridXY(3, 3), 0);
}

TEST_F(GameMapHandlerTest, ScrollingBounds) {
    writeMap(1, {{100, 10}, {100, 20}, {100, 15}});
    GameMapHandler* h = start(1);
    // The lower bound is the screen height less the rows of 50: 768 - 500 = 268 for 10 rows, and
    // 768 - 1000 = -232 once the 20-row piece is read.
    EXPECT_EQ(h->getMapMinY(), 768.0f - 10 * 50);
    EXPECT_EQ(h->getTallPieceGridCountX(), 100);
    EXPECT_EQ(h->getMapMaxY(), 0.0f);

    scrollTo(h, 53);  // gridCountX + 32
    EXPECT_EQ(h->getMapMaxX(), 0.0f);
    EXPECT_EQ(h->getMapMinX(), 50.0f * (21 - 53));
    EXPECT_EQ(h->getHeroMaxX(), 50.0f * 53);
    EXPECT_EQ(h->getHeroMinX(), 0.0f);
    scrollTo(h, 54);
    EXPECT_EQ(h->getMapMaxX(), -50.0f);
    EXPECT_EQ(h->getHeroMinX(), 50.0f);

    scrollTo(h, 201);  // reads the 20-row and the 15-row pieces
    // The maximum stays at 20 although the 15-row piece was read last.
    EXPECT_EQ(h->getMaxGridCountY(), 20.0f);
    EXPECT_EQ(h->getMapMinY(), 768.0f - 20 * 50);
    EXPECT_EQ(h->getTallPieceGridCountX(), 100);
}

TEST_F(GameMapHandlerTest, GridQueriesOverAllPieces) {
    writeMap(0, {{10, 10, false, R"({"c":1,"d":2,"e":0},{"c":13,"d":3,"e":0},{"c":0,"d":4,"e":0})"},
                 {10, 10, false, R"({"c":5,"d":0,"e":1},{"c":17,"d":1,"e":1},{"c":14,"d":2,"e":1},{"c":18,"d":3,"e":1},{"c":10,"d":4,"e":1},{"c":11,"d":5,"e":1})"}});
    GameMapHandler* h = start(0);
    scrollTo(h, 12);
    ASSERT_EQ(h->getMapDatas().size(), 2u);

    // Cell, state, isBlock, isStaticBlock.
    struct Case {
        int x, y, state;
        bool block, staticBlock;
    } cases[] = {
        {2, 0, 1, true, true},     {3, 0, 13, false, false},  {4, 0, 0, false, false},  {5, 0, 0, false, false},
        {10, 1, 5, true, false},   {11, 1, 17, false, false}, {12, 1, 14, true, false}, {13, 1, 18, true, false},
        {14, 1, 10, true, true},   {15, 1, 11, false, false}, {2, 10, 0, false, false}, {-1, 0, -1, false, false},
        {0, -1, -1, false, false}, {5000, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(h->getMapStateByGridXY(c.x, c.y), c.state);
        EXPECT_EQ(h->isBlock(c.x, c.y), c.block);
        EXPECT_EQ(h->isStaticBlock(c.x, c.y), c.staticBlock);
    }

    h->setMapStateByGridXY(13, 1, 1);  // a custom block sets its own cell
    EXPECT_TRUE(h->isStaticBlock(13, 1));
    // The first piece covers columns 0 to 9, so map column 13 is outside it and belongs to the
    // second.
    EXPECT_EQ(h->getMapDatas()[0]->getMapBlockState(13, 1), -1);  // only the owner took it
    h->clearMapStateByGridXY(13, 1);
    EXPECT_EQ(h->getMapStateByGridXY(13, 1), 0);
    // Negative coordinates must not spill into another cell, and the block at (2, 0) has to
    // survive both calls.
    h->setMapStateByGridXY(-1, 1, 1);
    h->clearMapStateByGridXY(2, -1);
    EXPECT_TRUE(h->isStaticBlock(2, 0));
}

}  // namespace
