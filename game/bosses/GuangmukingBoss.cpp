/*
 * Lets a growing, hopping boss fire a single shot 0.3 s after its attack movement starts, on a 10
 * s timer.
 */
#include "game/bosses/GuangmukingBoss.h"

#include "game/projectiles/Bullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kShootInterval = 10;
constexpr float kAttackTime = 0.3f;
constexpr ShellType kShot = SHELL_VENOM;  // 21
}  // namespace

void GuangmukingBoss::launchBoss() {
    GrowingJumpBoss::launchBoss();
    runEvery(kShootInterval, [this] { startShoot(); });
}

void GuangmukingBoss::startShoot() {
    // In the air beginAttack() returns false, so no endShoot() is timed and that turn is lost.
    if (beginAttack()) runAfter(kAttackTime, [this] { endShoot(); });
}

void GuangmukingBoss::endShoot() {
    endAttack();
    const bool towardLeft = getScaleX() != -1;
    Bullet* bullet = Bullet::create(kShot, towardLeft ? 180.0f : 0.0f);
    if (!bullet) return;
    bullet->setPosition(getPosition());
    // The shot is mirrored when it flies right.
    bullet->setScaleX(towardLeft ? 1.0f : -1.0f);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bullet, 0);
}
