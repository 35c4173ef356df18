#include "game/bosses/ChiguokingBoss.h"

#include "engine/scene/Armature.h"

namespace {
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 10;
constexpr float kSpeedupFactor = 2;
constexpr float kEffectOffsetY = 0.05f;  // x boss height
constexpr float kEffectScale = 0.75f;
constexpr int kEffectZ = 100;
}  // namespace

void ChiguokingBoss::launchBoss() {
    GrowingJumpBoss::launchBoss();
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
}

void ChiguokingBoss::endGrowBig() {
    // Falls back to the floor instead of being lowered.
    shrinkBack(baseSize_, false);
    onGround_ = false;
    grown_ = false;
}

void ChiguokingBoss::startSpeedup() {
    startSpeedupBy(kSpeedupFactor);
    if (!armature_) return;
    // Offsets are from the armature's centre, as for the walkers' effects.
    const engine::Vec2 centre = armature_->getAnchorPointInPoints();
    addSpeedupEffect(armature_, centre + engine::Vec2(0, kEffectOffsetY * getContentSize().height), kEffectScale,
                     kSpeedupEffectTag, kEffectZ);
}

void ChiguokingBoss::endSpeedup() {
    endSpeedupBy(kSpeedupFactor);
    if (armature_) armature_->removeChildByTag(kSpeedupEffectTag);
}
