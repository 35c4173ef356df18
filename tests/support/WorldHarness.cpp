/*
 * Runs a map's world in fixed time steps with no window, so that a run can be repeated from a
 * seed. Each step applies the input to the hero and the panel, then advances the Director, whose
 * timer on the play layer calls the panel's frame loop. The panel and the hero report back through
 * the host methods, which count effects, record each end of the run and pause the world. Start
 * builds all this and stop takes it down again; between a stop and the next start the controls do
 * nothing.
 */
#include "tests/support/WorldHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZTextureManager.h"
#include "game/framework/QZTools.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapFacts.h"
#include "game/world/MapPanel.h"

namespace {

constexpr int kPanelZ = 1;
const char* const kFrameLoopKey = "gameScheduler";
const char* const kShootReadyKey = "shootReady";

// The sheets the play scene loads for a map: frame list and texture.
std::vector<std::pair<std::string, std::string>> sheetsOf(int map) {
    // The buffers hold the longest int too: "res/map_monster_" is 16 characters, -2147483648 adds
    // 11 and ".plist" 6, so 34 bytes with the terminator fit in 40.
    char res[2][32];
    char monster[2][40];
    std::snprintf(res[0], sizeof res[0], "res/map_res_%d.plist", map);
    std::snprintf(res[1], sizeof res[1], "res/map_res_%d.png", map);
    std::snprintf(monster[0], sizeof monster[0], "res/map_monster_%d.plist", map);
    std::snprintf(monster[1], sizeof monster[1], "res/map_monster_%d.png", map);
    // Only the first two pairs depend on the map. Loading and unloading both walk this list, so a
    // sheet added here is also removed.
    return {{res[0], res[1]},
            {monster[0], monster[1]},
            {"res/game.plist", "res/game.png"},
            {"res/joy_stick.plist", "res/joy_stick.png"},
            {"res/game_anim.plist", "res/game_anim.png"},
            {"res/map_prop.plist", "res/map_prop.png"}};
}

}  // namespace

WorldHarness::WorldHarness() = default;

WorldHarness::~WorldHarness() { stop(); }

bool WorldHarness::start(int map, uint64_t seed) {
    // Comes before the range check, so a bad index still ends the world that was running.
    stop();
    if (map < 0 || map >= kMapCount) return false;
    mapIndex = map;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // Seeded before the panel is built, so draws from engine::Random during the building repeat as
    // well.
    engine::Random::seed(seed);
    GameData::getInstance()->setMapIndex(map);
    loadSheets();

    // What the play layer does when it is created.
    InGameData* run = InGameData::getInstance();
    run->resetGameData();
    run->startTimeCount();

    scene = engine::Scene::create();
    playLayer = engine::Layer::create();
    scene->addChild(playLayer.get());
    panel = MapPanel::create(this);
    if (!panel) {
        stop();
        return false;
    }
    playLayer->addChild(panel.get(), kPanelZ);
    // The callback holds a bare this, so the layer must not tick once the harness is gone; the
    // destructor stops the world for that reason.
    playLayer->schedule([this](float dt) { gameScheduler(dt); }, kFrameLoopKey);
    director->runWithScene(scene.get());
    // A frame of zero length, not counted in frames, takes the new scene through the Director once
    // before the first step.
    director->mainLoop(0);
    return true;
}

// The order matters: the Director lets go of the scene, then the references are dropped, and only
// then are the sheets removed that the nodes draw from. The counters and gameovers are cleared
// too, so read the results before stopping.
void WorldHarness::stop() {
    if (!scene) return;
    InGameData::getInstance()->endTimeCount();
    engine::Director::getInstance()->reset();
    panel = nullptr;
    playLayer = nullptr;
    scene = nullptr;
    unloadSheets();
    frames = 0;
    shootReady = true;
    paused = false;
    reliveShown = false;
    gameovers.clear();
    joystickResets = jumpEffects = touchdownEffects = 0;
}

void WorldHarness::loadSheets() {
    for (const auto& [plist, png] : sheetsOf(mapIndex)) QZTextureManager::getInstance()->addTextureByPlistFile(plist, png);
    sheetsLoaded = true;
}

void WorldHarness::unloadSheets() {
    if (!sheetsLoaded) return;
    for (const auto& [plist, png] : sheetsOf(mapIndex))
        QZTextureManager::getInstance()->removeTextureByPlistFile(plist, png);
    sheetsLoaded = false;
}

void WorldHarness::gameScheduler(float dt) {
    if (panel) panel->dealScheduler(dt);
}

// While paused the presses are ignored, but the Director still advances and the frame is counted.
void WorldHarness::step(const PlayerInput& input) {
    if (!scene) return;
    setDirection(input.direction);
    if (input.jump) pressJump();
    if (input.shoot) pressShoot();
    if (input.addBlood) pressAddBlood();
    if (input.invincible) pressInvincible();
    if (input.addShell) pressAddShell();
    engine::Director::getInstance()->mainLoop(kFrameTime);
    ++frames;
}

void WorldHarness::stepFrames(int n, const PlayerInput& input) {
    for (int i = 0; i < n; ++i) step(input);
}

void WorldHarness::runFor(float seconds, const PlayerInput& input) {
    // Rounded, not cut: in float, 0.5 / kFrameTime comes out just under 30, and truncation would
    // run 29 frames.
    stepFrames(static_cast<int>(std::lround(seconds / kFrameTime)), input);
}

Hero* WorldHarness::getHero() const { return panel ? panel->getHero() : nullptr; }

void WorldHarness::setDirection(MoveDir direction) {
    if (paused) return;
    if (Hero* hero = getHero()) {
        // Only a change reaches the hero. After resetJoyStick has set MOVE_NONE, a direction still
        // held in the input differs again and steers from the next step.
        if (hero->getInputDirection() != direction) hero->setHorDirection(direction);
    }
}

void WorldHarness::pressJump() {
    if (paused) return;
    if (Hero* hero = getHero()) hero->jump();
}

bool WorldHarness::pressShoot() {
    // playerShoot is asked last because it acts: a locked button never fires, and a refused shot
    // does not start the lock.
    if (paused || !panel || !shootReady || !panel->playerShoot()) return false;
    shootReady = false;
    // The lock runs on the play layer's timer, so it lasts about 30 steps of world time, not half
    // a second of real time.
    playLayer->scheduleOnce([this](float) { shootReady = true; }, kShootCooldown, kShootReadyKey);
    return true;
}

// The three prop presses differ only in the number given to playerUseProp.
bool WorldHarness::pressAddBlood() { return !paused && panel && panel->playerUseProp(0); }

bool WorldHarness::pressInvincible() { return !paused && panel && panel->playerUseProp(1); }

bool WorldHarness::pressAddShell() { return !paused && panel && panel->playerUseProp(2); }

// The world is resumed before the panel revives the hero. The recorded loss stays, so isLost
// remains true after a relive.
void WorldHarness::relive(bool pay) {
    if (!panel) return;
    QZTools::resumeAllRelatedNodes(playLayer.get());
    paused = false;
    reliveShown = false;
    panel->goldRelive(pay);
}

engine::Vec2 WorldHarness::getMapPosition() { return panel ? panel->getMapPoint() : engine::Vec2::ZERO; }

void WorldHarness::addJumpEffect() {
    ++jumpEffects;
    // The panel is null while MapPanel::create runs, so a call from inside it would only be
    // counted.
    if (panel) panel->addJumpEffect();
}

void WorldHarness::addTouchdownEffect() {
    ++touchdownEffects;
    if (panel) panel->addTouchdownEffect();
}

void WorldHarness::pauseWorld() {
    QZTools::pauseAllRelatedNodes(playLayer.get());
    paused = true;
}

// A win pauses at once. After a loss isLost is true immediately, but input still works for about
// 60 steps until the delayed action pauses the world. That action runs on the scene, not on the
// play layer that gets paused.
void WorldHarness::gameover(bool won) {
    gameovers.push_back(won);
    if (!scene) return;
    if (won) {
        pauseWorld();
        InGameData::getInstance()->endTimeCount();
        return;
    }
    // The world keeps running for a second before the relive panel shows.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(kReliveDelay), engine::CallFunc::create([this] {
                                                  resetJoyStick();
                                                  pauseWorld();
                                                  reliveShown = true;
                                              })));
}

void WorldHarness::resetJoyStick() {
    ++joystickResets;
    // Goes straight to the hero, past setDirection's pause check, so it works in a paused world
    // too.
    if (Hero* hero = getHero()) hero->setHorDirection(MOVE_NONE);
}

// A run that was lost, relived and then won holds {false, true}, so isWon and isLost are both
// true.
bool WorldHarness::isWon() const {
    for (bool won : gameovers)
        if (won) return true;
    return false;
}

bool WorldHarness::isLost() const {
    for (bool won : gameovers)
        if (!won) return true;
    return false;
}
