#include "game/bosses/ZengzhangkingBoss.h"

#include "game/projectiles/SlashwaveBullet.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
constexpr float kShootInterval = 10;
constexpr float kAttackTime = 0.3f;
}  // namespace

ZengzhangkingBoss::ZengzhangkingBoss() { rightFacingScale = -1; }

void ZengzhangkingBoss::launchBoss() {
    JumpBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowBig(); });
    runEvery(kShootInterval, [this] { startShoot(); });
}

void ZengzhangkingBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int ZengzhangkingBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void ZengzhangkingBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void ZengzhangkingBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void ZengzhangkingBoss::endGrowBig() {
    shrinkBack(baseSize, true);
    grown = false;
}

void ZengzhangkingBoss::startShoot() {
    if (!onGround) return;
    attacking = true;
    playMovement("attack");
    runAfter(kAttackTime, [this] { endShoot(); });
}

void ZengzhangkingBoss::endShoot() {
    playMovement("walk");
    attacking = false;
    // Along the ground at the boss's feet.
    fireBullet(SlashwaveBullet::create(getScaleX() == -1 ? 0.0f : 180.0f),
               engine::Vec2(getPositionX(), getPositionY() - getContentSize().height / 2));
}
