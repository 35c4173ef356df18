#include "game/enemies/roster/VineNpc.h"

#include "engine/runtime/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kGrowFrameTime = 0.1f;
}  // namespace

void VineNpc::launchNpc() {
    BaseNpc::launchNpc();
    if (picture) picture->stopAllActions();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(secondWait), engine::CallFunc::create([this] { playAttackAnim(); }),
        engine::CallFunc::create([this] { out = true; }), engine::DelayTime::create(firstWait),
        engine::CallFunc::create([this] { moveDownAnim(); }), engine::CallFunc::create([this] { out = false; }))));
}

void VineNpc::playAttackAnim() {
    if (!picture) return;
    if (engine::ActionInterval* grow = entityart::animateOnce(picName, frameCount, kGrowFrameTime)) picture->runAction(grow);
}

void VineNpc::moveDownAnim() {
    if (!picture) return;
    if (engine::ActionInterval* grow = entityart::animateOnce(picName, frameCount, kGrowFrameTime)) {
        if (engine::ActionInterval* shrink = grow->reverse()) picture->runAction(shrink);
    }
}

int VineNpc::checkCollisionHero(float dx, float dy) {
    return out ? StickNpc::checkCollisionHero(dx, dy) : kContactNone;
}

void VineNpc::beShoot() {
    if (out) BaseNpc::beShoot();
}
