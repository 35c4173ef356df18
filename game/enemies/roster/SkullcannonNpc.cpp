#include "game/enemies/roster/SkullcannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{6, 0.1f, 0.3f, SHELL_SKULLCANNON, -0.1f, 0, false};
}  // namespace

void SkullcannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void SkullcannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void SkullcannonNpc::delayShoot() { fireShot(kShot); }
