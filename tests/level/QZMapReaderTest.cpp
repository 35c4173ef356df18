/*
 * Turns level text into MapData pieces and checks each field, its default and its limits. Most
 * tests go through parse(), which hands a string straight to the reader, or withNodes(), which
 * wraps node objects in a 10 x 10 piece, and only() then picks out the single node. The file path
 * is covered through a temporary asset root. Broken JSON gives no piece at all, whereas
 * well-formed JSON with unusable members still gives one, with defaults in their place.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "game/level/QZMapReader.h"
#include "tests/support/TempDir.h"

namespace {

class QZMapReaderTest : public ::testing::Test {
protected:
    // Objects left to the autorelease pool by a test are let go here, so they do not pile up
    // across tests.
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
    static engine::RefPtr<MapData> parse(const std::string& text) {
        // The length is passed along with the pointer, so bytes after an embedded zero reach the
        // parser too.
        return QZMapReader::getInstance()->readMapDataFromString(text.data(), text.size());
    }
    // A piece 10 x 10 with the given node objects.
    static engine::RefPtr<MapData> withNodes(const std::string& nodes) {
        return parse(R"({"grid_count_x":10,"grid_count_y":10,"layers":[{"nodes":[)" + nodes + "]}]}");
    }
    static MapNodeData* only(const engine::RefPtr<MapData>& piece) {
        // Null for a missing piece or any node count but one, so callers assert on the result
        // before using it. The node belongs to the piece.
        return piece && piece->nodes.size() == 1 ? piece->nodes.front().get() : nullptr;
    }
};

TEST_F(QZMapReaderTest, FileNameFormat) {
    EXPECT_EQ(QZMapReader::mapFileName(0, 0, 0), "maps/map_0_0_0.qzmap");
    EXPECT_EQ(QZMapReader::mapFileName(4, 27, 2), "maps/map_4_27_2.qzmap");
    // The longest possible name still fits its 64 bytes whole.
    EXPECT_EQ(QZMapReader::mapFileName(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1),
              "maps/map_-2147483648_-2147483648_-2147483648.qzmap");
}

TEST_F(QZMapReaderTest, ReadsAPieceFromTheAssets) {
    TempDir assets;
    assets.write("maps/map_1_2_0.qzmap", R"({"grid_count_x":42,"grid_count_y":16,"isbossmap":1,"extra":[1,2],
        "layers":[{"nodes":[{"a":11001,"b":"bettle_1.png","c":13,"d":3.5,"e":2,"f":1,"g":1,"h":2.9,"i":-1.5,"j":7,
                             "k":"ignored"}]},
                  {"nodes":[{"c":1}]}]})");
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    const std::string oldRoot = fu->getAssetRoot();
    fu->setAssetRoot(assets.path());
    engine::RefPtr<MapData> piece = QZMapReader::getInstance()->readMapData("maps/map_1_2_0.qzmap");
    engine::RefPtr<MapData> missing = QZMapReader::getInstance()->readMapData("maps/map_1_2_1.qzmap");
    // Restored before the first ASSERT, which would leave the test early and keep the shared root
    // on a folder about to be deleted.
    fu->setAssetRoot(oldRoot);

    EXPECT_EQ(missing, nullptr);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gridCountX, 42);
    EXPECT_EQ(piece->gridCountY, 16);
    EXPECT_TRUE(piece->isBossMap);
    EXPECT_EQ(piece->nodeCount, 1);  // second layer ignored
    MapNodeData* n = only(piece);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->blockId, 11001);
    EXPECT_EQ(n->frameName, "bettle_1.png");
    EXPECT_EQ(n->type, 13);
    EXPECT_FLOAT_EQ(n->gridX, 3.5f);
    EXPECT_FLOAT_EQ(n->gridY, 2.0f);
    EXPECT_TRUE(n->isMoving);
    EXPECT_EQ(n->direction, 1);
    // Fractions are cut toward zero, not rounded: 2.9 gives 2 and -1.5 gives -1.
    EXPECT_EQ(n->range1, 2);
    EXPECT_EQ(n->range2, -1);
    EXPECT_EQ(n->zOrder, 7);
    // Puts the piece's first column at map column 0, so the lookup below can use the piece's own
    // columns.
    piece->setMapLineIndex(0);
    EXPECT_EQ(piece->getMapBlockState(3, 2), 13);  // the fractional column's cell
}

TEST_F(QZMapReaderTest, EmptyNodeObjectGivesTheDefaults) {
    engine::RefPtr<MapData> piece = withNodes("{}");
    MapNodeData* n = only(piece);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->blockId, 0);
    EXPECT_EQ(n->frameName, "");
    EXPECT_EQ(n->type, 0);
    EXPECT_EQ(n->gridX, 0.0f);
    EXPECT_EQ(n->gridY, 0.0f);
    EXPECT_FALSE(n->isMoving);
    // The one default that is not zero, empty or false.
    EXPECT_EQ(n->direction, 4);
    EXPECT_EQ(n->range1, 0);
    EXPECT_EQ(n->range2, 0);
    EXPECT_EQ(n->zOrder, 0);
    piece->setMapLineIndex(0);
    // A node of type 0 still marks its cell, with 0. A cell that no node touched holds -1.
    EXPECT_EQ(piece->getMapBlockState(0, 0), 0);  // a decoration
}

TEST_F(QZMapReaderTest, NodeMemberConversions) {
    struct Case {
        const char* node;
        bool moving;
        int range1, range2;
    } cases[] = {
        {R"({"f":0})", false, 0, 0},       {R"({"f":-3})", false, 0, 0},
        {R"({"f":1})", true, 0, 0},        {R"({"f":20000000000})", true, 0, 0},
        {R"({"h":2.9,"i":-1.5})", false, 2, -1}, {R"({"h":-0.9,"i":7})", false, 0, 7},
        {R"({"h":1e300,"i":-1e300})", false, 1000000, -1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        MapNodeData* n = only(withNodes(c.node));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->isMoving, c.moving);
        EXPECT_EQ(n->range1, c.range1);
        EXPECT_EQ(n->range2, c.range2);
    }
}

TEST_F(QZMapReaderTest, MembersOfTheWrongTypeKeepTheirDefaults) {
    // Whole-number members refuse strings, fractions such as 1.5 and values beyond an int such as
    // 3000000000. A bad member costs only itself: the node is still made.
    MapNodeData* n = only(withNodes(
        R"({"a":"11001","b":5,"c":1.5,"d":"3","e":null,"f":"1","g":[1],"h":"2","i":true,"j":3000000000})"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->blockId, 0);
    EXPECT_EQ(n->frameName, "");
    EXPECT_EQ(n->type, 0);
    EXPECT_EQ(n->gridX, 0.0f);
    EXPECT_EQ(n->gridY, 0.0f);
    EXPECT_FALSE(n->isMoving);
    EXPECT_EQ(n->direction, 4);
    EXPECT_EQ(n->range1, 0);
    EXPECT_EQ(n->range2, 0);
    EXPECT_EQ(n->zOrder, 0);

    engine::RefPtr<MapData> piece = parse(R"({"grid_count_x":"10","grid_count_y":2.5,"isbossmap":"1","layers":[]})");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gridCountX, 0);
    EXPECT_EQ(piece->gridCountY, 0);
    EXPECT_FALSE(piece->isBossMap);
}

TEST_F(QZMapReaderTest, ARepeatedKeyKeepsItsFirstValue) {
    // Each key comes twice with a different value, so a reader that overwrites would fail on every
    // field.
    MapNodeData* n = only(withNodes(R"({"a":11001,"b":"first.png","c":13,"d":2,"e":3.5,"f":1,"g":0,"h":4,"i":5,"j":7,)"
                                    R"("a":20001,"b":"second.png","c":17,"d":9,"e":9,"f":0,"g":1,"h":9,"i":9,"j":9})"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->blockId, 11001);
    EXPECT_EQ(n->frameName, "first.png");
    EXPECT_EQ(n->type, 13);
    EXPECT_EQ(n->gridX, 2.0f);
    EXPECT_EQ(n->gridY, 3.5f);
    EXPECT_TRUE(n->isMoving);
    EXPECT_EQ(n->direction, 0);
    EXPECT_EQ(n->range1, 4);
    EXPECT_EQ(n->range2, 5);
    EXPECT_EQ(n->zOrder, 7);

    // The first value decides even when it is of the wrong type, as a lookup does.
    n = only(withNodes(R"({"a":"x","a":11001,"c":null,"c":13})"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->blockId, 0);
    EXPECT_EQ(n->type, 0);

    // The same holds for the piece's own keys.
    engine::RefPtr<MapData> piece = parse(R"({"grid_count_x":10,"grid_count_x":20,"isbossmap":1,"isbossmap":0,)"
                                          R"("layers":[{"nodes":[{"a":1}]}],"layers":[]})");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gridCountX, 10);
    EXPECT_TRUE(piece->isBossMap);
    EXPECT_EQ(piece->nodes.size(), 1u);
}

TEST_F(QZMapReaderTest, BadFilesGiveNullOrAPieceWithoutNodes) {
    // Text, and the number of nodes of the piece read from it (-1: no piece).
    struct Case {
        // A std::string rather than a char pointer, because one case has a zero byte in the
        // middle. Its length of 10 is 7 for the object, 1 for the zero and 2 for the braces after
        // it.
        std::string text;
        int nodes;
    } cases[] = {
        {"", -1},
        {"not json", -1},
        {"[1,2,3]", -1},
        {"42", -1},
        {R"({"grid_count_x":10} trailing)", -1},
        {R"({"grid_count_x":10)", -1},
        {std::string("{\"a\":1}\0{}", 10), -1},
        {R"({"grid_count_x":10})", 0},
        {R"({"layers":5})", 0},
        {R"({"layers":[]})", 0},
        {R"({"layers":[7]})", 0},
        {R"({"layers":[{}]})", 0},
        {R"({"layers":[{"nodes":{"a":1}}]})", 0},
        {R"({"layers":[{"nodes":[]}]})", 0},
        {R"({"layers":[{"nodes":[1,"x",null,[],{"c":1},true]}]})", 1},
        {R"({"isbossmap":0,"layers":[{"nodes":[{}]}]})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::RefPtr<MapData> piece = parse(c.text);
        if (c.nodes < 0) {
            EXPECT_EQ(piece, nullptr);
        } else {
            ASSERT_NE(piece, nullptr);
            // Elements of the node list that are not objects are passed over, so the mixed list of
            // six leaves one node.
            EXPECT_EQ(piece->nodeCount, c.nodes);
            EXPECT_FALSE(piece->isBossMap);
        }
    }
    // A parser that recurses for each bracket without a limit would run out of stack here.
    std::string deep(100000, '[');
    EXPECT_EQ(parse(deep), nullptr);  // no stack overflow
    EXPECT_EQ(QZMapReader::getInstance()->readMapData(nullptr), nullptr);
    EXPECT_EQ(QZMapReader::getInstance()->readMapData("maps/none.qzmap"), nullptr);
}

TEST_F(QZMapReaderTest, SizesAndPositionsOutsideTheGridStayInBounds) {
    // The piece's width is held to 100 and its height to 0 or more. Nodes outside the grid are
    // still kept in the node list, so all three are counted.
    engine::RefPtr<MapData> piece = parse(R"({"grid_count_x":5000,"grid_count_y":-4,
        "layers":[{"nodes":[{"c":1,"d":250,"e":3},{"c":2,"d":1e300,"e":-1e300},{"c":3,"d":99.5,"e":29.5}]}]})");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gridCountX, 100);
    EXPECT_EQ(piece->gridCountY, 0);
    EXPECT_EQ(piece->nodeCount, 3);
    EXPECT_FLOAT_EQ(piece->nodes[1]->gridX, 1e6f);
    // The table holds 30 rows for each column, so cell (99, 29) is entry 99 * 30 + 29 = 2999. It
    // is filled even though the piece's own height is 0, so the table's size is the limit, not
    // gridCountY.
    EXPECT_EQ(piece->blockStates[99 * 30 + 29], 3);
    int filled = 0;
    for (int32_t s : piece->blockStates) filled += s != -1;
    EXPECT_EQ(filled, 1);  // only the node inside the grid has an entry
}

}  // namespace
