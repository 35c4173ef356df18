#include "game/bosses/BaiwuchangBoss.h"

#include "engine/core/Random.h"
#include "engine/runtime/Actions.h"
#include "game/enemies/roster/KitoNpc.h"
#include "game/world/MapWorld.h"

namespace {
constexpr int kSummonLimitMin = 3;
constexpr int kSummonLimitRange = 3;
constexpr int kSummonTimeMin = 10;
constexpr int kSummonTimeRange = 6;
constexpr float kAddDelay = 0.7f;
constexpr float kSummonTime = 0.5f;
constexpr const char* kAppearAnim = "appearanim";
constexpr int kAppearFrames = 6;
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

BaiwuchangBoss::BaiwuchangBoss() { rightFacingScale = -1; }

void BaiwuchangBoss::launchBoss() {
    BaseBoss::launchBoss();
    summonLimit = kSummonLimitMin + engine::Random::nextInt(0, kSummonLimitRange - 1);
    runAfter(static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1)),
             [this] { createGhost(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void BaiwuchangBoss::onSchedule(float dt) {
    if (summoning) return;
    BaseBoss::onSchedule(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

void BaiwuchangBoss::createGhost() {
    MapWorld* world = MapWorld::current();
    if (world && world->getNpcNum() < summonLimit) {
        summoning = true;
        playMovement("attack");
        addPanelEffect(kAppearAnim, kAppearFrames, getPosition());
        runAfter(kAddDelay, [this] { delayAddGhost(); });
    }
    const float next = static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1));
    runAction(engine::Sequence::create(engine::DelayTime::create(kSummonTime),
                                       engine::CallFunc::create([this] { endCreateGhost(); }),
                                       engine::DelayTime::create(next),
                                       engine::CallFunc::create([this] { createGhost(); })));
}

void BaiwuchangBoss::delayAddGhost() {
    if (engine::Random::rand() % 2 == 1) {
        addSummonedNpc(
            makeSummonNode(kGhostId, kGhostFrame, getPositionX() / cellWidth(), getPositionY() / cellHeight()));
        return;
    }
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

void BaiwuchangBoss::endCreateGhost() {
    playMovement("walk");
    summoning = false;
}

void BaiwuchangBoss::startSpeedup() {
    startSpeedupBy(kSpeedupFactor);
    addSpeedupEffect(this, engine::Vec2(0, kEffectOffsetY * getContentSize().height), kEffectScale,
                     kSpeedupEffectTag);
}

void BaiwuchangBoss::endSpeedup() {
    endSpeedupBy(kSpeedupFactor);
    removeChildByTag(kSpeedupEffectTag);
}
