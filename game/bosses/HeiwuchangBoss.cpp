/*
 * Runs a walking boss with two independent timers, one for summoning ghosts and one for bursts of
 * speed. launchBoss() draws the enemy limit once and starts both. createGhost() passes itself to
 * runSummon() as the next try, and while summoning_ is set the frame step is skipped.
 */
#include "game/bosses/HeiwuchangBoss.h"

namespace {
constexpr int kSummonLimitMin = 3;
constexpr int kSummonLimitRange = 3;
// Add after 0.7 s, end after 0.5 s, the next try 10 to 15 s later.
constexpr BaseBoss::SummonTiming kSummon{0.7f, 0.5f, 10, 6};
constexpr int kGhostId = 14001;
constexpr const char* kGhostFrame = "ghost_0.png";
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 10;
constexpr float kSpeedupFactor = 2;
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 1;
}  // namespace

void HeiwuchangBoss::launchBoss() {
    BaseBoss::launchBoss();
    summonLimit_ = randomWhole(kSummonLimitMin, kSummonLimitRange);
    runAfter(randomSeconds(kSummon.nextMin, kSummon.nextRange), [this] { createGhost(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void HeiwuchangBoss::onSchedule(float dt) {
    if (summoning_) return;
    BaseBoss::onSchedule(dt);
}

void HeiwuchangBoss::createGhost() {
    runSummon(summonLimit_, summoning_, true, kSummon, [this] { delayAddGhost(); }, [this] { endCreateGhost(); },
              [this] { createGhost(); });
}

void HeiwuchangBoss::delayAddGhost() {
    // The ghost appears at the boss's own position, given in cells: x 250 with cells 100 wide
    // becomes 2.5.
    addSummonedNpc(makeSummonNode(kGhostId, kGhostFrame, getPositionX() / cellWidth(), getPositionY() / cellHeight()));
}

void HeiwuchangBoss::endCreateGhost() {
    playMovement("walk");
    // Must be cleared here, or onSchedule() would keep returning early and the boss would stay
    // rooted.
    summoning_ = false;
}

void HeiwuchangBoss::startSpeedup() {
    startSpeedupOnBoss(kSpeedupFactor, kEffectOffsetY, kEffectScale, kSpeedupEffectTag);
}

void HeiwuchangBoss::endSpeedup() {
    // Takes the same factor as startSpeedup(), so that the change can be undone exactly.
    endSpeedupOnBoss(kSpeedupFactor, kSpeedupEffectTag);
}
