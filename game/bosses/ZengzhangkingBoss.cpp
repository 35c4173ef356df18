/*
 * Adds a repeating 10 s attack to the growing, jumping boss: startShoot begins it, and 0.3 s later
 * endShoot closes it and sends the wave the way the boss faces.
 */
#include "game/bosses/ZengzhangkingBoss.h"

#include "game/projectiles/SlashwaveBullet.h"

namespace {
constexpr float kShootInterval = 10;
constexpr float kAttackTime = 0.3f;
}  // namespace

void ZengzhangkingBoss::launchBoss() {
    GrowingJumpBoss::launchBoss();
    runEvery(kShootInterval, [this] { startShoot(); });
}

void ZengzhangkingBoss::startShoot() {
    // When beginAttack refuses, no endShoot is queued for that turn.
    if (beginAttack()) runAfter(kAttackTime, [this] { endShoot(); });
}

void ZengzhangkingBoss::endShoot() {
    endAttack();
    // Along the ground at the boss's feet.
    fireBullet(SlashwaveBullet::create(getScaleX() == -1 ? 0.0f : 180.0f),
               engine::Vec2(getPositionX(), getPositionY() - getContentSize().height / 2));
}
