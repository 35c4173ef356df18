#include "game/enemies/roster/ActiniacannonNpc.h"

namespace {
constexpr float kBoxHeightFactor = 1.15f;
// frames, frame time, shot delay, shell, shot height offset, z-level
constexpr CannonNpc::Shot kShot{6, 0.1f, 0.3f, SHELL_ACTINIACANNON, -0.1f, 1, true};
}  // namespace

void ActiniacannonNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void ActiniacannonNpc::startShootSkill() {
    playShotAnim(kShot, [this] { delayShoot(); });
}

void ActiniacannonNpc::delayShoot() { fireShot(kShot); }
