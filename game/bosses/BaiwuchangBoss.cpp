/*
 * A boss that, once launched, runs two timed routines side by side: summoning helpers and short
 * bursts of speed. createGhost hands runSummon the steps of a summon, including itself as the next
 * try, and delayAddGhost picks which helper appears. The summoning_ flag ties this to the frame
 * update, which stands still while it is set.
 */
#include "game/bosses/BaiwuchangBoss.h"

#include "engine/core/Random.h"
#include "game/enemies/roster/KitoNpc.h"

namespace {
constexpr int kSummonLimitMin = 3;
constexpr int kSummonLimitRange = 3;
// Add after 0.7 s, end after 0.5 s, the next try 10 to 15 s later.
constexpr BaseBoss::SummonTiming kSummon{0.7f, 0.5f, 10, 6};
constexpr int kGhostId = 14001;
constexpr const char* kGhostFrame = "ghost_0.png";
constexpr int kKitoId = 14002;
constexpr const char* kKitoFrame = "kito_0.png";
constexpr float kKitoAxeSpeed = 450;
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 5;
constexpr float kSpeedupFactor = 3;
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 1;
}  // namespace

BaiwuchangBoss::BaiwuchangBoss() { rightFacingScale_ = -1; }

void BaiwuchangBoss::launchBoss() {
    BaseBoss::launchBoss();
    summonLimit_ = randomWhole(kSummonLimitMin, kSummonLimitRange);
    // The first summon waits as long as the later ones, so none comes in the first 10 s.
    runAfter(randomSeconds(kSummon.nextMin, kSummon.nextRange), [this] { createGhost(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void BaiwuchangBoss::onSchedule(float dt) {
    // Returning before the base call suspends the base class's frame work too, not just the
    // turning towards the hero.
    if (summoning_) return;
    BaseBoss::onSchedule(dt);
    if (bossState_ == kStateActive) faceHeroReversed();
}

void BaiwuchangBoss::createGhost() {
    runSummon(summonLimit_, summoning_, true, kSummon, [this] { delayAddGhost(); }, [this] { endCreateGhost(); },
              [this] { createGhost(); });
}

void BaiwuchangBoss::delayAddGhost() {
    // Odd draws give the ghost, even ones the axe thrower, so about half each.
    if (engine::Random::rand() % 2 == 1) {
        addSummonedNpc(
            makeSummonNode(kGhostId, kGhostFrame, getPositionX() / cellWidth(), getPositionY() / cellHeight()));
        return;
    }
    // The axe thrower stands on the boss's floor row.
    MapNodeData* node =
        makeSummonNode(kKitoId, kKitoFrame, getPositionX() / cellWidth(),
                       (getPositionY() - getContentSize().height / 2 + cellHeight() / 2) / cellHeight());
    // Created here instead of from the node alone because the axe speed is set on the KitoNpc
    // itself. Its row comes from the boss's lower edge plus half a cell: with centre 200, height
    // 160 and cells of 80, (200 - 80 + 40) / 80 = 2.
    KitoNpc* kito = engine::makeAutoreleased<KitoNpc>();
    if (!kito) return;
    kito->setMapNodeData(node);
    kito->launchNpc();
    kito->setBulletSpeed(kKitoAxeSpeed);
    addSummonedNpc(kito);
}

void BaiwuchangBoss::endCreateGhost() {
    playMovement("walk");
    // Until this is cleared, onSchedule keeps returning early and the boss stays suspended.
    summoning_ = false;
}

void BaiwuchangBoss::startSpeedup() {
    startSpeedupOnBoss(kSpeedupFactor, kEffectOffsetY, kEffectScale, kSpeedupEffectTag);
}

void BaiwuchangBoss::endSpeedup() {
    // Factor and tag must match those in startSpeedup, so that the same speed change and effect
    // are undone.
    endSpeedupOnBoss(kSpeedupFactor, kSpeedupEffectTag);
}
