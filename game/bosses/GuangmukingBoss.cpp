#include "game/bosses/GuangmukingBoss.h"

#include "game/projectiles/Bullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
constexpr float kShootInterval = 10;
constexpr float kAttackTime = 0.3f;
constexpr ShellType kShot = SHELL_VENOM;  // 21
}  // namespace

GuangmukingBoss::GuangmukingBoss() { rightFacingScale = -1; }

void GuangmukingBoss::launchBoss() {
    JumpBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowBig(); });
    runEvery(kShootInterval, [this] { startShoot(); });
}

void GuangmukingBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int GuangmukingBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void GuangmukingBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void GuangmukingBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void GuangmukingBoss::endGrowBig() {
    shrinkBack(baseSize, true);
    grown = false;
}

void GuangmukingBoss::startShoot() {
    if (!onGround) return;
    attacking = true;
    playMovement("attack");
    runAfter(kAttackTime, [this] { endShoot(); });
}

void GuangmukingBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    const bool towardLeft = getScaleX() != -1;
    Bullet* bullet = Bullet::create(kShot, towardLeft ? 180.0f : 0.0f);
    if (!bullet) return;
    bullet->setPosition(getPosition());
    bullet->setScaleX(towardLeft ? 1.0f : -1.0f);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bullet, 0);
}
