/*
 * Renders the store's four tabs, the settings, two help pages and the prompt once per language and
 * saves each as a PNG. Saved data goes to a temporary directory, and GameData is filled before any
 * scene is built. For each language the strings are reloaded first, then every scene is made, run
 * for a few frames and captured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameTeardown.h"
#include "game/ui/front/ScreenshotScenes.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// Renders every front-end dialog at 1024 x 768 in Chinese and English into
// CLOUDSTEP_SHOT_DIR (default: front_shots beside the test binary), for a
// person to look at. Skips without an OpenGL ES 3 context.
namespace {

struct Shot {
    const char* name;
    // A factory and not a finished scene, because the scene has to be built after the loop has set
    // the language and loaded its strings.
    std::function<engine::Scene*()> make;
};

TEST(FrontShots, EveryDialogInChineseAndEnglish) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    engine::Director* director = engine::Director::getInstance();
    const std::string outDir = shotDir("front_shots");
    const char* assets = std::getenv("CLOUDSTEP_SHOT_ASSETS");  // another asset tree, e.g. to try a font
    engine::FileUtils::getInstance()->setAssetRoot(assets ? assets : CLOUDSTEP_ASSET_DIR);
    TempDir data;
    engine::UserDefault::resetInstance();
    // Set before GameData is first used here, so the goods unlocked below are kept in the
    // temporary file and not in a player's own.
    engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    // Some goods owned and some in use, so every item state shows somewhere.
    GameData* gd = GameData::getInstance();
    gd->addGolds(120000);
    gd->unlockMap(1);
    gd->unlockEquipment(1);
    gd->setCurrentEquipment(1);
    gd->unlockSkin(2);

    const std::vector<Shot> shots = {
        {"store_maps", [] { return makeStoreSceneForShot(0); }},
        {"store_props", [] { return makeStoreSceneForShot(1); }},
        {"store_equipment", [] { return makeStoreSceneForShot(2); }},
        {"store_skins", [] { return makeStoreSceneForShot(3); }},
        {"settings", [] { return makeSettingSceneForShot(); }},
        {"help_0", [] { return makeHelpSceneForShot(0); }},
        {"help_3", [] { return makeHelpSceneForShot(3); }},
        {"prompt", [] { return makePromptSceneForShot(); }},
    };
    for (const char* lang : {"en", "zh"}) {
        engine::setCurrentLanguageOverride(lang);
        // Has to follow the language override and come before shot.make(), or the scenes would
        // show the previous language's strings.
        QZTextManager::getInstance()->loadQZStringData();
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(lang) + " " + shot.name);
            engine::Scene* scene = shot.make();
            ASSERT_NE(scene, nullptr);
            director->runWithScene(scene);
            engine::runFrameLoop(*platform, 3);
            const std::string path = outDir + "/" + shot.name + "_" + lang + ".png";
            ASSERT_TRUE(platform->saveScreenshot(path));
            // Only a lower bound on the file size, which catches an empty or nearly empty picture.
            // Whether the dialog looks right is left to the viewer.
            EXPECT_GT(std::filesystem::file_size(path), 10000u);
        }
    }
    // The singletons are released while the platform is still running; its shutdown comes last.
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    engine::setCurrentLanguageOverride("");
    platform->shutdown();
}

}  // namespace
