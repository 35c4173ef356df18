#include "game/shell/SceneShots.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/data/GameData.h"
#include "game/editor/EditorShot.h"
#include "game/framework/QZTextureManager.h"
#include "game/level/MapFacts.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameSceneShots.h"
#include "game/shell/MenuScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/shell/SplashScene.h"
#include "game/ui/front/ReplayListLayer.h"
#include "game/ui/front/ScreenshotScenes.h"

namespace {

// The menu, and on its first frame what the shot shows over it.
engine::Scene* menuThen(std::function<void()> then) {
    engine::Scene* menu = MenuScene::create();
    if (menu) engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(then));
    return menu;
}

// The first shipped demo watched as a replay (4x) or as the menu's demo.
void watchShippedDemo(bool demo) {
    auto data = std::make_shared<ReplayData>();
    std::string error;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename("replays/demo_0.csreplay");
    if (!data->load(path, error)) return;
    ReplayPlayer* player = ReplayPlayer::getInstance();
    if (!player->watch(data, ReplayPlayer::Return::Menu, demo)) return;
    if (!demo) engine::Director::getInstance()->runAfterFrame([player] { player->setSpeed(4); });
}

}  // namespace

engine::Scene* makeSceneForShot(const std::string& name) {
    // The same clouds in every shot of the menu.
    engine::Random::seed(7);
    // The menu leaves the common sheet loaded for every later screen; a shot
    // that starts further on stands in for it.
    QZTextureManager::getInstance()->addTextureByPlistFile(MenuScene::kCommonSheet, MenuScene::kCommonImage);
    const int map = GameData::getInstance()->getMapIndex();
    static const std::map<std::string, std::function<engine::Scene*(int)>> screens = {
        {"splash", [](int) { return SplashScene::create(); }},
        {"menu", [](int) { return MenuScene::create(); }},
        {"chapter", [](int) { return ChapterScene::create(); }},
        {"game", [](int m) { return makeGameSceneForShot(m, ""); }},
        {"pause", [](int m) { return makeGameSceneForShot(m, "pause"); }},
        {"relive", [](int m) { return makeGameSceneForShot(m, "relive"); }},
        {"gameover", [](int m) { return makeGameSceneForShot(m, "gameover"); }},
        {"gameover:lost", [](int m) { return makeGameSceneForShot(m, "gameover:lost"); }},
        {"store", [](int) { return makeStoreSceneForShot(0); }},
        {"help", [](int) { return makeHelpSceneForShot(0); }},
        {"settings", [](int) { return makeSettingSceneForShot(0); }},
        {"settings:controls", [](int) { return makeSettingSceneForShot(1); }},
        {"settings:rebind", [](int) { return makeSettingSceneForShot(2); }},
        {"prompt", [](int) { return makePromptSceneForShot(); }},
        {"editor", [](int) { return makeEditorSceneForShot(); }},
        {"editor:menu", [](int) { return makeEditorSceneForShot(true); }},
        {"editor:enemies", [](int) { return makeEditorSceneForShot(false, 5); }},
        {"editor:bosses", [](int) { return makeEditorSceneForShot(false, 6); }},
        {"editor:scenery", [](int) { return makeEditorSceneForShot(false, 3); }},
        {"editor:name", [](int) { return makeEditorSceneForShot(false, kNameDialogShot); }},
        // The replays in the data folder (--data-dir), a replay at 4x, the menu's demo.
        {"replays", [](int) { return menuThen([] {
             if (ReplayListLayer* list = ReplayListLayer::create()) list->showLayer();
         }); }},
        {"replay", [](int) { return menuThen([] { watchShippedDemo(false); }); }},
        {"demo", [](int) { return menuThen([] { watchShippedDemo(true); }); }},
    };
    // "help:N" opens page N; "chapter:open" shows every map unlocked.
    if (name.rfind("help:", 0) == 0) return makeHelpSceneForShot(std::clamp(std::atoi(name.c_str() + 5), 0, 3));
    if (name == "chapter:open") {
        for (int j = 0; j < kMapCount; ++j) GameData::getInstance()->unlockMap(j);
        return ChapterScene::create();
    }
    auto it = screens.find(name);
    return it == screens.end() ? nullptr : it->second(map);
}
