/*
 * Adds the speed-up skill to the walker, running its step after the walking step.
 */
#include "game/enemies/roster/TauNpc.h"

void TauNpc::launchNpc() {
    GravityNpc::launchNpc();
    launchSpeedupSkillNpc();
}

void TauNpc::onSchedule(float dt) {
    GravityNpc::onSchedule(dt);
    scheduleSpeedUp(dt);
}
