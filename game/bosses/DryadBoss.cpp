/*
 * Adds timed summoning to a hopping boss. launchBoss() draws the enemy limit once and times the
 * first try; from then on createImmortality() hands runSummon() the steps, with itself as the next
 * try. While summoning_ is set the boss does not move, even in mid-air, until
 * endCreateImmortallity() clears it.
 */
#include "game/bosses/DryadBoss.h"

#include "game/level/MapNodeData.h"

namespace {
constexpr int kSummonLimitMin = 3;
constexpr int kSummonLimitRange = 2;
// Add after 0.7 s, end after 1 s, the next try 10 to 15 s later.
constexpr BaseBoss::SummonTiming kSummon{0.7f, 1, 10, 6};
constexpr int kImmortalityId = 12000;
constexpr const char* kImmortalityFrame = "immortality_0.png";
constexpr float kSummonDrop = 20;  // the immortal appears a little below the boss's centre
}  // namespace

void DryadBoss::launchBoss() {
    JumpBoss::launchBoss();
    summonLimit_ = randomWhole(kSummonLimitMin, kSummonLimitRange);
    runAfter(randomSeconds(kSummon.nextMin, kSummon.nextRange), [this] { createImmortality(); });
}

void DryadBoss::onSchedule(float dt) {
    if (summoning_) return;
    JumpBoss::onSchedule(dt);
}

void DryadBoss::createImmortality() {
    runSummon(summonLimit_, summoning_, true, kSummon, [this] { delayAddImmortality(); },
              [this] { endCreateImmortallity(); }, [this] { createImmortality(); });
}

void DryadBoss::delayAddImmortality() {
    // The node's place is given in map cells, so panel positions are divided by the cell size: x
    // 450 with cells 100 wide is 4.5.
    addSummonedNpc(makeSummonNode(kImmortalityId, kImmortalityFrame, getPositionX() / cellWidth(),
                                  (getPositionY() - kSummonDrop) / cellHeight()));
}

void DryadBoss::endCreateImmortallity() {
    playMovement("walk");
    summoning_ = false;
}
