#include "game/bosses/GrowingJumpBoss.h"

namespace {
constexpr float kGrowInterval = 15;
}  // namespace

GrowingJumpBoss::GrowingJumpBoss() { rightFacingScale = -1; }

void GrowingJumpBoss::launchBoss() {
    JumpBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, growHold, [this] { endGrowBig(); });
}

void GrowingJumpBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int GrowingJumpBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void GrowingJumpBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void GrowingJumpBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void GrowingJumpBoss::endGrowBig() {
    shrinkBack(baseSize, true);
    grown = false;
}

bool GrowingJumpBoss::beginAttack() {
    if (!onGround) return false;
    attacking = true;
    playMovement("attack");
    return true;
}

void GrowingJumpBoss::endAttack() {
    playMovement("walk");
    attacking = false;
}
