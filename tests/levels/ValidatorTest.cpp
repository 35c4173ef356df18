/*
 * Builds small pieces in code, breaks one rule at a time and looks for the matching words in what
 * the validator reports. floorPiece gives the sound base, block and enemy add nodes to it, and
 * sortNodes restores the column order that the rules demand. A change may raise further faults
 * beside the expected one, so most checks search the joined text and do not count messages. Later
 * tests cover reading and writing JSON, the hero's start place, frame sheets, the rules for a
 * whole set and a directory of files.
 */
#include "game/level/LevelCatalog.h"
#include "game/level/LevelPiece.h"
#include "tools/levelgen/Sheets.h"
#include "tools/levelgen/Validator.h"
#include "tests/support/Joined.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

using namespace levels;

namespace {

// Positions are cell centres counted from the bottom left, so 0.5, 0.5 is the lowest cell of the
// first column. The stem is completed for the map: "solid_0" on map 0 becomes "m0_solid_0.png".
Node block(double x, double y, int map = 0, const char* stem = "solid_0") {
    Node n;
    n.type = NODE_SOLID_BLOCK;
    n.frame = frameName(map, stem);
    n.x = x;
    n.y = y;
    return n;
}

// The id must be in the catalog, since its entry supplies the picture: 11000 gives "beetle_0.png".
// A test that wants an unknown id changes it afterwards.
Node enemy(int id, double x, double y) {
    Node n;
    n.type = NODE_ENEMY;
    n.id = id;
    n.frame = std::string(findEnemy(id)->pic) + "_0.png";
    n.x = x;
    n.y = y;
    return n;
}

// A flat floor two rows deep, `columns` wide, for map `map`.
Piece floorPiece(int columns, int map = 0) {
    Piece p;
    p.columns = columns;
    p.rows = 16;
    // Column c lands at indices 2c and 2c + 1, the lower block first. Tests rely on this when they
    // erase or edit nodes by index: 20 and 21 are column 10. The floor's top is at height 2, so a
    // node standing on it has y 2.5.
    for (int c = 0; c < columns; ++c) {
        p.nodes.push_back(block(c + 0.5, 0.5, map, "solid_1"));
        p.nodes.push_back(block(c + 0.5, 1.5, map));
    }
    return p;
}

// Needed after a node is added in the middle of a piece. The stable sort keeps nodes with the same
// x in the order they were added. Nodes of the last column can simply be appended.
void sortNodes(Piece& p) {
    std::stable_sort(p.nodes.begin(), p.nodes.end(), [](const Node& a, const Node& b) { return a.x < b.x; });
}

// One change to a fresh floor and the words its fault must contain.
struct PieceCase {
    const char* name;
    // The index picks the rules that apply: in these cases 0 is the piece where the hero starts,
    // 11 is a boss piece and 3 is an ordinary one.
    int map, index;
    std::function<void(Piece&)> change;
    const char* expected;  // nullptr: no fault
};

}  // namespace

TEST(LevelValidator, PieceRules) {
    const std::vector<PieceCase> cases = {
        {"sound piece", 0, 0, [](Piece& p) {
             p.nodes.push_back(enemy(11000, 10.5, 2.5));
             sortNodes(p);
         }, nullptr},
        {"too wide", 0, 3, [](Piece& p) { p.columns = 101; }, "grid_count_x must be 1 to 100"},
        {"out of order", 0, 3, [](Piece& p) { std::swap(p.nodes[0], p.nodes[10]); }, "out of column order"},
        {"outside the grid", 0, 3, [](Piece& p) { p.nodes.push_back(block(29.5, 16.5)); }, "outside the grid"},
        {"unknown type", 0, 3, [](Piece& p) { p.nodes[5].type = 15; }, "unknown node type"},
        {"enemy of another map", 0, 3, [](Piece& p) { p.nodes.push_back(enemy(12000, 29.5, 2.5)); }, "enemy of map 1's series"},
        {"unknown enemy", 0, 3, [](Piece& p) {
             p.nodes.push_back(enemy(11000, 29.5, 2.5));
             // Set after the call, because enemy looks its id up in the catalog.
             p.nodes.back().id = 11001;
         }, "unknown enemy id"},
        {"wrong enemy picture", 0, 3, [](Piece& p) {
             p.nodes.push_back(enemy(11000, 29.5, 2.5));
             // Id 11000 is drawn as a beetle, so the bee picture must be refused.
             p.nodes.back().frame = "bee_0.png";
         }, "should start with \"beetle_\""},
        {"missing frame", 0, 3, [](Piece& p) { p.nodes[4].frame = "m0_solid_9.png"; }, "\"m0_solid_9.png\" is not in the scenery sheet"},
        {"frame of another map", 0, 3, [](Piece& p) { p.nodes[4].frame = "m1_solid_0.png"; }, "is not in the scenery sheet"},
        {"walker in the air over a hole", 0, 3, [](Piece& p) {
             p.nodes.erase(p.nodes.begin() + 20, p.nodes.begin() + 22);  // column 10 open
             // Column 10 has no blocks left, so nothing lies below the walker at any height.
             p.nodes.push_back(enemy(11000, 10.5, 5.5));
             sortNodes(p);
         }, "no block to walk on"},
        {"cannon floating", 0, 3, [](Piece& p) {
             // The floor ends at height 2, well below 4.6, so nothing carries the cannon.
             p.nodes.push_back(enemy(11014, 29.5, 4.6));
         }, "must stand on a block"},
        {"pipe enemy outside its pipe", 0, 3, [](Piece& p) {
             p.nodes.push_back(enemy(11006, 29.5, 2.2));
             p.nodes.back().range1 = 2;
         }, "must sit in the top block of a pipe"},
        {"hanger without range", 0, 3, [](Piece& p) {
             p.nodes.push_back(enemy(11008, 29.5, 8.5));
             p.nodes.back().direction = 3;
         }, "a hanger needs a range"},
        {"vertical flier reaching the floor", 0, 3, [](Piece& p) {
             // With a range of 2 on both sides the path goes down from 3.5 to 1.5, which is inside
             // the floor's upper row.
             Node n = enemy(11009, 29.5, 3.5);
             n.direction = 2;
             n.range1 = 2;
             n.range2 = 2;
             p.nodes.push_back(n);
         }, "vertical path meets a block"},
        {"flier with no range ahead", 0, 3, [](Piece& p) {
             // Direction 0 is left, and no range is set that would turn the flier round.
             Node n = enemy(11012, 29.5, 6.5);
             n.direction = 0;
             p.nodes.push_back(n);
         }, "flies off without a left range"},
        {"unknown prop", 0, 3, [](Piece& p) {
             Node n;
             n.type = NODE_PROP;
             n.id = 30007;
             n.frame = "taozi.png";
             n.x = 29.5;
             n.y = 3.5;
             p.nodes.push_back(n);
         }, "unknown prop id"},
        {"prop with another picture", 0, 3, [](Piece& p) {
             Node n;
             n.type = NODE_PROP;
             // The id is known but belongs to "laojundan.png", so the picture and the id disagree.
             n.id = 30001;
             n.frame = "taozi.png";
             n.x = 29.5;
             n.y = 3.5;
             p.nodes.push_back(n);
         }, "shows \"laojundan.png\""},
        {"custom block of no size", 0, 3, [](Piece& p) {
             Node n;
             n.type = NODE_CUSTOM_BLOCK;
             n.frame = frameName(0, "custom_2x1");
             n.x = 29.5;
             n.y = 5.5;
             // The size comes from the two ranges and not from the frame name: 5x1 is refused
             // although the 2x1 picture exists.
             n.range1 = 5;
             n.range2 = 1;
             p.nodes.push_back(n);
         }, "no custom block picture of that size"},
        {"cracking block named by another frame", 0, 3, [](Piece& p) {
             p.nodes[7].type = NODE_CRACKING_BLOCK;
             // A cracking block has several frames, and the node may name only the first of them.
             p.nodes[7].frame = frameName(0, "crack_3");
         }, "names its first frame"},
        {"moving board into a wall", 0, 3, [](Piece& p) {
             Node b;
             b.type = NODE_BOARD;
             b.frame = frameName(0, "board_5_2");
             b.x = 20;
             b.y = 4.72;
             b.moving = 1;
             b.direction = 1;
             b.range1 = 2;
             // From 20 a range of 4 reaches 24, past the block that fills column 23 in the same
             // row.
             b.range2 = 4;
             p.nodes.push_back(block(23.5, 4.5, 0, "solid_2"));
             p.nodes.push_back(b);
             sortNodes(p);
         }, "board path runs into a block"},
        {"moving board without direction", 0, 3, [](Piece& p) {
             Node b;
             b.type = NODE_BOARD;
             b.frame = frameName(0, "board_5_2");
             b.x = 29;
             b.y = 6.72;
             b.moving = 1;
             p.nodes.push_back(b);
         }, "a moving board needs a direction"},
        {"hole wider than a jump", 0, 3, [](Piece& p) {
             // Twelve nodes are six columns of two blocks, one column more than the hero can jump.
             p.nodes.erase(p.nodes.begin() + 20, p.nodes.begin() + 32);  // columns 10-15
         }, "a hole wider than 5 columns"},
        {"same hole is swum across under water", 2, 3, [](Piece& p) {
             // Leaves the same six columns open, but on map 2 the hero swims, so the width does
             // not matter.
             p.nodes.erase(p.nodes.begin() + 20, p.nodes.begin() + 32);
         }, nullptr},
        {"no floor at the end", 0, 3, [](Piece& p) { p.nodes.resize(p.nodes.size() - 2); }, "nothing to stand on in the last column"},
        {"no floor under the start", 0, 0, [](Piece& p) {
             // Six nodes are columns 0 to 2, which takes the floor away where the hero would
             // appear.
             p.nodes.erase(p.nodes.begin(), p.nodes.begin() + 6);
         }, "no floor under the start"},
        {"no room at the start", 0, 0, [](Piece& p) {
             // Goes in after the two blocks of column 0, so the column order holds without a sort.
             // A block in row 3 leaves only row 2 free above the floor, too little for the hero.
             p.nodes.insert(p.nodes.begin() + 2, block(0.5, 3.5, 0, "solid_2"));
         }, "no room for the hero at the start"},
        {"boss outside a boss piece", 0, 3, [](Piece& p) {
             Node n;
             n.type = NODE_BOSS;
             // Id 20001 is a proper boss of map 0; the fault is only that the piece is not marked
             // as a boss piece.
             n.id = 20001;
             n.direction = 0;
             n.x = 25.5;
             n.y = 2.5;
             p.nodes.push_back(n);
             sortNodes(p);
         }, "a boss outside a boss piece"},
        {"boss piece without boss", 0, 11, [](Piece& p) { p.boss = true; }, "exactly one boss, not 0"},
        {"boss of another map", 0, 11, [](Piece& p) {
             p.boss = true;
             Node n;
             n.type = NODE_BOSS;
             // The bosses of map 0 are 20001 and 20002, so this one belongs elsewhere.
             n.id = 20003;
             n.direction = 0;
             n.x = 25.5;
             n.y = 2.5;
             p.nodes.push_back(n);
             sortNodes(p);
         }, "not a boss of map 0"},
        {"boss that never walks", 0, 11, [](Piece& p) {
             p.boss = true;
             Node n;
             n.type = NODE_BOSS;
             n.id = 20001;
             // No direction is set, and that is what makes this boss stand still.
             n.x = 25.5;
             n.y = 2.5;
             p.nodes.push_back(n);
             sortNodes(p);
         }, "never walks"},
        {"boss floor too narrow", 0, 11, [](Piece& p) {
             p.boss = true;
             // Blocks in row 2 of columns 18 and 29 wall the boss in, leaving columns 19 to 28,
             // which are 10.
             for (int c : {18, 29}) p.nodes.push_back(block(c + 0.5, 2.5, 0, "solid_3"));
             Node n;
             n.type = NODE_BOSS;
             n.id = 20001;
             n.direction = 0;
             n.x = 25.5;
             n.y = 2.5;
             p.nodes.push_back(n);
             sortNodes(p);
         }, "the boss floor is only 10 columns wide"},
    };
    const MapFrames frames0 = mapFrames("", 0), frames2 = mapFrames("", 2);
    for (const PieceCase& c : cases) {
        // Each case starts from a new floor, so no change carries over into the next one.
        Piece p = floorPiece(c.map == 2 ? 30 : 30, c.map);
        c.change(p);
        const auto errors = validatePiece(p, c.map, c.index, c.map == 2 ? frames2 : frames0);
        // A case without expected words must give no fault at all, which guards against rules that
        // refuse sound pieces.
        if (!c.expected) {
            EXPECT_TRUE(errors.empty()) << c.name << ":\n" << joined(errors);
            continue;
        }
        EXPECT_NE(joined(errors).find(c.expected), std::string::npos) << c.name << ", got:\n" << joined(errors);
    }
}

// parsePiece is stricter than QZMapReader: a wrong type, a missing piece key or an unknown node
// key such as "k" is a fault here, while the reader skips it or falls back to a default. Node keys
// may be left out, as the first case shows by giving only four.
TEST(LevelValidator, FileFormat) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[{"a":1,"c":1,"d":0.5,"e":0.5}]}]})", nullptr},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[]},]})", "not strict JSON"},
        {R"([1,2])", "the root is not an object"},
        {R"({"grid_count_x":2,"grid_count_y":3,"layers":[{"nodes":[]}]})", "\"isbossmap\" must be an integer"},
        {R"({"grid_count_x":2.5,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[]}]})", "\"grid_count_x\" must be an integer"},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":2,"layers":[{"nodes":[]}]})", "must be 0 or 1"},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[]})", "\"layers\" must be an array"},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"node":[]}]})", "no \"nodes\" array"},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[{"d":"1"}]}]})", "\"d\" must be a number"},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[{"c":1.5}]}]})", "\"c\" must be an integer"},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[{"k":1}]}]})", "unknown key \"k\""},
        {R"({"grid_count_x":2,"grid_count_y":3,"isbossmap":0,"layers":[{"nodes":[7]}]})", "not an object"},
    };
    for (const Case& c : cases) {
        Piece p;
        std::vector<std::string> errors;
        // Faults are reported twice over, by the false result and by text added to errors, and
        // both are checked.
        const bool ok = parsePiece(c.text, p, errors);
        if (!c.expected) {
            EXPECT_TRUE(ok) << c.text << "\n" << joined(errors);
            continue;
        }
        EXPECT_FALSE(ok) << c.text;
        EXPECT_NE(joined(errors).find(c.expected), std::string::npos) << c.text << ", got:\n" << joined(errors);
    }
}

TEST(LevelValidator, JsonRoundTripKeepsEveryField) {
    Piece p = floorPiece(3);
    p.boss = true;
    Node n = enemy(11008, 2.5, 7.25);
    n.moving = 1;
    n.direction = 3;
    n.range1 = 1;
    n.range2 = 4;
    n.z = -2;
    // Quotes and a backslash have to be escaped on writing and restored on reading, or the text
    // would not parse or the name would change.
    n.frame = "a \"quoted\" \\ name";
    p.nodes.push_back(n);
    Piece back;
    std::vector<std::string> errors;
    ASSERT_TRUE(parsePiece(toJson(p), back, errors)) << joined(errors);
    EXPECT_EQ(toJson(back), toJson(p));
    // Nodes keep their order, so the last one read is the enemy added above. Its fields are also
    // checked one by one, since the text comparison alone sees only what toJson writes.
    const Node& m = back.nodes.back();
    EXPECT_EQ(m.frame, n.frame);
    EXPECT_DOUBLE_EQ(m.y, 7.25);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(m.z, -2);
    EXPECT_TRUE(back.boss);
}

// A damaged or hand-made file may hold numbers no piece has; saved again (as
// the editor does), they come back as they were, not wrapped or rounded away.
TEST(LevelValidator, HugeNumbersSurviveTheRoundTrip) {
    Piece p = floorPiece(3);
    // Far beyond any 64-bit integer, so writing the number by way of an integer could not keep it.
    Node n = enemy(11000, 1.5, 1.888888888888888e79);
    n.range1 = -3e300;
    n.range2 = 123456789012345.67;  // just under where the full form starts
    p.nodes.push_back(n);
    const std::string json = toJson(p);
    Piece back;
    std::vector<std::string> errors;
    ASSERT_TRUE(parsePiece(json, back, errors)) << joined(errors) << json;
    // Text read and written again must be the same to the last digit.
    EXPECT_EQ(toJson(back), json);
    EXPECT_DOUBLE_EQ(back.nodes.back().y, 1.888888888888888e79);
    EXPECT_DOUBLE_EQ(back.nodes.back().range1, -3e300);
    EXPECT_DOUBLE_EQ(back.nodes.back().range2, 123456789012345.67);

    // The rules walk such a piece's paths to the grid's edge and no further.
    Piece far = floorPiece(12);
    Node board;
    board.type = NODE_BOARD;
    board.frame = frameName(0, "board_5_2");
    board.x = 5;
    board.y = 3.5;
    board.moving = 1;
    board.direction = 1;
    // Followed cell by cell, a path this long would take ages, so the validator has to stop at the
    // edge of the 12 columns.
    board.range2 = 3.3e13;
    far.nodes.push_back(board);
    Node flier = enemy(11009, 8.5, 3.5);
    flier.direction = 2;
    // The same for a vertical path, this time with one huge range and one hugely negative one.
    flier.range1 = 1e12;
    flier.range2 = -4e18;
    far.nodes.push_back(flier);
    const std::string faults = joined(validatePiece(far, 0, 0, mapFrames("", 0)));
    // Stopping early must not hide the fault: the board still counts as leaving the piece.
    EXPECT_NE(faults.find("board path leaves the piece"), std::string::npos) << faults;
}

TEST(LevelValidator, StartPlaceFollowsTheGame) {
    Piece p = floorPiece(4);
    p.nodes.push_back(block(0.5, 9.5, 0, "solid_2"));  // a shelf over the start
    sortNodes(p);
    // Start from -1, which is no valid column or row, so an output that was never written would
    // show.
    int c = -1, r = -1;
    ASSERT_TRUE(startPlace(p, false, 2, c, r));
    EXPECT_EQ(c, 0);
    // The floor fills rows 0 and 1, so the first row to stand in is 2.
    EXPECT_EQ(r, 2);  // on land the lowest standing row wins
    ASSERT_TRUE(startPlace(p, true, 2, c, r));
    // The shelf fills row 9 of the first column, so its top is row 10.
    EXPECT_EQ(r, 10);  // under water the highest: on top of the shelf
    // The same piece is faulty as the start of map 2 and sound as the start of map 0, checked
    // last. Its frames are those of map 0, which map 2 refuses as well, so the text is searched
    // for the one fault.
    EXPECT_NE(joined(validatePiece(p, 2, 0, mapFrames("", 2))).find("start on a block above the floor"), std::string::npos)
        << "a shelf in column 0 of the water map's first piece puts the hero on it";
    EXPECT_TRUE(validatePiece(p, 0, 0, mapFrames("", 0)).empty());
}

TEST(LevelValidator, SheetsWithPages) {
    auto names = readSheetFrames(CLOUDSTEP_TEST_DATA, "sheet.plist");
    ASSERT_TRUE(names.has_value());
    // The whole set is compared, so a frame left out or a stray extra name fails.
    EXPECT_EQ(*names, (std::set<std::string>{"m0_solid_0.png", "turntable.png", "m0_prize.png"}));
    // An absent sheet gives no value, which a caller can tell from a sheet without frames.
    EXPECT_FALSE(readSheetFrames(CLOUDSTEP_TEST_DATA, "none.plist").has_value());

    MapFrames frames = mapFrames("", 0);
    frames.res = *names;
    Piece p = floorPiece(3);
    // The sheet has "solid_0" but not the "solid_1" that floorPiece puts in the bottom row, so all
    // nodes are renamed first.
    for (Node& n : p.nodes) n.frame = frameName(0, "solid_0");
    p.nodes[2].type = NODE_PRIZE_BLOCK;
    p.nodes[2].frame = frameName(0, "prize");
    EXPECT_TRUE(validatePiece(p, 0, 1, frames).empty()) << joined(validatePiece(p, 0, 1, frames));
    p.nodes[4].frame = frameName(0, "solid_1");
    // Exactly one fault: only node 4 now names a frame that the sheet does not have.
    EXPECT_EQ(validatePiece(p, 0, 1, frames).size(), 1u);
}

TEST(LevelValidator, SetRules) {
    // A set that satisfies map 0 and nothing else yet.
    std::map<PieceKey, Piece> set;
    // Pieces 0 to 7 get variants 0 to 2 and the later ones only variant 0, which gives the eight
    // pieces with variants that the set rules ask for.
    for (int i = 0; i < pieceCount(0); ++i)
        for (int v = 0; v <= (i < 8 ? 2 : 0); ++v) set[{0, i, v}] = floorPiece(30);
    Piece& first = set[{0, 0, 0}];
    int c = 3;
    // Puts every enemy of map 0 into this one piece, one per column from column 3 on. They come
    // after the floor's last column, an order validatePiece would refuse, but validateSet is
    // concerned with the set and not with each piece's layout.
    for (int id : mapEnemyIds(0)) first.nodes.push_back(enemy(id, (c++) + 0.5, 2.5));
    auto boss = [](int id) {
        Piece p = floorPiece(30);
        p.boss = true;
        Node n;
        n.type = NODE_BOSS;
        n.id = id;
        n.x = 25.5;
        n.y = 2.5;
        p.nodes.push_back(n);
        return p;
    };
    set[{0, 11, 0}] = boss(20001);
    // Piece 22 is the last of the 23 and holds the end boss.
    set[{0, 22, 0}] = boss(20002);
    // The other maps are still empty and raise faults of their own, so only messages that begin
    // with map 0's name are kept. Calling rfind with position 0 tests just the start of the text.
    auto map0 = [](const std::vector<std::string>& errors) {
        std::vector<std::string> out;
        for (const auto& e : errors)
            if (e.rfind("map 0", 0) == 0 || e.rfind("map_0", 0) == 0) out.push_back(e);
        return out;
    };
    EXPECT_TRUE(map0(validateSet(set)).empty()) << joined(map0(validateSet(set)));

    // Every break below is made on a new copy of the sound set, so that faults do not pile up.
    auto broken = set;
    broken.erase({0, 5, 0});
    EXPECT_NE(joined(validateSet(broken)).find("map_0_5_0.qzmap is missing"), std::string::npos);
    broken = set;
    // Both bosses are still there, only in the wrong order, so the fault lists 20002 before 20001.
    std::swap(broken[{0, 11, 0}], broken[{0, 22, 0}]);
    EXPECT_NE(joined(validateSet(broken)).find("boss pieces hold 20002 20001"), std::string::npos);
    broken = set;
    broken[{0, 22, 0}] = floorPiece(30);
    EXPECT_NE(joined(validateSet(broken)).find("the last piece must hold the end boss"), std::string::npos);
    broken = set;
    // The last node is the last enemy added above, and no other piece holds that enemy.
    broken[{0, 0, 0}].nodes.pop_back();
    EXPECT_NE(joined(validateSet(broken)).find("enemy 11015 appears in no piece"), std::string::npos);
    broken = set;
    // Without variant 2, piece 7 no longer counts although variant 1 is still there, so 7 remain
    // of the 8.
    broken.erase({0, 7, 2});
    EXPECT_NE(joined(validateSet(broken)).find("only 7 pieces have variants"), std::string::npos);
    broken = set;
    // Pieces are numbered from 0, so 23 is one past the last. The next line adds a variant past 2,
    // and both faults have to show up in one run.
    broken[{0, 23, 0}] = floorPiece(30);
    broken[{0, 1, 3}] = floorPiece(30);
    EXPECT_NE(joined(validateSet(broken)).find("has only 23 pieces"), std::string::npos);
    EXPECT_NE(joined(validateSet(broken)).find("variants are 0 to 2"), std::string::npos);
    broken = set;
    // A variant of a boss piece must hold the same boss, and a bare floor holds none.
    broken[{0, 11, 1}] = floorPiece(30);
    EXPECT_NE(joined(validateSet(broken)).find("map_0_11_1.qzmap has another boss"), std::string::npos);
}

TEST(LevelValidator, DirectoryReportsFilesByName) {
    // The process id in the name keeps test runs side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("levels_dir_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // directory is read.
    std::ofstream(dir / "map_0_0_0.qzmap") << toJson(floorPiece(30));
    std::ofstream(dir / "map_0_1_0.qzmap") << "{";
    std::ofstream(dir / "notes.txt") << "x";
    const DirectoryReport r = validateDirectory(dir.string(), "");
    // The report holds all that the checks need, so the directory can go before them.
    std::filesystem::remove_all(dir);
    // Only the two files with level names count; notes.txt is reported but not counted.
    EXPECT_EQ(r.files, 2);
    const std::string all = joined(r.errors);
    EXPECT_NE(all.find("map_0_1_0.qzmap: not strict JSON"), std::string::npos) << all;
    EXPECT_NE(all.find("notes.txt: not a level file name"), std::string::npos) << all;
    // Searches for the name with its colon, as a fault of that file would be written. The list
    // itself is not empty, since the other two files have faults.
    EXPECT_EQ(all.find("map_0_0_0.qzmap:"), std::string::npos) << all;
    // A directory that does not exist must give a fault and not pass as one without files.
    EXPECT_FALSE(validateDirectory((dir / "gone").string(), "").errors.empty());
}
