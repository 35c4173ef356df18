#pragma once
#include "engine/core/Math.h"

// What the hero asks of the play scene (GameScene relays these to the play
// layer and its map panel). The scene implements it and hands itself to
// Hero::setHost; without a host the hero sees the map at (0, 0) and every call
// does nothing.
class HeroHost {
public:
    virtual ~HeroHost() = default;
    // The map panel's position on screen (its scroll offset).
    virtual engine::Vec2 getMapPosition() = 0;
    // Smoke puffs under the hero's feet.
    virtual void addJumpEffect() = 0;
    virtual void addTouchdownEffect() = 0;
    // The run is over (false: the hero lost its last life).
    virtual void gameover(bool won) = 0;
    // The play layer's joystick back to its rest position; it sets the hero's
    // input direction to MOVE_NONE.
    virtual void resetJoyStick() = 0;
};
