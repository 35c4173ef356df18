/*
 * Drives one run of the play scene from outside, frame by frame. A start resets the Director, the
 * clock and the random numbers before it builds and runs the scene; each step then hands the input
 * to the play layer and advances the Director by one frame. Layer, panel, hero and boss are looked
 * up anew at each use, so callers must expect null. The direction last sent, the hero's last live
 * state and a refused relive are kept between steps, along with the counts.
 */
#include "tools/autopilot/PlayDriver.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "game/bosses/BaseBoss.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/JoyStick.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/world/MapPanel.h"

PlayDriver::~PlayDriver() { stop(); }

bool PlayDriver::start(int map, uint64_t seed) {
    stop();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Clock::reset(0);
    engine::Random::seed(seed);
    // The run is recorded with this seed, so that it replays.
    RunRecorder::getInstance()->setNextSeed(seed);
    scene_ = createGameSceneForMap(map);
    if (!scene_) return false;
    director->runWithScene(scene_.get());
    // One loop turn in which no time passes, before the hero is asked for below. It is not counted
    // in frames_.
    director->mainLoop(0);
    frames_ = 0;
    deaths_ = 0;
    wasLive_ = true;
    refused_ = false;
    lastDirection_ = MOVE_NONE;
    return getHero() != nullptr;
}

// Does nothing without a scene, so start and the destructor may call it at any time. The
// singletons are released while scene_ still holds the scene.
void PlayDriver::stop() {
    if (!scene_) return;
    releasePlaySingletons();
    scene_ = nullptr;
}

GameMainLayer* PlayDriver::getLayer() const {
    GameScene* game = GameScene::peekInstance();
    return game ? game->getMainLayer() : nullptr;
}

MapPanel* PlayDriver::getPanel() const {
    GameMainLayer* layer = getLayer();
    return layer ? layer->getMapPanel() : nullptr;
}

Hero* PlayDriver::getHero() const {
    MapPanel* panel = getPanel();
    return panel ? panel->getHero() : nullptr;
}

BaseBoss* PlayDriver::getBoss() const {
    MapPanel* panel = getPanel();
    return panel ? panel->getBoss() : nullptr;
}

// Looks only at the direct children of the running scene and returns the first of type T; a panel
// nested deeper is not found.
template <typename T>
T* PlayDriver::onStage() const {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

bool PlayDriver::isPlayable() const {
    GameMainLayer* layer = getLayer();
    return layer && !layer->isLayerPaused() && !isWon() && !isReliveOffered();
}

void PlayDriver::step(const PlayInput& input) {
    GameMainLayer* layer = getLayer();
    if (layer && isPlayable()) {
        Hero* hero = getHero();
        // A held stick: a direction the hero refused (fire lock) is pushed again.
        if (input.direction != lastDirection_ || (hero && hero->isLive() && hero->getInputDirection() != input.direction)) {
            if (input.direction == MOVE_NONE)
                layer->stickRelease();
            else
                layer->stickTo(input.direction);
            lastDirection_ = input.direction;
        }
        if (input.jump) layer->onJumpCb(nullptr);
        if (input.shoot) layer->onShootCb(nullptr);
        if (input.addBlood && layer->getPropButton(0)->isEnabled()) layer->onAddBloodCb(nullptr);
        if (input.invincible && layer->getPropButton(1)->isEnabled()) layer->onInvincibleCb(nullptr);
        if (input.addShell && layer->getPropButton(2)->isEnabled()) layer->onAddShellCb(nullptr);
    }
    // The loop also turns while the layer is paused or a panel is up, so frames_ counts those
    // frames too; only the input is dropped.
    engine::Director::getInstance()->mainLoop(kFrameTime);
    ++frames_;
    Hero* hero = getHero();
    const bool live = hero && hero->isLive();
    // A death counts on the change from live to not live, so a hero that stays dead for many
    // frames, or is missing, adds one. Forgetting the direction makes a stick still held count as
    // new after the relive.
    if (wasLive_ && !live) {
        ++deaths_;
        lastDirection_ = MOVE_NONE;
    }
    wasLive_ = live;
}

bool PlayDriver::isReliveOffered() const {
    ReliveLayer* relive = onStage<ReliveLayer>();
    return relive && !relive->isHiding() && !refused_;
}

bool PlayDriver::canBuyRelive() const {
    return GameData::getInstance()->getPlayerGold() >= ReliveLayer::getRelivePrice();
}

bool PlayDriver::buyRelive() {
    ReliveLayer* relive = onStage<ReliveLayer>();
    if (!relive || !relive->getOkButton()->isEnabled()) return false;
    relive->onReliveCb(nullptr);
    lastDirection_ = MOVE_NONE;
    return true;
}

// Only a panel that is really there can be refused. From then on refused_ ends the run: isOver
// turns true, and isReliveOffered and isWon stay false until the next start.
void PlayDriver::refuseRelive() {
    if (ReliveLayer* relive = onStage<ReliveLayer>()) {
        relive->onCancelCb(nullptr);
        refused_ = true;
    }
}

// Refused relives are never followed by play, so a game-over panel otherwise means a win.
bool PlayDriver::isWon() const { return !refused_ && onStage<GameOverLayer>() != nullptr; }

bool PlayDriver::isOver() const { return refused_; }
