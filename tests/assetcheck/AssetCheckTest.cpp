/*
 * Tests the asset checker at three depths: run() over whole fixture trees with its text and exit
 * code, the separate name collectors, and check() on a list made by hand. The collectors append
 * Requirement entries to a NameList, and check() turns such a list into a Report whose entries are
 * read back in the order the names were added. Each test builds its own lists, so no state passes
 * between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetcheck/AssetCheck.h"

using namespace assetcheck;

namespace {

const std::string kData = CLOUDSTEP_TEST_DATA;
const std::string kHeroFile = "animations/hero_x/hero_x.ExportJson";

// The fixture's code and levels, plus the movements its hero armature must have.
int runFixture(const std::string& tree, std::string& output) {
    // The movements are added by hand because the tables are switched off below. "fixture hero" is
    // the origin that comes back in the report for a movement that is absent.
    NameList extra;
    extra.addArmature(kHeroFile, {"walk", "jump"}, "fixture hero");
    Sources which;
    // With the tables on, the run would also demand the real game's names, such as the armatures
    // hero_0 to hero_4, and the missing counts would follow the game's data.
    which.tables = false;
    which.animations = false;
    std::ostringstream out;
    const int code = run(kData + "/" + tree, kData + "/src", which, false, out, extra);
    output = out.str();
    return code;
}

// getline drops the line ends, and a final newline adds no empty entry: "a\nb\n" gives two lines
// and an empty text gives none. The size checks below count on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The first entry matching both kind and name wins, and its base is not compared. The pointer
// leads into the list's items, so use it before the list changes or goes away.
const Requirement* findName(const NameList& names, Kind kind, const std::string& name) {
    for (const Requirement& r : names.items())
        if (r.kind == kind && r.name == name) return &r;
    return nullptr;
}

// Drops kind, order and repeats, so a comparison of two sets is about the names alone.
std::set<std::string> nameSet(const NameList& names) {
    std::set<std::string> out;
    for (const Requirement& r : names.items()) out.insert(r.name);
    return out;
}

}  // namespace

// With nothing missing the output is the summary line alone. The text is compared from its first
// space on, which leaves the leading count out, so the fixture can grow without breaking this
// test.
TEST(AssetCheck, CompleteFixturePasses) {
    std::string output;
    EXPECT_EQ(runFixture("complete", output), 0) << output;
    const std::vector<std::string> out = lines(output);
    ASSERT_EQ(out.size(), 1u) << output;
    // Code, level nodes with their sheets, particles, armature images and bones all counted.
    EXPECT_EQ(out[0].substr(out[0].find(' ')), " names checked, 0 missing");
}

TEST(AssetCheck, BrokenFixtureNamesEachMissingAssetWithItsOrigin) {
    std::string output;
    EXPECT_EQ(runFixture("broken", output), 1);
    const std::vector<std::string> out = lines(output);
    ASSERT_EQ(out.size(), 4u) << output;
    // The last line is the summary and stays out of the sort. Sorting makes the indices below
    // independent of report order: "file" comes before "frame", and "frame" before "movement".
    std::vector<std::string> missing(out.begin(), out.end() - 1);
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing[0], "missing file \"imgs/bg.png\": src/ui/SceneArt.h:14");
    // Five frames are numbered 0 to 4, so the picture reported is the last of the animation.
    EXPECT_EQ(missing[1],
              "missing frame \"hedgehog_4.png\" in res/map_monster_0.plist: maps/map_0_0_0.qzmap node 2 (enemy) id "
              "11004: move animation, 5 frames");
    EXPECT_EQ(missing[2], "missing movement \"jump\" in " + kHeroFile + ": fixture hero");
    EXPECT_EQ(out.back().substr(out.back().find(' ')), " names checked, 3 missing");
}

TEST(AssetCheck, SourceScanTakesWholeNamesOutsideComments) {
    struct Case {
        const char* code;
        std::vector<std::string> names;
    };
    // Pieces that code completes at run time ("%s_head.png", "_0.png") are no whole names and must
    // be skipped. The digit separator in 1'000 and the quote in '"' must not open a literal, or
    // the real name after them would be lost. An escaped quote keeps its literal going, so the
    // last case yields nothing.
    const std::vector<Case> cases = {
        {"f(\"imgs/a.png\", \"btn.png\");", {"imgs/a.png", "btn.png"}},
        {"// \"imgs/comment.png\"\n/* \"imgs/block.png\" */ g(\"sounds/s.wav\");", {"sounds/s.wav"}},
        {"f(\"%s_head.png\", \"_0.png\", \".png\", \"<name>_0.png\", \"a b.png\");", {}},
        {"int n = 1'000; char q = '\"'; f(\"res/x.plist\");", {"res/x.plist"}},
        {"auto s = R\"(animations/a/a.ExportJson)\"; f(\"maps/m.qzmap\", \"x.txt\", \"gray.vsh\");",
         {"animations/a/a.ExportJson", "maps/m.qzmap", "gray.vsh"}},
        {"f(\"not\\\"closed.png\");", {}},
    };
    for (const Case& c : cases) {
        NameList names;
        scanSourceText(c.code, "f.cpp", names);
        EXPECT_EQ(nameSet(names), std::set<std::string>(c.names.begin(), c.names.end())) << c.code;
    }
    NameList names;
    scanSourceText("a();\nb(\"btn.png\");\nc(\"imgs/a.png\");\nd(\"btn.png\");", "ui/f.cpp", names);
    const Requirement* frame = findName(names, Kind::FrameOrFile, "btn.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->origins, (std::vector<std::string>{"ui/f.cpp:2", "ui/f.cpp:4"}));
    EXPECT_NE(findName(names, Kind::File, "imgs/a.png"), nullptr);
}

TEST(AssetCheck, GameTablesNameEveryArmatureMovementAndShellFrame) {
    NameList names;
    addGameTables(names, {});
    // Compares the base too, because many armatures share movement names and findName would accept
    // "jump" from any of them. "hero_2" becomes "animations/hero_2/hero_2.ExportJson".
    auto movement = [&](const std::string& armature, const std::string& m) {
        for (const Requirement& r : names.items())
            if (r.kind == Kind::Movement && r.name == m && r.base == "animations/" + armature + "/" + armature + ".ExportJson")
                return true;
        return false;
    };
    for (int skin = 0; skin < 5; ++skin)
        for (const char* m : {"normal", "swim_small", "attack_small", "hurted", "death_small"})
            EXPECT_TRUE(movement("hero_" + std::to_string(skin), m)) << skin << " " << m;
    EXPECT_TRUE(movement("boss_0_0", "jump"));   // the black bear jumps
    EXPECT_TRUE(movement("boss_0_0", "backoff"));
    EXPECT_FALSE(movement("boss_2_0", "jump"));  // the turtle walks
    EXPECT_TRUE(movement("hero_2", "backoff"));  // also the end boss of map 0
    EXPECT_NE(findName(names, Kind::Frame, "hero_1_head.png"), nullptr);
    // Frame 3 is asked for and frame 4 is not, which pins the end of the numbering at the last
    // index rather than at the count.
    EXPECT_NE(findName(names, Kind::Frame, "wukongbullet_3.png"), nullptr);
    EXPECT_EQ(findName(names, Kind::Frame, "wukongbullet_4.png"), nullptr);
    EXPECT_NE(findName(names, Kind::Frame, "raybullet_0.png"), nullptr);  // a still picture still has frame 0
    EXPECT_NE(findName(names, Kind::File, "particles/inkbullet_piece.plist"), nullptr);
    EXPECT_NE(findName(names, Kind::File, "maps/map_5_0_0.qzmap"), nullptr);
    // Unplaced enemies fall back to the name column, with the table's counts.
    const Requirement* snail = findName(names, Kind::SheetFrame, "whitesnail_defense_5.png");
    ASSERT_NE(snail, nullptr);
    EXPECT_EQ(snail->sheets, std::vector<std::string>{"res/map_monster_0.plist"});
    EXPECT_NE(findName(names, Kind::SheetFrame, "octopus_attack_7.png"), nullptr);

    // An enemy that a level places takes its picture from there instead.
    NameList placed;
    // The second argument has the form of the id set that addLevelNames fills, so a caller who
    // wants placed enemies left out has to read the levels first.
    addGameTables(placed, {11002});
    EXPECT_EQ(findName(placed, Kind::SheetFrame, "whitesnail_0.png"), nullptr);
}

TEST(AssetCheck, LevelNodesNeedTheFramesOfTheirSheetFamily) {
    NameList names;
    std::set<int> placed;
    // Fills both outputs: the names the level needs, and the ids of the enemies it places.
    addLevelNames(kData + "/complete", names, placed);
    EXPECT_EQ(placed, std::set<int>{11004});
    const Requirement* block = findName(names, Kind::SheetFrame, "m0_solid.png");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->sheets, std::vector<std::string>{"res/map_res_0.plist"});
    EXPECT_NE(findName(names, Kind::File, "particles/m0_break_p.plist"), nullptr);
    EXPECT_NE(findName(names, Kind::Level, "maps/map_0_0_0.qzmap"), nullptr);

    // A frame present only in another sheet, a missing sheet and a refused level file.
    NameList wrong;
    // The order of these five calls matters, since the entries are checked by index below.
    wrong.addSheetFrame("btn_ok.png", {"res/map_res_0.plist"}, "test");
    wrong.addSheetFrame("m0_solid.png", {"res/map_res_9.plist"}, "test");
    wrong.addLevel("maps/map_0_0_0.qzmap", "test");
    // The complete tree has this file, so the note must come from reading it as a level and not
    // from its absence.
    wrong.addLevel("res/ui.plist", "test");
    // The path does lead to an existing picture, yet it must count as not found because the name
    // climbs out of the tree.
    wrong.addFile("../complete/imgs/bg.png", "test");
    const Report report = check(kData + "/complete", wrong);
    ASSERT_EQ(report.entries.size(), 5u);
    EXPECT_EQ(report.entries[0].note, "only in another sheet");
    EXPECT_EQ(report.entries[1].note, "no such sheet");
    // The one good entry shows that its bad neighbours do not spoil it.
    EXPECT_TRUE(report.entries[2].found);
    EXPECT_EQ(report.entries[3].note, "the map reader refuses it");
    EXPECT_FALSE(report.entries[4].found);
    EXPECT_EQ(report.entries[4].note, "not a name inside the asset tree");
}
