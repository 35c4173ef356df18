#include "game/bosses/HeiwuchangBoss.h"

#include "engine/core/Random.h"
#include "engine/runtime/Actions.h"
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
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 10;
constexpr float kSpeedupFactor = 2;
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 1;
}  // namespace

void HeiwuchangBoss::launchBoss() {
    BaseBoss::launchBoss();
    summonLimit = kSummonLimitMin + engine::Random::nextInt(0, kSummonLimitRange - 1);
    runAfter(static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1)),
             [this] { createGhost(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void HeiwuchangBoss::onSchedule(float dt) {
    if (summoning) return;
    BaseBoss::onSchedule(dt);
}

void HeiwuchangBoss::createGhost() {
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

void HeiwuchangBoss::delayAddGhost() {
    addSummonedNpc(makeSummonNode(kGhostId, kGhostFrame, getPositionX() / cellWidth(), getPositionY() / cellHeight()));
}

void HeiwuchangBoss::endCreateGhost() {
    playMovement("walk");
    summoning = false;
}

void HeiwuchangBoss::startSpeedup() {
    startSpeedupBy(kSpeedupFactor);
    addSpeedupEffect(this, engine::Vec2(0, kEffectOffsetY * getContentSize().height), kEffectScale,
                     kSpeedupEffectTag);
}

void HeiwuchangBoss::endSpeedup() {
    endSpeedupBy(kSpeedupFactor);
    removeChildByTag(kSpeedupEffectTag);
}
