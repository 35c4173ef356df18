#include "game/enemies/roster/FishcannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{4, 0.1f, 0.2f, SHELL_FISHCANNON, 0.2f, -1, true};
}  // namespace

void FishcannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void FishcannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void FishcannonNpc::delayShoot() { fireShot(kShot); }
