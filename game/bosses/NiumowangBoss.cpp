/*
 * Runs a walking boss that sends shock waves at random intervals and speeds up on a cycle of its
 * own. startShoot() halts the walk through attacking_, and endShoot() releases it and fires.
 */
#include "game/bosses/NiumowangBoss.h"

#include "game/projectiles/ShockwaveBullet.h"

namespace {
constexpr float kAttackTime = 0.2f;
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 5;
constexpr float kSpeedupFactor = 2;
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 1;
}  // namespace

void NiumowangBoss::launchBoss() {
    BaseBoss::launchBoss();
    runAfter(randomSeconds(attackTimeMin_, attackTimeRange_), [this] { startShoot(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void NiumowangBoss::onSchedule(float dt) {
    if (attacking_) return;
    BaseBoss::onSchedule(dt);
}

void NiumowangBoss::startShoot() {
    attacking_ = true;
    playMovement("attack");
    const float next = randomSeconds(attackTimeMin_, attackTimeRange_);
    // Each attack books the next one itself, with a wait drawn anew, so there is no fixed beat.
    runThen(kAttackTime, [this] { endShoot(); }, next, [this] { startShoot(); });
}

void NiumowangBoss::endShoot() {
    playMovement("walk");
    attacking_ = false;
    // This armature faces right, so a scale of -1 means the boss looks left, at 180 degrees.
    fireBullet(ShockwaveBullet::create(getScaleX() == -1 ? 180.0f : 0.0f), getPosition());
}

void NiumowangBoss::startSpeedup() {
    startSpeedupOnBoss(kSpeedupFactor, kEffectOffsetY, kEffectScale, kSpeedupEffectTag);
}

void NiumowangBoss::endSpeedup() {
    endSpeedupOnBoss(kSpeedupFactor, kSpeedupEffectTag);
}
