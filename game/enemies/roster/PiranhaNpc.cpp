#include "game/enemies/roster/PiranhaNpc.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kBiteDelay = 0.05f;
constexpr float kBiteFrameTime = 0.05f;
}  // namespace

void PiranhaNpc::launchNpc() {
    BaseNpc::launchNpc();
    if (picture) picture->stopAllActions();
    // A node whose second range exceeds its first would give a negative time.
    const float d = std::max(0.0f, (firstRange - secondRange) / kRiseSpeed);
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(secondWait), engine::CallFunc::create([this] { playAttackAnim(); }),
        engine::MoveBy::create(d, engine::Vec2(0, firstRange)), engine::CallFunc::create([this] { endAttackAnim(); }),
        engine::DelayTime::create(firstWait), engine::CallFunc::create([this] { vulnerable = false; }),
        engine::MoveBy::create(d, engine::Vec2(0, -firstRange)))));
}

void PiranhaNpc::playAttackAnim() {
    if (!picture) return;
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(kBiteDelay)};
    if (engine::ActionInterval* anim = entityart::animateOnce(picName, frameCount, kBiteFrameTime)) steps.push_back(anim);
    picture->runAction(engine::Sequence::create(steps));
}

void PiranhaNpc::endAttackAnim() {
    if (picture) picture->stopAllActions();
    vulnerable = true;
}

void PiranhaNpc::beShoot() {
    if (vulnerable) BaseNpc::beShoot();
}
