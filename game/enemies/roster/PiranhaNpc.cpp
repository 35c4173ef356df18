/*
 * Moves the plant up and down in an endless sequence built once at launch, with no per-frame
 * update. The same sequence opens and closes the time in which a shot counts.
 */
#include "game/enemies/roster/PiranhaNpc.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kBiteDelay = 0.05f;
constexpr float kBiteFrameTime = 0.05f;
}  // namespace

void PiranhaNpc::launchNpc() {
    BaseNpc::launchNpc();
    if (picture_) picture_->stopAllActions();
    // A node whose second range exceeds its first would give a negative time.
    const float d = std::max(0.0f, (firstRange_ - secondRange_) / kRiseSpeed);
    // One round: wait secondWait_ below, rise, wait firstWait_ at the top, sink. The two moves are
    // exact opposites, so the plant does not drift over many rounds. With ranges 90 and 30 each
    // move takes 60 / 300 = 0.2 seconds.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(secondWait_), engine::CallFunc::create([this] { playAttackAnim(); }),
        engine::MoveBy::create(d, engine::Vec2(0, firstRange_)), engine::CallFunc::create([this] { endAttackAnim(); }),
        engine::DelayTime::create(firstWait_), engine::CallFunc::create([this] { vulnerable_ = false; }),
        engine::MoveBy::create(d, engine::Vec2(0, -firstRange_)))));
}

void PiranhaNpc::playAttackAnim() {
    if (!picture_) return;
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(kBiteDelay)};
    if (engine::ActionInterval* anim = entityart::animateOnce(picName_, frameCount_, kBiteFrameTime)) steps.push_back(anim);
    picture_->runAction(engine::Sequence::create(steps));
}

// Called on reaching the top: the biting stops and shots begin to count.
void PiranhaNpc::endAttackAnim() {
    if (picture_) picture_->stopAllActions();
    vulnerable_ = true;
}

void PiranhaNpc::beShoot() {
    if (vulnerable_) BaseNpc::beShoot();
}
