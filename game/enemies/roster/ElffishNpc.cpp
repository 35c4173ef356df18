/*
 * Leaps from origin height to origin height: each landing stops the fish, waits groundWait_,
 * relaunches it at jumpSpeed_ and reverses its horizontal run.
 */
#include "game/enemies/roster/ElffishNpc.h"

#include "engine/scene/actions/Actions.h"

void ElffishNpc::launchNpc() {
    JumpNpc::launchNpc();
    horSpeed_ = -horSpeed_;
}

bool ElffishNpc::checkCollisionVer() {
    if (onGround_) return false;  // resting
    // The speed test matters at take-off, when the fish is still at the origin but rising and must
    // not land again.
    if (getPositionY() > origin_.y || verSpeed_ >= 0) return false;
    verSpeed_ = 0;
    onGround_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(groundWait_), engine::CallFunc::create([this] {
                                           onGround_ = false;
                                           verSpeed_ = jumpSpeed_;
                                           startJump();
                                       })));
    endJump();
    horSpeed_ = -horSpeed_;
    faceMotion();
    return true;
}
