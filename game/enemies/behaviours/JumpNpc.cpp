#include "game/enemies/behaviours/JumpNpc.h"

#include <cmath>

#include "engine/runtime/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/enemies/NpcTable.h"

namespace {
constexpr float kDropCells = 8.0f;
constexpr float kDropTime = 1.0f;
}  // namespace

void JumpNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchJumpNpc();
}

void JumpNpc::launchJumpNpc() {
    if (tableRow >= 0) {
        groundWait = npctable::getGroundWait(tableRow);
        jumpSpeed = npctable::getJumpSpeedFactor(tableRow) * 100.0f;
    }
    verSpeed = 0;
    onGround = false;
}

void JumpNpc::baseMove(float dt) {
    if (onGround) return;
    verSpeed += gravity * dt;
    setPosition(getPosition() + engine::Vec2(horSpeed * dt, verSpeed * dt));
}

bool JumpNpc::checkCollisionVer() {
    const float ch = cellHeight();
    const float h = getContentSize().height;
    const int col = static_cast<int>(getGridX());
    const int bottom = static_cast<int>(getMinGridY());
    const int top = static_cast<int>(getMaxGridY());
    bool contact = false;
    if (isStaticBlock(col, bottom) && !onGround) {
        endJump();
        verSpeed = 0;
        setPositionY(static_cast<float>(bottom + 1) * ch + h / 2 + 1);
        onGround = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(groundWait),
                                           engine::CallFunc::create([this] { startJump(); })));
        contact = true;
    }
    if (isStaticBlock(col, top)) {
        setPositionY(static_cast<float>(top) * ch - h / 2 - 1);
        verSpeed = 0;
        contact = true;
    }
    return contact;
}

void JumpNpc::startJump() {
    onGround = false;
    verSpeed = jumpSpeed;
    playMoveAnim();
}

void JumpNpc::endJump() {
    if (picture) picture->stopAllActions();
    showRestFrame();
}

void JumpNpc::checkPatrolBorder() {
    if (!onGround || horSpeed == 0) return;
    if (getPositionX() <= origin.x - firstRange) horSpeed = std::fabs(horSpeed);
    if (getPositionX() >= origin.x + secondRange) horSpeed = -std::fabs(horSpeed);
}

engine::FiniteTimeAction* JumpNpc::getDieAction(int kind) {
    if (kind != kDieTrodden) return BaseNpc::getDieAction(kind);
    return engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDropCells * cellHeight()));
}
