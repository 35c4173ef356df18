/*
 * Summoning runs as a chain: launchBoss() sets the first try, createGhost() hands its steps to
 * runSummon(), and the last of these is createGhost() again. summoning_ halts the walk until
 * endCreateGhost() clears it. The speed-up runs on a cycle of its own, timed by the tuning, which
 * also decides whether axe throwers can come.
 */
#include "game/bosses/WuchangBoss.h"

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
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 1;
}  // namespace

// Only a reference to the tuning is kept, so it must outlive the boss, as Heiwuchang's static one
// does.
WuchangBoss::WuchangBoss(const Tuning& tuning) : tuning_(tuning) {
    if (tuning_.white) rightFacingScale_ = -1;
}

void WuchangBoss::launchBoss() {
    BaseBoss::launchBoss();
    summonLimit_ = randomWhole(kSummonLimitMin, kSummonLimitRange);
    runAfter(randomSeconds(kSummon.nextMin, kSummon.nextRange), [this] { createGhost(); });
    runCycle(tuning_.speedupInterval, [this] { startSpeedup(); }, tuning_.speedupHold, [this] { endSpeedup(); });
}

void WuchangBoss::onSchedule(float dt) {
    if (summoning_) return;
    BaseBoss::onSchedule(dt);
    if (tuning_.white && bossState_ == kStateActive) faceHeroReversed();
}

void WuchangBoss::createGhost() {
    runSummon(summonLimit_, summoning_, true, kSummon, [this] { delayAddGhost(); }, [this] { endCreateGhost(); },
              [this] { createGhost(); });
}

void WuchangBoss::delayAddGhost() {
    // The black one stops at the first test and draws no random number. For the white one an even
    // draw, say 6, gives an axe thrower and an odd one a ghost.
    if (tuning_.white && engine::Random::rand() % 2 != 1) {
        addAxeThrower();
        return;
    }
    addSummonedNpc(makeSummonNode(kGhostId, kGhostFrame, getPositionX() / cellWidth(), getPositionY() / cellHeight()));
}

// With the boss at y 200 and 120 high, and cells 40 high, the row is (200 - 60 + 20) / 40 = 4,
// while a ghost would get 200 / 40 = 5.
void WuchangBoss::addAxeThrower() {
    // The axe thrower stands on the boss's floor row.
    MapNodeData* node =
        makeSummonNode(kKitoId, kKitoFrame, getPositionX() / cellWidth(),
                       (getPositionY() - getContentSize().height / 2 + cellHeight() / 2) / cellHeight());
    KitoNpc* kito = engine::makeAutoreleased<KitoNpc>();
    if (!kito) return;
    kito->setMapNodeData(node);
    kito->launchNpc();
    kito->setBulletSpeed(kKitoAxeSpeed);
    addSummonedNpc(kito);
}

void WuchangBoss::endCreateGhost() {
    playMovement("walk");
    summoning_ = false;
}

void WuchangBoss::startSpeedup() {
    startSpeedupOnBoss(tuning_.speedupFactor, kEffectOffsetY, kEffectScale, tuning_.speedupEffectTag);
}

void WuchangBoss::endSpeedup() { endSpeedupOnBoss(tuning_.speedupFactor, tuning_.speedupEffectTag); }
