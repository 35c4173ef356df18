#include "game/enemies/roster/WhitesnailNpc.h"

void WhitesnailNpc::launchNpc() {
    GravityNpc::launchNpc();
    launchDefendNpc();
}

void WhitesnailNpc::onSchedule(float dt) { GravityNpc::onSchedule(dt); }

void WhitesnailNpc::baseMove(float dt) {
    // Falling goes on while withdrawn; on the ground a withdrawn snail stays put.
    if (falling_) {
        GravityNpc::baseMove(dt);
        return;
    }
    if (waiting_ || defending_) return;
    BaseNpc::baseMove(dt);
}

engine::FiniteTimeAction* WhitesnailNpc::getDieAction(int kind) { return DefendNpc::getDieAction(kind); }
