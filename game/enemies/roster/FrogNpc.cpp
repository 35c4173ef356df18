/*
 * Gives the hopper a three-frame take-off animation and puts the picture back to rest on landing.
 */
#include "game/enemies/roster/FrogNpc.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/world/EntityArt.h"

namespace {
constexpr int kJumpFrames = 3;
constexpr float kJumpFrameTime = 0.1f;
}  // namespace

void FrogNpc::startJump() {
    onGround_ = false;
    verSpeed_ = jumpSpeed_;
    if (!picture_) return;
    if (engine::ActionInterval* anim = entityart::animateOnce(picName_, kJumpFrames, kJumpFrameTime)) picture_->runAction(anim);
}

void FrogNpc::endJump() {
    if (!picture_) return;
    picture_->setRotation(0);
    // A hop may end before the animation does; left running, it would draw over the rest frame.
    picture_->stopAllActions();
    showRestFrame();
}
