/*
 * Plays the firing animation and chains the shot behind it in one sequence, so the shot's moment
 * follows the animation's length and no separate delay is kept.
 */
#include "game/enemies/roster/FiretreeNpc.h"

#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kBoxHeightFactor = 1.12f;
// The shot leaves at the end of the animation; the delay is unused.
constexpr CannonNpc::Shot kShot{6, 0.1f, 0.0f, SHELL_FIRETREE, -0.1f, 0, false};
}  // namespace

void FiretreeNpc::launchNpc() {
    ShootNpc::launchNpc();
    launchCannonNpc();
    standAsCannon(kBoxHeightFactor);
}

void FiretreeNpc::startShootSkill() {
    if (!picture_) return;
    std::vector<engine::FiniteTimeAction*> steps;
    // Without an animation the sequence holds just the call, so the shot still leaves.
    if (engine::ActionInterval* anim = entityart::animateOnce(picName_, kShot.frames, kShot.frameTime)) steps.push_back(anim);
    steps.push_back(engine::CallFunc::create([this] { delayShoot(); }));
    picture_->runAction(engine::Sequence::create(steps));
}

void FiretreeNpc::delayShoot() {
    // The rest frame comes last because the animation has ended on its own final frame.
    fireShot(kShot);
    showRestFrame();
}
