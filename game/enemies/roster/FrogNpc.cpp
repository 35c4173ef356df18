#include "game/enemies/roster/FrogNpc.h"

#include "engine/runtime/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/world/EntityArt.h"

namespace {
constexpr int kJumpFrames = 3;
constexpr float kJumpFrameTime = 0.1f;
}  // namespace

void FrogNpc::startJump() {
    onGround = false;
    verSpeed = jumpSpeed;
    if (!picture) return;
    if (engine::ActionInterval* anim = entityart::animateOnce(picName, kJumpFrames, kJumpFrameTime)) picture->runAction(anim);
}

void FrogNpc::endJump() {
    if (!picture) return;
    picture->setRotation(0);
    picture->stopAllActions();
    showRestFrame();
}
