/*
 * Runs a jumping boss that fires volleys of three shots on a timer. The flag attacking_ links the
 * two: startShoot() raises it, endShoot() clears it and fires, and in between onSchedule() skips
 * both moving and turning.
 */
#include "game/bosses/DaybreakBoss.h"

#include "game/projectiles/Bullet.h"

namespace {
constexpr float kVolleyInterval = 10;
constexpr unsigned kShotsPerVolley = 3;
constexpr float kAttackTime = 0.2f;
constexpr float kShotPause = 0.5f;
constexpr ShellType kShot = SHELL_DAYBREAK;  // 12
}  // namespace

DaybreakBoss::DaybreakBoss() { rightFacingScale_ = -1; }

void DaybreakBoss::launchBoss() {
    JumpBoss::launchBoss();
    runEvery(kVolleyInterval, [this] { dealShoot(); });
}

void DaybreakBoss::onSchedule(float dt) {
    if (attacking_) return;
    jumpFrame(dt);
    if (bossState_ == kStateActive) faceHeroReversed();
}

void DaybreakBoss::dealShoot() {
    runVolley(kShotsPerVolley, [this] { startShoot(); }, kAttackTime, [this] { endShoot(); }, kShotPause);
}

void DaybreakBoss::startShoot() {
    attacking_ = true;
    playMovement("attack");
}

void DaybreakBoss::endShoot() {
    playMovement("walk");
    attacking_ = false;
    // The armature faces left, so a scale of -1 means the boss looks right and the shot leaves at
    // 0 degrees.
    fireBullet(Bullet::create(kShot, getScaleX() == -1 ? 0.0f : 180.0f), getPosition());
}
