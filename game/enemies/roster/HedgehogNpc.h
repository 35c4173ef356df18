/*
 * Joins walking and spiked contact by inheritance; both overrides settle on the walker's versions.
 */
#pragma once
#include "game/enemies/behaviours/GravityNpc.h"
#include "game/enemies/behaviours/StickNpc.h"

// Hedgehog: a spiky walker.
class HedgehogNpc : public GravityNpc, public StickNpc {
public:
    void launchNpc() override;
    void onSchedule(float dt) override;
};
