#pragma once
#include <cstdint>
#include <optional>

#include "game/world/MoveDir.h"

// The player's input as it reaches the world, whoever gave it: the keys, a
// touch, the gamepad (its buttons arrive as keys), a replay, the autopilot or
// a test. The play layer applies it in one place (GameMainLayer::applyInput),
// field by field in the order below, and the run's recording is made there.
//
// An input applies between two frames, as the events that fill it arrive. A
// driver that plays frame by frame (the autopilot's PlayDriver, the tests'
// world) holds `direction` from frame to frame and moves the stick itself
// when the direction changes or the hero has not taken it.
struct PlayerInput {
    // What the stick did: nothing, pushed (to `direction`; MOVE_NONE is its
    // dead zone, which stops the hero but leaves the knob), or let go.
    enum class Stick : uint8_t { Still, Pushed, Released };

    // The arrow keys (or the pad's) held, when they changed: bit 0 left, bit 1
    // right, bit 2 right pressed last. Kept through pauses and deaths, they
    // steer again once the hero can take it.
    std::optional<uint8_t> keysHeld;
    Stick stick = Stick::Still;
    MoveDir direction = MOVE_NONE;
    bool jump = false;
    bool shoot = false;
    bool addBlood = false;    // prop 0
    bool invincible = false;  // prop 1
    bool addShell = false;    // prop 2

    static PlayerInput pushed(MoveDir dir) {
        PlayerInput in;
        in.stick = Stick::Pushed;
        in.direction = dir;
        return in;
    }
    static PlayerInput released() {
        PlayerInput in;
        in.stick = Stick::Released;
        return in;
    }
    // The press of prop index (0 add blood, 1 invincible, 2 add shell).
    bool& prop(int index) { return index == 0 ? addBlood : index == 1 ? invincible : addShell; }
    bool prop(int index) const { return index == 0 ? addBlood : index == 1 ? invincible : addShell; }

    bool operator==(const PlayerInput&) const = default;
};
