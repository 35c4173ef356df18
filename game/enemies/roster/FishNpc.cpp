/*
 * Hands launch and movement to the hopper and replaces its landing test: the fish lands at its
 * origin height, not on blocks.
 */
#include "game/enemies/roster/FishNpc.h"

#include "engine/scene/actions/Actions.h"

void FishNpc::launchNpc() { JumpNpc::launchNpc(); }

void FishNpc::baseMove(float dt) { JumpNpc::baseMove(dt); }

bool FishNpc::checkCollisionVer() {
    if (onGround_) return false;  // resting at the origin
    if (getPositionY() > origin_.y) return false;
    verSpeed_ = 0;
    onGround_ = true;
    // onGround_ stays true during the wait, so the check above returns early and queues no second
    // leap.
    runAction(engine::Sequence::create(engine::DelayTime::create(groundWait_), engine::CallFunc::create([this] {
                                           onGround_ = false;
                                           verSpeed_ = jumpSpeed_;
                                           startJump();
                                       })));
    endJump();
    return true;
}
