/*
 * Puts game scenes on the screen one at a time and saves each as a PNG, checking that the file was
 * written, not what it shows. Maps whose first piece is not among the assets get a generated one
 * in a temporary folder, which joins the search path before the first scene is built. The engine's
 * singletons outlive the test, so the settings made at the start are undone at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameSceneShots.h"
#include "game/shell/GameTeardown.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// Renders the play screen of every map and the three in-game panels at
// 1024 x 768 into CLOUDSTEP_SHOT_DIR (default: game_shots beside the test
// binary), for a person to look at. Skips without an OpenGL ES 3 context.
namespace {

// A short stretch of a map for maps whose level files are not built yet:
// ground, a ledge, a prize block, scenery and one of the map's enemies.
std::string showcasePiece(int map) {
    const std::string m = "m" + std::to_string(map) + "_";
    std::string nodes;
    auto add = [&nodes](const std::string& node) { nodes += (nodes.empty() ? "" : ",") + node; };
    // One node as a JSON object. The picture is left out when its name is empty and the id when it
    // is 0, so a ground tile has c, d, e and b but no a.
    auto node = [](int type, float x, float y, const std::string& frame, int id = 0) {
        std::string n = "{\"c\":" + std::to_string(type) + ",\"d\":" + std::to_string(x) +
                        ",\"e\":" + std::to_string(y);
        if (!frame.empty()) n += ",\"b\":\"" + frame + "\"";
        if (id) n += ",\"a\":" + std::to_string(id);
        return n + "}";
    };
    // The half offsets put a node in the middle of its cell. The ground fills rows 0 and 1, so
    // what stands on it is at 2.5. The 40 columns must match grid_count_x below.
    for (int x = 0; x < 40; ++x) {
        add(node(1, x + 0.5f, 0.5f, m + "solid_1.png"));
        add(node(1, x + 0.5f, 1.5f, m + "solid_0.png"));
        if (x == 4) add(node(0, x + 0.5f, 2.5f, m + "deco_0.png"));
        if (x >= 9 && x <= 11) add(node(1, x + 0.5f, 5.5f, m + "solid_2.png"));
        if (x == 10) add(node(10, x + 0.5f, 8.5f, m + "prize.png"));
        if (x == 15) add(node(0, x + 0.5f, 2.5f, m + "deco_1.png"));
        // The id is 11000 for map 0 and 13000 for map 2.
        if (x == 19) add(node(13, x + 0.5f, 2.5f, "", (11 + map) * 1000));
    }
    return "{\"grid_count_x\":40,\"grid_count_y\":16,\"isbossmap\":0,\"layers\":[{\"nodes\":[" + nodes + "]}]}";
}

TEST(GameShots, EveryMapAndEveryPanel) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    engine::Director* director = engine::Director::getInstance();
    const std::string outDir = shotDir("game_shots");
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    TempDir data, levels;
    // Looked up before the temporary folder joins the search path: a piece found among the assets
    // is used and gets no generated twin.
    for (int map = 0; map < GameData::kMapCount; ++map) {
        const std::string piece = "maps/map_" + std::to_string(map) + "_0_0.qzmap";
        if (!fu->isFileExist(piece)) levels.write(piece, showcasePiece(map));
    }
    fu->addSearchPath(levels.path());
    // The old instance goes first, so that values it holds do not carry over into the temporary
    // file.
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    engine::setCurrentLanguageOverride("en");
    QZTextManager::getInstance()->loadQZStringData();

    struct Shot {
        int map;
        const char* panel;
        std::string name;
    };
    std::vector<Shot> shots;
    for (int map = 0; map < GameData::kMapCount; ++map) shots.push_back({map, "", "play_" + std::to_string(map)});
    shots.push_back({0, "pause", "pause"});
    shots.push_back({1, "relive", "relive"});
    shots.push_back({0, "gameover", "gameover"});
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        engine::Scene* scene = makeGameSceneForShot(shot.map, shot.panel);
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        engine::runFrameLoop(*platform, 3);
        const std::string path = outDir + "/" + shot.name + ".png";
        EXPECT_TRUE(platform->saveScreenshot(path));
        EXPECT_TRUE(std::filesystem::exists(path));
        // The next shot may be of another map and must not start on this one's state. Clearing the
        // pool then drops the references still waiting in it.
        releasePlaySingletons();
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_EQ(makeGameSceneForShot(6, ""), nullptr);
    EXPECT_EQ(makeGameSceneForShot(0, "store"), nullptr);
    // The window goes last, after the game objects that may still hold GL resources.
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    engine::setCurrentLanguageOverride("");
    fu->clearSearchPaths();
    platform->shutdown();
}

}  // namespace
