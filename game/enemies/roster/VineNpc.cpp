/*
 * Grows and shrinks in an endless sequence built at launch, with no per-frame update. The out_
 * flag, switched by that sequence, decides whether touch and shots have an effect.
 */
#include "game/enemies/roster/VineNpc.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kGrowFrameTime = 0.1f;
}  // namespace

void VineNpc::launchNpc() {
    BaseNpc::launchNpc();
    if (picture_) picture_->stopAllActions();
    // The flag is set as soon as growing starts and cleared as soon as shrinking starts, without
    // waiting for either animation, so the vine is active for firstWait_ per round.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(secondWait_), engine::CallFunc::create([this] { playAttackAnim(); }),
        engine::CallFunc::create([this] { out_ = true; }), engine::DelayTime::create(firstWait_),
        engine::CallFunc::create([this] { moveDownAnim(); }), engine::CallFunc::create([this] { out_ = false; }))));
}

void VineNpc::playAttackAnim() {
    if (!picture_) return;
    if (engine::ActionInterval* grow = entityart::animateOnce(picName_, frameCount_, kGrowFrameTime)) picture_->runAction(grow);
}

// Shrinking is the growing animation played backwards, so it needs no frames of its own.
void VineNpc::moveDownAnim() {
    if (!picture_) return;
    if (engine::ActionInterval* grow = entityart::animateOnce(picName_, frameCount_, kGrowFrameTime)) {
        if (engine::ActionInterval* shrink = grow->reverse()) picture_->runAction(shrink);
    }
}

int VineNpc::checkCollisionHero(float dx, float dy) {
    return out_ ? StickNpc::checkCollisionHero(dx, dy) : kContactNone;
}

void VineNpc::beShoot() {
    if (out_) BaseNpc::beShoot();
}
