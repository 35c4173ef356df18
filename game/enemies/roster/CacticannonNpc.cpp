#include "game/enemies/roster/CacticannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{4, 0.1f, 0.2f, SHELL_CACTICANNON, 0.05f, -1, true};
}  // namespace

void CacticannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void CacticannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void CacticannonNpc::delayShoot() { fireShot(kShot); }
