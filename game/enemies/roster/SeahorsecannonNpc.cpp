#include "game/enemies/roster/SeahorsecannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{6, 0.1f, 0.3f, SHELL_SEAHORSECANNON, -0.1f, 0, false};
}  // namespace

void SeahorsecannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void SeahorsecannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void SeahorsecannonNpc::delayShoot() { fireShot(kShot); }
