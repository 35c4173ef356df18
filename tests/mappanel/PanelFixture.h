/*
 * Builds a playable level from text drawings and runs it without a window. The constructor gives
 * the shared singletons a temporary asset folder and writes the hero armatures. startMap() then
 * writes the pieces and the frame sheet, starts the harness and fetches the panel and hero, which
 * the other helpers rely on. Tests place the hero with standAt() or fallingAt(), advance time with
 * step() or stepFrames(), and read the outcome from the panel and hero.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/GameTeardown.h"
#include "game/world/MapBlock.h"
#include "game/world/MapPanel.h"
#include "tests/support/FrameSheet.h"
#include "tests/support/HeroArmature.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldHarness.h"

// One level piece drawn as text, top row first; each character fills its cell.
// '#' solid block (type 1),
// 'B' breakable (2), 'C' crumbling (4), '?' prize block (10); other characters
// are empty. Extra nodes are JSON objects in the level format.
struct PieceSpec {
    // The last string is grid row 0, and a shorter drawing leaves the rows above it empty.
    std::vector<std::string> rows = {};
    std::vector<std::string> nodes = {};
    bool boss = false;
    // A minimum: a drawing with more rows than this makes the piece taller.
    int gridCountY = 16;
};

// A node of the level format.
inline std::string levelNode(int type, float x, float y, const std::string& frame = "", int id = 0,
                             const std::string& extra = "") {
    // An empty frame and an id of 0 are left out, so the reader's defaults apply. extra holds bare
    // members without a leading comma, and it comes last, so it can add keys but not override the
    // ones before it: the reader keeps a key's first value.
    std::string n = "{\"c\":" + std::to_string(type) + ",\"d\":" + std::to_string(x) + ",\"e\":" + std::to_string(y);
    if (!frame.empty()) n += ",\"b\":\"" + frame + "\"";
    if (id) n += ",\"a\":" + std::to_string(id);
    if (!extra.empty()) n += "," + extra;
    return n + "}";
}

// A map of fixture pieces in a fresh asset folder, played through the
// headless harness: the real map streamer, map panel and hero.
class PanelTest : public ::testing::Test {
public:
    using Frame = SheetFrame;

protected:
    static constexpr float kDt = WorldHarness::kFrameTime;

    PanelTest() {
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(assets.file("UserDefault.xml"));
        releaseGameSingletons();
        oldRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        // An armature for each skin from 0 to 4, so the hero can be built with any of these.
        for (int skin = 0; skin < 5; ++skin) {
            const std::string name = "hero_" + std::to_string(skin);
            assets.write("animations/" + name + "/" + name + ".ExportJson", heroArmatureJson(name));
        }
        engine::Clock::reset(10);
    }
    ~PanelTest() override {
        // The harness stops first, while the singletons its world uses still exist.
        harness.stop();
        releaseGameSingletons();
        engine::UserDefault::resetInstance();
        engine::FileUtils::getInstance()->setAssetRoot(oldRoot);
    }

    // Writes the pieces of map `map` and the sheet, then starts the harness.
    void startMap(const std::vector<PieceSpec>& pieces, int map = 0, std::vector<Frame> extraFrames = {}) {
        // Only the given pieces are written. The streamer ends the map at the first missing one,
        // so the list may be shorter than the map's piece count. A test that starts a second map
        // calls harness.stop() before this.
        for (size_t i = 0; i < pieces.size(); ++i) writePiece(pieces[i], map, static_cast<int>(i));
        std::vector<Frame> frames = {{"block.png", 50, 50},   {"brick.png", 50, 50},   {"crumb_0.png", 50, 50},
                                     {"crumb_1.png", 50, 50}, {"crumb_2.png", 50, 50}, {"crumb_3.png", 50, 50},
                                     {"prize.png", 50, 50},   {"turntable.png", 20, 20}, {"board.png", 150, 20},
                                     {"coin.png", 30, 30},    {"laojundan.png", 40, 40}, {"julingguo.png", 40, 40},
                                     {"sanweidan.png", 40, 40}, {"tiebixing.png", 40, 40}};
        frames.insert(frames.end(), extraFrames.begin(), extraFrames.end());
        writeFrameSheet(assets, "res/map_res_" + std::to_string(map), frames);
        // ASSERT needs a function returning void, so the panel and hero are handed over through
        // members.
        ASSERT_TRUE(harness.start(map));
        panel = harness.getPanel();
        hero = harness.getHero();
        ASSERT_NE(hero, nullptr);
    }

    // The hero standing with its feet 1 above y, at x.
    void standAt(float x, float feetY) {
        // The position is the hero's centre, hence half the height. With a floor top of 50 the
        // feet are at 51, the height at which a landing leaves them too.
        hero->setPosition(x, feetY + hero->getContentSize().height / 2 + 1);
        hero->dealVerCollision(COLLISION_BOTTOM);
        hero->setHorSpeed(0);
    }
    // The hero in the air at (x, y), falling at speed (negative), jumps spent.
    void fallingAt(float x, float y, float verSpeed) {
        hero->setPosition(x, y);
        // Landing first gives a known state whatever the hero did before, and the speed is set
        // last so that it is the one in force when the step begins.
        hero->dealVerCollision(COLLISION_BOTTOM);
        hero->freeFalling();
        hero->setVerSpeed(verSpeed);
    }
    void setBlood(int blood) {
        InGameData::getInstance()->blood = blood;
        InGameData::getInstance()->dataChanged();
    }
    float heroHalfW() const { return hero->getContentSize().width / 2; }
    float heroHalfH() const { return hero->getContentSize().height / 2; }
    float feet() const { return hero->getPositionY() - heroHalfH(); }
    MapBlock* blockAt(int x, int y) const {
        // Cutting off the fraction turns a block's centre into its cell: (6.5, 0.5) is found as
        // (6, 0). The result is null when no block is there, for example after a crumbling one has
        // broken.
        for (MapBlock* b : panel->getBlocks())
            if (static_cast<int>(b->getGridX()) == x && static_cast<int>(b->getGridY()) == y) return b;
        return nullptr;
    }
    void step(const PlayerInput& in = PlayerInput()) { harness.step(in); }
    void stepFrames(int n, const PlayerInput& in = PlayerInput()) { harness.stepFrames(n, in); }
    static PlayerInput pressing(MoveDir dir) {
        PlayerInput in;
        in.direction = dir;
        return in;
    }

    // An armature of the fixture's kind (60 x 110, every movement looping).
    void writeArmature(const std::string& name) {
        assets.write("animations/" + name + "/" + name + ".ExportJson", heroArmatureJson(name));
    }
    static std::vector<Frame> beetleFrames() {
        std::vector<Frame> f;
        for (int i = 0; i < 5; ++i) f.push_back({"beetle_" + std::to_string(i) + ".png", 40, 30});
        return f;
    }

    // Declared before the harness and so destroyed after it: the files outlast everything that may
    // read them.
    TempDir assets;
    WorldHarness harness;
    MapPanel* panel = nullptr;
    Hero* hero = nullptr;

private:
    void writePiece(const PieceSpec& p, int map, int index) {
        size_t width = 0;
        // The longest row sets the piece's width, empty cells included: "####.........." is 14
        // columns wide with only four blocks.
        for (const std::string& r : p.rows) width = std::max(width, r.size());
        const int height = static_cast<int>(p.rows.size());
        // Nodes in ascending column order, as the level files keep them.
        std::vector<std::pair<float, std::string>> all;
        for (int i = 0; i < height; ++i) {
            const std::string& row = p.rows[static_cast<size_t>(i)];
            for (size_t x = 0; x < row.size(); ++x) {
                int type = 0;
                const char* frame = "";
                switch (row[x]) {
                    case '#': type = 1, frame = "block.png"; break;
                    case 'B': type = 2, frame = "brick.png"; break;
                    case 'C': type = 4, frame = "crumb_0.png"; break;
                    case '?': type = 10, frame = "prize.png"; break;
                    // Continues the loop over the row, so an empty cell adds no node.
                    default: continue;
                }
                // A block filling cell (c, r) stands at (c + 0.5, r + 0.5).
                const float cx = static_cast<float>(x) + 0.5f;
                // Rows are drawn from the top but counted from the bottom. Of three rows, the
                // first (i = 0) is centred at 2.5 and the last (i = 2) at 0.5.
                all.emplace_back(cx, levelNode(type, cx, static_cast<float>(height - 1 - i) + 0.5f, frame));
            }
        }
        for (const std::string& n : p.nodes) {
            const size_t d = n.find("\"d\":");
            // Skips the four characters of the key, and stof stops at the comma or brace after the
            // number. A node without a column sorts as 0, which is also what the reader gives it.
            all.emplace_back(d == std::string::npos ? 0.0f : std::stof(n.substr(d + 4)), n);
        }
        // Stable, so nodes in the same column keep their order: drawn blocks from the top row
        // down, then the extra nodes.
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string nodes;
        for (const auto& [x, n] : all) nodes += (nodes.empty() ? "" : ",") + n;
        // Only variant 0 is written, and the handler falls back to it when it picks another.
        assets.write("maps/map_" + std::to_string(map) + "_" + std::to_string(index) + "_0.qzmap",
                     "{\"grid_count_x\":" + std::to_string(width) + ",\"grid_count_y\":" +
                         std::to_string(std::max(p.gridCountY, height)) + ",\"isbossmap\":" + (p.boss ? "1" : "0") +
                         ",\"layers\":[{\"nodes\":[" + nodes + "]}]}");
    }
    std::string oldRoot;
};
