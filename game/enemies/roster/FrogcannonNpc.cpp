#include "game/enemies/roster/FrogcannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{4, 0.1f, 0.4f, SHELL_FROGCANNON, 0.15f, -1, true};
}  // namespace

void FrogcannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void FrogcannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void FrogcannonNpc::delayShoot() { fireShot(kShot); }
