#include "game/enemies/roster/TreecannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{4, 0.2f, 0.6f, SHELL_TREECANNON, -0.15f, -1, true};
}  // namespace

void TreecannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void TreecannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void TreecannonNpc::delayShoot() { fireShot(kShot); }
