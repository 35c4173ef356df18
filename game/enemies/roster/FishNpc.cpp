#include "game/enemies/roster/FishNpc.h"

#include "engine/runtime/Actions.h"

void FishNpc::launchNpc() { JumpNpc::launchNpc(); }

void FishNpc::baseMove(float dt) { JumpNpc::baseMove(dt); }

bool FishNpc::checkCollisionVer() {
    if (onGround) return false;  // resting at the origin
    if (getPositionY() > origin.y) return false;
    verSpeed = 0;
    onGround = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(groundWait), engine::CallFunc::create([this] {
                                           onGround = false;
                                           verSpeed = jumpSpeed;
                                           startJump();
                                       })));
    endJump();
    return true;
}
