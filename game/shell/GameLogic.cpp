#include "game/shell/GameLogic.h"

#include <cstring>

#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSession.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/ui/front/MapLoadLayer.h"

namespace {

void show(engine::Scene* scene) {
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

}  // namespace

GameLogic* GameLogic::getInstance() {
    static GameLogic logic;
    return &logic;
}

void GameLogic::gotoSceneById(SCENE_ID id) {
    CustomRun* run = CustomRun::getInstance();
    if (id != SCENE_GAME && run->isActive()) {
        // Leaving a player's run: back where it was started from.
        if (run->getOrigin() == CustomRun::Origin::EDITOR) id = SCENE_EDITOR;
        else if (id == SCENE_MENU) id = SCENE_CHAPTER;
        run->end();
    }
    switch (id) {
        case SCENE_MENU:
            show(MenuScene::create());
            break;
        case SCENE_GAME:
            // Not before the map's files are here; then built between frames, so
            // that a run starts on a frame boundary (a replay of it starts the same way).
            MapLoadLayer::whenReady(
                GameData::getInstance()->getMapIndex(),
                [] { engine::Director::getInstance()->runAfterFrame([] { show(GameScene::getInstance()); }); },
                [] { GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER); });
            break;
        case SCENE_CHAPTER:
            // Its sheets come after the menu (the browser): shown once they are here.
            if (!MapLoadLayer::isReady(MapLoadLayer::kShared) && std::strcmp(MapLoadLayer::shownState(), "none") != 0)
                break;  // asked again while the panel shows
            MapLoadLayer::whenReady(MapLoadLayer::kShared, [] {
                engine::Scene* scene = ChapterScene::create();
                // The skeletons of the menu and of the last run are not needed on
                // the chapter map; a failed scene must not keep them either.
                engine::ArmatureDataManager::destroyInstance();
                show(scene);
            }, nullptr);
            break;
        case SCENE_EDITOR:
            // The editor draws with the sheets of its piece's map, and may switch to any other.
            for (int map = 0; map < GameData::kMapCount; ++map) MapLoadLayer::prefetch(map);
            MapLoadLayer::whenReady(
                EditorSession::getInstance()->document.getMap(), [] { show(EditorScene::create()); },
                [] { GameLogic::getInstance()->gotoSceneById(SCENE_MENU); });
            break;
        default:
            break;
    }
}

bool GameLogic::playCustomRun(int map, std::vector<std::string> files, bool fromEditor) {
    if (files.empty()) return false;
    if (!MapLoadLayer::isReady(map)) {
        MapLoadLayer::whenReady(map, [map, files, fromEditor] { GameLogic::getInstance()->playCustomRun(map, files, fromEditor); },
                                nullptr);
        return true;
    }
    CustomRun::getInstance()->start(map, std::move(files),
                                    fromEditor ? CustomRun::Origin::EDITOR : CustomRun::Origin::MY_LEVELS);
    engine::Scene* scene = createGameSceneForMap(CustomRun::getInstance()->getMapIndex());
    if (!scene) {
        CustomRun::getInstance()->end();
        return false;
    }
    show(scene);
    return true;
}

void GameLogic::releaseGameScene() {
    GameScene::releaseInstance();
    GameMapHandler::releaseInstance();
}
