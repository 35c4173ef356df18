/*
 * Declares an enemy that takes its harmful touch from one base and its walking from the other.
 */
#pragma once
#include "game/enemies/behaviours/StickNpc.h"
#include "game/enemies/behaviours/GravityNpc.h"

// Dragon turtle: a spiky walker.
class DragonturtleNpc : public StickNpc, public GravityNpc {
public:
    void launchNpc() override;
    void onSchedule(float dt) override;
};
