#include "game/shell/GameLogic.h"

#include "engine/runtime/ArmatureDataManager.h"
#include "engine/runtime/Director.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"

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
    switch (id) {
        case SCENE_MENU:
            show(MenuScene::create());
            break;
        case SCENE_GAME:
            show(GameScene::getInstance());
            break;
        case SCENE_CHAPTER: {
            engine::Scene* scene = ChapterScene::create();
            // The skeletons of the menu and of the last run are not needed on
            // the chapter map; a failed scene must not keep them either.
            engine::ArmatureDataManager::destroyInstance();
            show(scene);
            break;
        }
        default:
            break;
    }
}

void GameLogic::releaseGameScene() {
    GameScene::releaseInstance();
    GameMapHandler::releaseInstance();
}
