/*
 * Launches a roster cannon as shooter first, then as solid block, and uses shot_ for both
 * animation and bullet.
 */
#include "game/enemies/roster/CannonRoster.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
}  // namespace

void RosterCannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void RosterCannonNpc::startShootSkill() {
    playShotAnim(shot_, [this] { delayShoot(); });
}

void RosterCannonNpc::delayShoot() { fireShot(shot_); }
