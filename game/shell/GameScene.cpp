#include "game/shell/GameScene.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZShaderHelper.h"
#include "game/framework/QZTextureManager.h"
#include "game/framework/QZTools.h"
#include "game/hero/Hero.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/replay/RunRecorder.h"
#include "game/ui/front/KeyBackListener.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/JoyStick.h"
#include "game/ui/game/PauseLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/world/MapPanel.h"

namespace {

constexpr int kReliveActionTag = 0x6a5e;

const char* const kMapResPlists[GameData::kMapCount] = {"res/map_res_0.plist", "res/map_res_1.plist",
                                                        "res/map_res_2.plist", "res/map_res_3.plist",
                                                        "res/map_res_4.plist", "res/map_res_5.plist"};
const char* const kMapResImages[GameData::kMapCount] = {"res/map_res_0.png", "res/map_res_1.png", "res/map_res_2.png",
                                                        "res/map_res_3.png", "res/map_res_4.png", "res/map_res_5.png"};
const char* const kMonsterPlists[GameData::kMapCount] = {
    "res/map_monster_0.plist", "res/map_monster_1.plist", "res/map_monster_2.plist",
    "res/map_monster_3.plist", "res/map_monster_4.plist", "res/map_monster_5.plist"};
const char* const kMonsterImages[GameData::kMapCount] = {"res/map_monster_0.png", "res/map_monster_1.png",
                                                         "res/map_monster_2.png", "res/map_monster_3.png",
                                                         "res/map_monster_4.png", "res/map_monster_5.png"};

std::vector<std::pair<const char*, const char*>> sheetsOf(int map) {
    return {{kMapResPlists[map], kMapResImages[map]},
            {kMonsterPlists[map], kMonsterImages[map]},
            {"res/game.plist", "res/game.png"},
            {"res/joy_stick.plist", "res/joy_stick.png"},
            {"res/game_anim.plist", "res/game_anim.png"},
            {"res/map_prop.plist", "res/map_prop.png"}};
}

int clampMap(int map) { return map >= 0 && map < GameData::kMapCount ? map : 0; }

engine::RefPtr<GameScene>& instanceSlot() {
    // The scene unloads its sheets when it goes, so the texture manager must
    // outlive this slot at exit: made first, it is destroyed last.
    QZTextureManager::getInstance();
    static engine::RefPtr<GameScene> instance;
    return instance;
}

}  // namespace

GameScene* GameScene::getInstance() {
    engine::RefPtr<GameScene>& slot = instanceSlot();
    if (!slot) slot = engine::makeAutoreleased<GameScene>();
    return slot.get();
}

GameScene* GameScene::peekInstance() { return instanceSlot().get(); }

void GameScene::releaseInstance() { instanceSlot() = nullptr; }

GameScene::GameScene() {
    bgm_ = kBgm;
    bgmLoop_ = true;
    // A bad map index in the player data falls back to the first map.
    loadedMap_ = clampMap(GameData::getInstance()->getMapIndex());
    for (const auto& [plist, png] : sheetsOf(loadedMap_))
        QZTextureManager::getInstance()->addTextureByPlistFile(plist, png);
}

GameScene::~GameScene() {
    RunRecorder::getInstance()->sceneGone(this);
    // The sheets loaded for this scene, even if the player data moved on to another map.
    for (const auto& [plist, png] : sheetsOf(loadedMap_))
        QZTextureManager::getInstance()->removeTextureByPlistFile(plist, png);
}

bool GameScene::init() {
    if (!engine::Scene::init()) return false;
    // The world the recorder's checkpoints read: the play scene's, whichever is current.
    RunRecorder::setWorldFinder([] {
        GameScene* scene = GameScene::peekInstance();
        GameMainLayer* layer = scene ? scene->getMainLayer() : nullptr;
        return layer ? layer->getMapPanel() : nullptr;
    });
    // Seeds the run's random numbers: everything the world draws comes after.
    RunRecorder::getInstance()->beginRun(loadedMap_, this);
    mainLayer_ = GameMainLayer::create(this);
    if (!mainLayer_) return false;
    addChild(mainLayer_);
    preload_.load();
    // The end's snapshot greys the screen inside a world frame: its shader is read now.
    QZShaderHelper::prepareGrayShader();
    if (CustomRun::getInstance()->isActive()) schedule([this](float) { checkRunEnd(); }, kRunEndKey);
    return true;
}

void GameScene::checkRunEnd() {
    // A player's run without a boss at its end is won at the last column.
    const GameMapHandler* map = GameMapHandler::getInstance();
    MapPanel* panel = mainLayer_ ? mainLayer_->getMapPanel() : nullptr;
    Hero* hero = panel ? panel->getHero() : nullptr;
    if (!hero || !hero->isLive() || mainLayer_->isLayerPaused() || !map->isAllPiecesRead()) return;
    if (map->isLastPieceBoss()) return;  // its boss ends the run
    // The view stops with the last column at the window's edge: the hero's
    // reach ends a little before it.
    if (hero->getPositionX() < (map->getTotalGridCountX() - 2) * map->getGridWidth()) return;
    unschedule(kRunEndKey);
    gameover(true);
}

engine::Vec2 GameScene::getMapPosition() { return mainLayer_ ? mainLayer_->getMapPoint() : engine::Vec2::ZERO; }

engine::Vec2 GameScene::getHeroPosition() { return mainLayer_ ? mainLayer_->getHeroPosition() : engine::Vec2::ZERO; }

void GameScene::addJumpEffect() {
    if (mainLayer_) mainLayer_->addJumpEffect();
}

void GameScene::addTouchdownEffect() {
    if (mainLayer_) mainLayer_->addTouchdownEffect();
}

void GameScene::addNpcBullet(Bullet* bullet) {
    if (mainLayer_) mainLayer_->addNpcBullet(bullet);
}

void GameScene::goldRelive(bool pay) {
    if (mainLayer_) mainLayer_->goldRelive(pay);
}

void GameScene::resetJoyStick() {
    // The hero calls it as it loses a life.
    RunRecorder::getInstance()->noteDeath();
    if (mainLayer_ && mainLayer_->getJoyStick()) mainLayer_->getJoyStick()->setOrigin();
}

void GameScene::pauseLayer() { QZTools::pauseAllRelatedNodes(mainLayer_); }

void GameScene::resumeLayer() { QZTools::resumeAllRelatedNodes(mainLayer_); }

void GameScene::pauseForBackground() {
    GameScene* game = peekInstance();
    if (!game || game != engine::Director::getInstance()->getRunningScene() || !game->mainLayer_) return;
    game->mainLayer_->requestPause();
}

void GameScene::addSnapshot() {
    if (!mainLayer_) return;
    BlurBgLayer* snapshot = BlurBgLayer::getInstance();
    if (snapshot && !snapshot->getParent()) mainLayer_->addChild(snapshot, kSnapshotZ);
}

bool GameScene::isRelivePending() const {
    return getActionByTag(kReliveActionTag) != nullptr;
}

engine::Node* GameScene::getEndPanel() const {
    // The panels go to the running scene, which is this one in play.
    for (engine::Node* child : getChildren()) {
        if (auto* relive = dynamic_cast<ReliveLayer*>(child); relive && !relive->isHiding()) return relive;
        if (auto* over = dynamic_cast<GameOverLayer*>(child); over && !over->isHiding()) return over;
    }
    return nullptr;
}

engine::Node* GameScene::getPausePanel() const {
    for (engine::Node* child : getChildren())
        if (auto* pause = dynamic_cast<PauseLayer*>(child); pause && !pause->isLeaving()) return pause;
    return nullptr;
}

void GameScene::gameover(bool won) {
    if (mainLayer_) mainLayer_->cancelPauseRequest();
    if (!won) {
        // One end at a time: a death behind an end panel already on its way changes nothing.
        if (isRelivePending() || getEndPanel()) return;
        auto* show = engine::Sequence::create(engine::DelayTime::create(kReliveDelay),
                                              engine::CallFunc::create([this] { showRelivePanel(); }));
        show->setTag(kReliveActionTag);
        runAction(show);
        return;
    }
    // A lost life still waiting for its relive panel is overtaken by the win.
    stopActionByTag(kReliveActionTag);
    addSnapshot();
    pauseLayer();
    if (GameOverLayer* over = GameOverLayer::create(true)) {
        addChild(over, kGameOverZ);
        over->showBg();
    }
    InGameData::getInstance()->endTimeCount();
    RunRecorder::getInstance()->endRun(ReplayResult::Won);
}

void GameScene::showRelivePanel() {
    // The relive panel never stacks on a pause: a pause that slipped in goes
    // without resuming the world.
    if (auto* pause = dynamic_cast<PauseLayer*>(getPausePanel())) pause->removeFromParentAndCleanup(true);
    if (mainLayer_) mainLayer_->cancelPauseRequest();
    // A pause dropped so: what its panels drew from the random numbers stays out of the world.
    RunRecorder::getInstance()->notePauseDropped();
    if (mainLayer_ && mainLayer_->getJoyStick()) mainLayer_->getJoyStick()->setOrigin();
    addSnapshot();
    pauseLayer();
    ReliveLayer* relive = ReliveLayer::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!relive) return;
    if (!scene) scene = this;
    scene->addChild(relive, kReliveZ);
    relive->setTag(kKeyBackTag);
    relive->showBg();
}

engine::Scene* createGameSceneForMap(int mapIndex) {
    if (mapIndex < 0 || mapIndex >= GameData::kMapCount) {
        engine::log("play scene: there is no map %d (0 to %d)", mapIndex, GameData::kMapCount - 1);
        return nullptr;
    }
    // The menu loads the common sheet for good; a run started directly needs it too.
    if (QZTextureManager::getInstance()->getRefCountByKey("res/common.plist") == 0)
        QZTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    GameData::getInstance()->setMapIndex(mapIndex);
    GameScene::releaseInstance();
    GameMapHandler::releaseInstance();
    return GameScene::getInstance();
}
