#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/world/MapPanelHost.h"
#include "game/world/MoveDir.h"
#include "game/world/PlayerInput.h"

class Hero;
class MapPanel;

// The world of a run without a window: a scene with a stand-in play layer that
// holds the map panel and calls its frame loop, driven frame by frame through
// the Director. It stands in for the play scene where the panel and the hero
// call it (MapPanelHost) and records the end of the run. Tests and the
// benchmarks drive it; the asset root and the settings store are the caller's.
class WorldHarness : public MapPanelHost {
public:
    static constexpr float kFrameTime = 1.0f / 60;
    static constexpr float kShootCooldown = 0.5f;  // the shoot button's lock
    static constexpr float kReliveDelay = 1;       // seconds before the relive panel shows

    WorldHarness();
    ~WorldHarness() override;
    WorldHarness(const WorldHarness&) = delete;
    WorldHarness& operator=(const WorldHarness&) = delete;

    // Builds the world of a map (0 to 5): the map's sheets, fresh run data, the
    // play layer stand-in with its panel, on a new running scene. The Director is
    // reset first. False when the map index is unknown or the panel fails.
    bool start(int mapIndex, uint64_t seed = 1);
    // Takes the world off the Director and forgets it.
    void stop();

    // One frame: the input, then the Director's step (timers, actions, the
    // panel's frame loop). input.direction is held (steers whenever the hero
    // is not going that way); the shot and the props follow the world's rules.
    void step(const PlayerInput& input = PlayerInput());
    void stepFrames(int frames, const PlayerInput& input = PlayerInput());
    // Frames until seconds have passed.
    void runFor(float seconds, const PlayerInput& input = PlayerInput());

    // The play layer's controls, usable outside step.
    void setDirection(MoveDir direction);
    void pressJump();
    // True when the shot was fired (the world's rule and the half-second lock allow it).
    bool pressShoot();
    bool pressAddBlood();
    bool pressInvincible();
    bool pressAddShell();
    // What the relive panel does with a bought relive: the world runs again and
    // the panel revives the hero (pay: gold is spent).
    void relive(bool pay);

    // ---- MapPanelHost ----
    engine::Vec2 getMapPosition() override;
    void addJumpEffect() override;
    void addTouchdownEffect() override;
    void gameover(bool won) override;
    void resetJoyStick() override;

    MapPanel* getPanel() const { return panel.get(); }
    Hero* getHero() const;
    engine::Layer* getPlayLayer() const { return playLayer.get(); }
    engine::Scene* getScene() const { return scene.get(); }
    int getMapIndex() const { return mapIndex; }
    long getFrameCount() const { return frames; }
    // Every gameover call, in order.
    const std::vector<bool>& getGameovers() const { return gameovers; }
    bool isWon() const;
    bool isLost() const;
    // The world stands still (won, or the relive panel is showing).
    bool isPaused() const { return paused; }
    bool isReliveShown() const { return reliveShown; }
    int getJoystickResets() const { return joystickResets; }
    int getJumpEffects() const { return jumpEffects; }
    int getTouchdownEffects() const { return touchdownEffects; }

private:
    void gameScheduler(float dt);
    void pauseWorld();
    void loadSheets();
    void unloadSheets();

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> playLayer;
    engine::RefPtr<MapPanel> panel;
    int mapIndex = -1;
    long frames = 0;
    bool shootReady = true;
    bool paused = false;
    bool reliveShown = false;
    bool sheetsLoaded = false;
    std::vector<bool> gameovers;
    int joystickResets = 0;
    int jumpEffects = 0;
    int touchdownEffects = 0;
};
