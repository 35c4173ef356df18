/*
 * Combines hopping with a cycle of growing and shrinking, and offers children an attack during
 * which the boss stands still. The flag grown decides whether shots count and the hero is blocked;
 * attacking holds back the frame step from beginAttack() to endAttack().
 */
#include "game/bosses/HeavenlyKingBoss.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
}  // namespace

HeavenlyKingBoss::HeavenlyKingBoss() { rightFacingScale = -1; }

void HeavenlyKingBoss::launchBoss() {
    JumpBoss::launchBoss();
    baseSize = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowBig(); });
}

void HeavenlyKingBoss::onSchedule(float dt) {
    if (attacking) return;
    jumpFrame(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int HeavenlyKingBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void HeavenlyKingBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void HeavenlyKingBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void HeavenlyKingBoss::endGrowBig() {
    shrinkBack(baseSize, true);
    grown = false;
}

bool HeavenlyKingBoss::beginAttack() {
    // An attack begun in the air would leave the boss hanging there, since onSchedule() skips the
    // jump frame while attacking is set.
    if (!onGround) return false;
    attacking = true;
    playMovement("attack");
    return true;
}

void HeavenlyKingBoss::endAttack() {
    playMovement("walk");
    attacking = false;
}
