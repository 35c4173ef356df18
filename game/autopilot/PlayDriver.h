#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/world/MoveDir.h"
#include "game/world/PlayerInput.h"

class BaseBoss;
class GameMainLayer;
class GameScene;
class Hero;
class MapPanel;

// One run of a map in the real play scene on the Director, stepped at a fixed
// 1/60 s. Each frame's input goes to the play layer's applyInput, where the
// touches and keys go too; nothing of the world is written.
class PlayDriver {
public:
    static constexpr float kFrameTime = 1.0f / 60;

    PlayDriver() = default;
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // A fresh run of map (0 to 5) with the engine clock and random numbers
    // reset. The caller has set the asset root and the settings file.
    bool start(int map, uint64_t seed);
    void stop();

    // One frame: the input, then the frame. input.direction is held: the stick
    // moves when it changes, or again while the hero has not taken it (a
    // shot's recoil); input.stick is the driver's to set.
    void step(const PlayerInput& input);
    // Frames of a window's measured time instead of the fixed step (see windowStep).
    void setWindowSteps(bool on) { windowSteps_ = on; }
    // The step of frame n as a window's driver may measure it, the same for
    // every n in every run: mostly one interval, now and then an early or a
    // late frame, a missed one, a stall of up to a quarter second.
    static float windowStep(long n);
    // The run's game time so far.
    double getSeconds() const { return seconds_; }

    // The relive panel's buttons, as a player taps them.
    bool isReliveOffered() const;
    bool canBuyRelive() const;
    bool buyRelive();
    void refuseRelive();

    bool isWon() const;       // the game-over panel of a won map is up
    bool isOver() const;      // a refused relive ended the run

    long getFrames() const { return frames_; }
    int getDeaths() const { return deaths_; }
    GameMainLayer* getLayer() const;
    MapPanel* getPanel() const;
    Hero* getHero() const;
    BaseBoss* getBoss() const;
    bool isPlayable() const;  // the world runs and takes input

private:
    template <typename T>
    T* onStage() const;

    engine::RefPtr<engine::Scene> scene_;
    long frames_ = 0;
    double seconds_ = 0;
    bool windowSteps_ = false;
    int deaths_ = 0;
    bool wasLive_ = true;
    bool refused_ = false;
    MoveDir lastDirection_ = MOVE_NONE;
};
