#include "game/enemies/roster/FlowercannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{4, 0.2f, 0.6f, SHELL_FLOWERCANNON, 0.1f, 1, true};
}  // namespace

void FlowercannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void FlowercannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void FlowercannonNpc::delayShoot() { fireShot(kShot); }
