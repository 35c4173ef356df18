/*
 * One test goes through a table of shots once per language and saves the window's picture of each
 * as a PNG. Each shot picks its host, unlocks maps if asked, builds the scene by name, runs it for
 * a fixed number of frames and then takes the picture. A picture is checked only for having been
 * saved and for its size; its looks are left to the eye. The settings live in a temporary
 * directory, and the scene and unlocked maps of one shot are cleared before the next, so a shot
 * depends on its table row alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "game/ui/front/ChapterLayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/StandInHost.h"
#include "tests/support/TempDir.h"

// Renders the splash, the menu and the chapter map (locked maps, then all
// unlocked) at 1024 x 768 in Chinese and English into CLOUDSTEP_SHOT_DIR
// (default: shell_shots beside the test binary), for a person to look at.
// Skips without an OpenGL ES 3 context.
namespace {

TEST(ShellShots, SplashMenuAndChapterInChineseAndEnglish) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    engine::Director* director = engine::Director::getInstance();
    const std::string outDir = shotDir("shell_shots");
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    TempDir data;
    // The new store gets its temporary path before the old GameData is released, so the GameData
    // made by the next getInstance finds that store in place.
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    GameData::releaseInstance();

    struct Shot {
        std::string name, scene;
        bool unlockAll;
        const char* host;  // "desktop" or "all"
        bool zoom = false;  // map 0 tapped: the iris held around it
    };
    // Names become file names and must differ, or a later shot overwrites an earlier one. Six rows
    // in two languages give twelve pictures.
    const std::vector<Shot> shots = {
        {"splash", "splash", false, "desktop"},
        {"menu", "menu", false, "desktop"},
        {"menu_all_buttons", "menu", false, "all"},
        {"chapter_locked", "chapter", false, "desktop"},
        {"chapter_unlocked", "chapter", true, "desktop"},
        {"chapter_iris", "chapter", true, "desktop", true},
    };
    for (const char* lang : {"en", "zh"}) {
        engine::setCurrentLanguageOverride(lang);
        QZTextManager::getInstance()->loadQZStringData();
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(lang) + " " + shot.name);
            // Chosen for each shot, so the host of menu_all_buttons does not stay on for
            // chapter_locked.
            if (std::string(shot.host) == "all")
                // The phone side's answers with every menu button shown.
                PlatformHandler::setHost(std::make_unique<StandInHost>(
                    StandInHost::Answers{.splash = true, .moreGame = true, .about = true, .freeGold = true}));
            else
                PlatformHandler::setHost(nullptr);
            // Done before the scene is made, so the chapter map is built with its maps already
            // open.
            if (shot.unlockAll)
                for (int m = 0; m < GameData::kMapCount; ++m) GameData::getInstance()->unlockMap(m);
            engine::Scene* scene = makeSceneForShot(shot.scene);
            ASSERT_NE(scene, nullptr);
            director->runWithScene(scene);
            engine::runFrameLoop(*platform, 40);
            if (shot.zoom) {
                auto* chapter = dynamic_cast<ChapterScene*>(scene);
                ASSERT_NE(chapter, nullptr);
                ChapterLayer* layer = chapter->getChapterLayer();
                // The tap is a direct call of the button's handler. The 48 fixed steps that follow
                // make 0.8 seconds of scheduler time, however fast the machine is, and the single
                // loop pass after them draws that moment into the window for the screenshot.
                layer->onChapter(layer->getMapButton(0));
                // Past the zoom, inside the hold before the iris closes.
                for (int i = 0; i < 48; ++i) director->getScheduler()->update(1.0f / 60.0f);
                engine::runFrameLoop(*platform, 1);
            }
            const std::string path = outDir + "/" + shot.name + "_" + lang + ".png";
            ASSERT_TRUE(platform->saveScreenshot(path));
            EXPECT_GT(std::filesystem::file_size(path), 10000u);
            director->reset();
            engine::AutoreleasePool::getInstance().clear();
            // Back to locked maps for the next language.
            if (shot.unlockAll) {
                // This also runs between chapter_unlocked and chapter_iris, which unlocks the maps
                // again by its own flag. The file is removed after the old store is gone and
                // before the new one gets the path, so the new one has no saved unlocks to read.
                GameData::releaseInstance();
                engine::UserDefault::resetInstance();
                std::filesystem::remove(data.file("UserDefault.xml"));
                engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
            }
        }
    }
    PlatformHandler::setHost(nullptr);
    // The game's singletons and the store go while the platform is still up; shutdown comes last.
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    engine::setCurrentLanguageOverride("");
    platform->shutdown();
}

}  // namespace
