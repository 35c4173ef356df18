#include "game/enemies/roster/MousecannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{5, 0.1f, 0.2f, SHELL_MOUSECANNON, -0.1f, 1, true};
}  // namespace

void MousecannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void MousecannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void MousecannonNpc::delayShoot() { fireShot(kShot); }
