#include "game/enemies/roster/GourdcannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{2, 0.3f, 0.3f, SHELL_GOURDCANNON, -0.1f, -1, true};
}  // namespace

void GourdcannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void GourdcannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void GourdcannonNpc::delayShoot() { fireShot(kShot); }
