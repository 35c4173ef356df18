/*
 * Runs the level generator over the project's own level sources and checks the pieces it composes,
 * then feeds it short faulty scripts. The GeneratedLevels tests read one shared set that
 * generatedSet builds on first use, so they must leave it unchanged. The LevelSources tests go
 * through the same two steps by hand: parseSource fills a Sources, and composeMap turns that into
 * pieces. A fault in either step arrives as a SourceError, whose message is searched for the
 * expected words.
 */
#include "game/level/LevelCatalog.h"
#include "tools/levelgen/Composer.h"
#include "tools/levelgen/Sheets.h"
#include "tools/levelgen/Validator.h"
#include "tests/support/Joined.h"

#include <gtest/gtest.h>

#include <set>

using namespace levels;

namespace {

// Composed once, by whichever test asks first, and kept for the rest of the run. If reading or
// composing throws, the static stays unset and the next call tries again.
const std::map<PieceKey, Piece>& generatedSet() {
    static const std::map<PieceKey, Piece> set = [] {
        std::map<PieceKey, Piece> out;
        const Sources src = readSources(CLOUDSTEP_LEVEL_SOURCES);
        for (int m = 0; m < kMapCount; ++m)
            for (Generated& g : composeMap(src, m)) out[{g.map, g.piece, g.variant}] = std::move(g.data);
        return out;
    }();
    return set;
}

}  // namespace

TEST(GeneratedLevels, EveryFilePassesTheValidator) {
    // Frame names are loaded once per map, when its first piece comes up, and reused for its other
    // pieces.
    std::map<int, MapFrames> frames;
    for (const auto& [key, piece] : generatedSet()) {
        const auto [m, i, v] = key;
        // Checked against the drawn sheets when the world art is built, else the built-in names.
        if (!frames.count(m)) frames[m] = mapFrames(CLOUDSTEP_ASSET_DIR, m);
        const auto errors = validatePiece(piece, m, i, frames[m]);
        EXPECT_TRUE(errors.empty()) << mapFileName(m, i, v) << ":\n" << joined(errors);
        // What the tool writes reads back the same.
        Piece back;
        std::vector<std::string> parseErrors;
        ASSERT_TRUE(parsePiece(toJson(piece), back, parseErrors)) << joined(parseErrors);
        // Comparing the JSON text covers every written field at once, so a value changed by
        // parsing shows as a difference.
        EXPECT_EQ(toJson(back), toJson(piece));
    }
    // Some rules need the whole set, such as a missing piece or an enemy that appears nowhere;
    // validatePiece sees one piece at a time and cannot check them.
    EXPECT_TRUE(validateSet(generatedSet()).empty()) << joined(validateSet(generatedSet()));
}

TEST(GeneratedLevels, EachMapUsesAllItsEnemiesAndItsBosses) {
    for (int m = 0; m < kMapCount; ++m) {
        std::set<int> enemyIds;
        std::vector<int> bosses;
        int pieces = 0;
        for (const auto& [key, piece] : generatedSet()) {
            const auto [map, i, v] = key;
            // Variants are left out, as they would raise the piece count above pieceCount and list
            // a boss again.
            if (map != m || v != 0) continue;
            ++pieces;
            for (const Node& n : piece.nodes) {
                if (n.type == NODE_ENEMY) {
                    enemyIds.insert(n.id);
                    EXPECT_EQ(findEnemy(n.id)->map, m) << mapFileName(m, i, v);
                }
                if (n.type == NODE_BOSS) bosses.push_back(n.id);
            }
            // The flag has to agree with the nodes both ways: no boss without the flag and no flag
            // without a boss.
            EXPECT_EQ(piece.boss, std::any_of(piece.nodes.begin(), piece.nodes.end(), [](const Node& n) { return n.type == NODE_BOSS; }));
        }
        EXPECT_EQ(pieces, pieceCount(m));
        const std::vector<int> ids = mapEnemyIds(m);
        // Equal sets mean that no enemy of the map is left unused and none from outside its list
        // appears.
        EXPECT_EQ(enemyIds, std::set<int>(ids.begin(), ids.end())) << "map " << m;
        // A vector keeps order and repeats, so each boss must come up once and in the order
        // mapBosses gives.
        EXPECT_EQ(bosses, mapBosses(m)) << "map " << m;
    }
}

TEST(GeneratedLevels, DeterministicAndVariantsDiffer) {
    const Sources src = readSources(CLOUDSTEP_LEVEL_SOURCES);
    // Map 3 is composed alone here, while generatedSet composes maps 0 to 2 before it. Equal
    // results show that a map does not depend on what was composed earlier.
    const auto again = composeMap(src, 3);
    int differing = 0;
    for (const Generated& g : again) {
        EXPECT_EQ(toJson(g.data), toJson(generatedSet().at({g.map, g.piece, g.variant})));
        if (g.variant > 0 && toJson(g.data) != toJson(generatedSet().at({g.map, g.piece, 0}))) ++differing;
    }
    // Also proves that map 3 has variants at all; without any, the loop below would check nothing.
    EXPECT_GT(differing, 0);
    for (const Generated& g : again) {
        if (g.variant > 0) {
            EXPECT_NE(toJson(g.data), toJson(generatedSet().at({g.map, g.piece, 0}))) << mapFileName(3, g.piece, g.variant);
        }
    }
}

TEST(GeneratedLevels, FirstPiecesOfMapZeroAreGentle) {
    for (int v = 0; v <= 2; ++v) {
        auto it = generatedSet().find({0, 0, v});
        // A piece need not have variants, hence find and a skip here instead of at, which would
        // throw.
        if (it == generatedSet().end()) continue;
        const Piece& p = it->second;
        int enemiesHere = 0, prizes = 0;
        for (const Node& n : p.nodes) {
            if (n.type == NODE_ENEMY) {
                ++enemiesHere;
                // The first enemy can be trodden on: no spikes, no shots.
                EXPECT_TRUE(n.id == 11000 || n.id == 11002) << n.id;
            }
            if (n.type == NODE_PRIZE_BLOCK) ++prizes;
            EXPECT_TRUE(n.type != NODE_BOSS && !isBoardType(n.type) && n.type != NODE_CRACKING_BLOCK && n.type != NODE_CRUMBLING_BLOCK);
        }
        EXPECT_EQ(enemiesHere, 1);
        EXPECT_GE(prizes, 1);
    }
    // The next pieces bring one danger each at most: at most two enemies.
    for (int i = 1; i <= 2; ++i) {
        int count = 0;
        // The comparison adds 1 for an enemy and 0 for any other node.
        for (const Node& n : generatedSet().at({0, i, 0}).nodes) count += n.type == NODE_ENEMY;
        EXPECT_LE(count, 2) << "piece " << i;
    }
}

// Lines count from 1 and the name is the one given to parseSource: in the first case "#!" is the
// third line, hence "t.txt:3". Only part of the message is compared.
TEST(LevelSources, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"section a\n..\n#!\nend\n", "t.txt:3: unknown cell '!'"},
        {"section a\n...\n##\nend\n", "t.txt:3: every line of section a must be 3 wide"},
        {"section a\n..\n", "section a is not closed"},
        {"section a\n..\nend\nsection a\n..\nend\n", "t.txt:4: section a defined twice"},
        {"section a\n..\n@ 0 0 q=1\nend\n", "override keys"},
        {"rows 12\n", "outside a map script"},
        {"map 0\nrole W 12000\n", "t.txt:2: 12000 is not an enemy of map 0"},
        {"map 7\n", "maps are 0 to 5"},
        {"map 0\npiece 0 {a|b\n", "alternatives are written"},
        {"map 0\nfly away\n", "unknown line"},
    };
    for (const Case& c : cases) {
        // A new Sources for each case, or the second "section a" would already count as defined
        // twice.
        Sources src;
        try {
            parseSource(c.text, "t.txt", src);
            // Reached only when parseSource returns, which means that the fault went unnoticed.
            ADD_FAILURE() << "no fault for:\n" << c.text;
        } catch (const SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// These texts parse, but some cannot be composed. Joined C cells make one block: 3 in a row pass,
// 2 above 3 are no rectangle, and 5x1 is a size without a block.
TEST(LevelSources, ComposingFaults) {
    const std::string good = "section s\n....\n####\n####\nend\n";
    struct Case {
        std::string text;
        const char* expected;
    };
    std::string pieces;
    // Scripts every piece of map 5 but the first with the plain section, so that a case can put
    // its own section in piece 0 without a fault about missing pieces.
    for (int i = 1; i < pieceCount(5); ++i) pieces += "piece " + std::to_string(i) + " s\n";
    const std::vector<Case> cases = {
        {good + "map 5\npiece 0 s\n", "piece 1 is not scripted"},
        {good + "map 5\npiece 0 nothing\n" + pieces, "no section \"nothing\""},
        {good + "section w\n.W..\n####\n####\nend\nmap 5\nrole F 16001\npiece 0 s\n" + pieces, nullptr},
        {good + "section w\n.J..\n####\n####\nend\nmap 5\npiece 0 w\n" + pieces, "has no enemy for role J"},
        {good + "section c\n.CCC.\n#####\nCCC..\nend\nmap 5\npiece 0 c\n" + pieces, nullptr},
        {good + "section c\n.CC..\n.CCC.\n#####\nend\nmap 5\npiece 0 c\n" + pieces, "is not a rectangle"},
        {good + "section c\n.CCCCC\n######\nend\nmap 5\npiece 0 c\n" + pieces, "no custom block of 5x1"},
        {good + "section b\n.=..\n####\nend\nmap 5\npiece 0 b\n" + pieces, "a board is 2 or 3 cells wide"},
        {good + "section z\n.Z..\n####\nend\nmap 5\npiece 0 z\n" + pieces, "a boss marker in a piece without a boss"},
        {good + "map 5\npiece 0 s\npiece 0 s\n", "piece 0 scripted twice"},
    };
    for (const Case& c : cases) {
        Sources src;
        // Kept outside the try: a fault thrown while parsing fails the test instead of passing for
        // a composing fault.
        parseSource(c.text, "t.txt", src);
        try {
            const auto out = composeMap(src, 5);
            if (c.expected) ADD_FAILURE() << "no fault for:\n" << c.text;
            else EXPECT_FALSE(out.empty());
        } catch (const SourceError& e) {
            if (!c.expected) ADD_FAILURE() << e.what();
            else EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}
