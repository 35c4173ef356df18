/*
 * Adds a grow cycle and a stand-still attack to the hopping movement. While grown_ is set, shots
 * are ignored and the hero is blocked. While attacking_ is set the whole frame step is skipped, so
 * a child that calls beginAttack() must call endAttack() later or the boss stays frozen.
 */
#include "game/bosses/GrowingJumpBoss.h"

namespace {
constexpr float kGrowInterval = 15;
}  // namespace

GrowingJumpBoss::GrowingJumpBoss() { rightFacingScale_ = -1; }

void GrowingJumpBoss::launchBoss() {
    JumpBoss::launchBoss();
    // Read before the first growth, as growBig() and shrinkBack() both work from it.
    baseSize_ = getContentSize();
    // endGrowBig() is virtual, so a child's own ending, such as ChiguokingBoss's, runs here.
    runCycle(kGrowInterval, [this] { startGrowbig(); }, growHold_, [this] { endGrowBig(); });
}

void GrowingJumpBoss::onSchedule(float dt) {
    if (attacking_) return;
    jumpFrame(dt);
    if (bossState_ == kStateActive) faceHeroReversed();
}

int GrowingJumpBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown_); }

void GrowingJumpBoss::beShoot() {
    if (grown_) return;
    BaseBoss::beShoot();
}

void GrowingJumpBoss::startGrowbig() {
    growBig(growScale_, baseSize_);
    grown_ = true;
}

void GrowingJumpBoss::endGrowBig() {
    shrinkBack(baseSize_, true);
    grown_ = false;
}

bool GrowingJumpBoss::beginAttack() {
    if (!onGround_) return false;
    attacking_ = true;
    playMovement("attack");
    return true;
}

void GrowingJumpBoss::endAttack() {
    playMovement("walk");
    attacking_ = false;
}
