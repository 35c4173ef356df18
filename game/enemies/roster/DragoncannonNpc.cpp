#include "game/enemies/roster/DragoncannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{5, 0.1f, 0.3f, SHELL_DRAGONCANNON, -0.1f, 0, false};
}  // namespace

void DragoncannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void DragoncannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void DragoncannonNpc::delayShoot() { fireShot(kShot); }
