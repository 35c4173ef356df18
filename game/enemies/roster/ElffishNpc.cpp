#include "game/enemies/roster/ElffishNpc.h"

#include "engine/runtime/Actions.h"

void ElffishNpc::launchNpc() {
    JumpNpc::launchNpc();
    horSpeed = -horSpeed;
}

bool ElffishNpc::checkCollisionVer() {
    if (onGround) return false;  // resting
    if (getPositionY() > origin.y || verSpeed >= 0) return false;
    verSpeed = 0;
    onGround = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(groundWait), engine::CallFunc::create([this] {
                                           onGround = false;
                                           verSpeed = jumpSpeed;
                                           startJump();
                                       })));
    endJump();
    horSpeed = -horSpeed;
    faceMotion();
    return true;
}
