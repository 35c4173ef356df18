/*
 * Runs one map at a time on the shared Director and feeds it a player's input frame by frame. A
 * run begins with start(), which rebuilds the scene from a seed, goes on with one step() per
 * frame, and ends with stop() or the destructor. The layer, hero and panels are looked up afresh
 * on each call, so the driver's own state is just the scene reference, the counters, the last
 * stick direction and the refusal flag.
 */
#include "game/autopilot/PlayDriver.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/scene/Menu.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/data/GameData.h"
#include "game/hero/Hero.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/world/MapPanel.h"

PlayDriver::~PlayDriver() { stop(); }

bool PlayDriver::start(int map, uint64_t seed) {
    stop();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // Clock and random numbers are set before the scene is built, so whatever its construction
    // draws from them depends on the seed too.
    engine::Clock::reset(0);
    engine::Random::seed(seed);
    // The run is recorded with this seed, so that it replays.
    RunRecorder::getInstance()->setNextSeed(seed);
    scene_ = createGameSceneForMap(map);
    if (!scene_) return false;
    director->runWithScene(scene_.get());
    // A zero-length pass lets the Director take up the scene before the hero is looked up; it
    // counts in neither frames_ nor seconds_.
    director->mainLoop(0);
    // Run state is cleared here, but windowSteps_ keeps its setting from one run to the next.
    frames_ = 0;
    seconds_ = 0;
    deaths_ = 0;
    wasLive_ = true;
    refused_ = false;
    lastDirection_ = MOVE_NONE;
    return getHero() != nullptr;
}

// Does nothing without a scene, so start() and the destructor may call it at any time.
void PlayDriver::stop() {
    if (!scene_) return;
    releasePlaySingletons();
    scene_ = nullptr;
}

float PlayDriver::windowStep(long n) {
    // A hash of the frame's number (splitmix64) stands for the clock's whims.
    uint64_t z = static_cast<uint64_t>(n) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Out of 1000 kinds, 150 are early or late, 80 missed, 5 stalls and the other 765 plain;
    // detail, from higher bits, sets the size within a kind.
    const unsigned kind = static_cast<unsigned>(z % 1000), detail = static_cast<unsigned>((z >> 20) % 1000);
    float dt = kFrameTime;
    if (kind < 150) {
        dt = kFrameTime * (0.4f + 0.0008f * static_cast<float>(detail));  // early or late: 0.4 to 1.2 intervals
    } else if (kind < 230) {
        dt = 2 * kFrameTime + 0.000009f * static_cast<float>(detail);  // a frame missed
    } else if (kind < 235) {
        dt = 0.05f + 0.0002f * static_cast<float>(detail);  // a stall
    }
    // As the window's driver does: within a tenth of the interval it is one interval.
    return std::fabs(dt - kFrameTime) < 0.1f * kFrameTime ? kFrameTime : dt;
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

// Searches only the direct children of the running scene and returns the first of type T, or null.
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

void PlayDriver::step(const PlayerInput& input) {
    GameMainLayer* layer = getLayer();
    if (layer && isPlayable()) {
        Hero* hero = getHero();
        PlayerInput in = input;
        in.keysHeld.reset();
        in.stick = PlayerInput::Stick::Still;
        // A held stick: a direction the hero refused (fire lock) is pushed again.
        if (input.direction != lastDirection_ || (hero && hero->isLive() && hero->getInputDirection() != input.direction)) {
            in.stick = input.direction == MOVE_NONE ? PlayerInput::Stick::Released : PlayerInput::Stick::Pushed;
            lastDirection_ = input.direction;
        }
        layer->applyInput(in);
    }
    const float dt = windowSteps_ ? windowStep(frames_) : kFrameTime;
    engine::Director::getInstance()->mainLoop(dt);
    ++frames_;
    seconds_ += dt;
    Hero* hero = getHero();
    const bool live = hero && hero->isLive();
    // Counts only the change from live to not live, so a hero that stays dead for many frames adds
    // one death; a missing hero counts as not live.
    if (wasLive_ && !live) {
        ++deaths_;
        // Forgetting the direction makes one still held after a relive count as a new push.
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

void PlayDriver::refuseRelive() {
    if (ReliveLayer* relive = onStage<ReliveLayer>()) {
        relive->onCancelCb(nullptr);
        // Set only when a panel was there to refuse, and kept until the next start(); from then on
        // isOver() is true and isWon() false.
        refused_ = true;
    }
}

// Refused relives are never followed by play, so a game-over panel otherwise means a win.
bool PlayDriver::isWon() const { return !refused_ && onStage<GameOverLayer>() != nullptr; }

bool PlayDriver::isOver() const { return refused_; }
