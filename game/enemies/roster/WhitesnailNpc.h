#pragma once
#include "game/enemies/behaviours/DefendNpc.h"
#include "game/enemies/behaviours/GravityNpc.h"

// White snail: a walker that withdraws into its shell when trodden on or shot.
class WhitesnailNpc : public GravityNpc, public DefendNpc {
public:
    void launchNpc() override;
    void onSchedule(float dt) override;
    void baseMove(float dt) override;
    engine::FiniteTimeAction* getDieAction(int kind) override;
};
