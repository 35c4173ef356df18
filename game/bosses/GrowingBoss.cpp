/*
 * A timed cycle switches grown_ on and off; while it is set, beShoot() drops the hit before
 * BaseBoss gets it, and contact is checked with the flag on.
 */
#include "game/bosses/GrowingBoss.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
}  // namespace

GrowingBoss::GrowingBoss() { rightFacingScale_ = -1; }

void GrowingBoss::launchBoss() {
    BaseBoss::launchBoss();
    // Taken before the first growth, as growing and shrinking both work from it.
    baseSize_ = getContentSize();
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowbig(); });
}

int GrowingBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown_); }

void GrowingBoss::beShoot() {
    if (grown_) return;
    BaseBoss::beShoot();
}

void GrowingBoss::startGrowbig() {
    growBig(growScale_, baseSize_);
    grown_ = true;
}

void GrowingBoss::endGrowbig() {
    shrinkBack(baseSize_, true);
    grown_ = false;
}
