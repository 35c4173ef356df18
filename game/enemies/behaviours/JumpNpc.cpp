/*
 * Moves an enemy in hops: checkCollisionVer detects the landing, stops the animation and schedules
 * startJump after the ground wait, and startJump sends it up again. onGround_ separates the two
 * phases, switching off baseMove during the wait and allowing border turns only then.
 */
#include "game/enemies/behaviours/JumpNpc.h"

#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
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
    if (tableRow_ >= 0) {
        groundWait_ = npctable::getGroundWait(tableRow_);
        jumpSpeed_ = npctable::getJumpSpeedFactor(tableRow_) * 100.0f;
    }
    // Starting in the air without speed lets the first landing set off the hop cycle.
    verSpeed_ = 0;
    onGround_ = false;
}

void JumpNpc::baseMove(float dt) {
    if (onGround_) return;
    verSpeed_ += gravity_ * dt;
    setPosition(getPosition() + engine::Vec2(horSpeed_ * dt, verSpeed_ * dt));
}

bool JumpNpc::checkCollisionVer() {
    const float ch = cellHeight();
    const float h = getContentSize().height;
    const int col = static_cast<int>(getGridX());
    const int bottom = static_cast<int>(getMinGridY());
    const int top = static_cast<int>(getMaxGridY());
    bool contact = false;
    // The onGround_ test lets each landing schedule just one jump.
    if (isStaticBlock(col, bottom) && !onGround_) {
        endJump();
        verSpeed_ = 0;
        // Rests the box 1 above the block: with cells of 32, bottom row 2 and height 40, y becomes
        // 96 + 20 + 1 = 117. The lower edge at 97 is then in row 3, clear of the block.
        setPositionY(static_cast<float>(bottom + 1) * ch + h / 2 + 1);
        onGround_ = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(groundWait_),
                                           engine::CallFunc::create([this] { startJump(); })));
        contact = true;
    }
    // A ceiling ends the rise by zeroing the speed; gravity then pulls the enemy down.
    if (isStaticBlock(col, top)) {
        setPositionY(static_cast<float>(top) * ch - h / 2 - 1);
        verSpeed_ = 0;
        contact = true;
    }
    return contact;
}

void JumpNpc::startJump() {
    onGround_ = false;
    verSpeed_ = jumpSpeed_;
    playMoveAnim();
}

void JumpNpc::endJump() {
    if (picture_) picture_->stopAllActions();
    showRestFrame();
}

void JumpNpc::checkPatrolBorder() {
    if (!onGround_ || horSpeed_ == 0) return;
    // Setting the sign instead of flipping it keeps an enemy that is still past the border from
    // turning back and forth.
    if (getPositionX() <= origin_.x - firstRange_) horSpeed_ = std::fabs(horSpeed_);
    if (getPositionX() >= origin_.x + secondRange_) horSpeed_ = -std::fabs(horSpeed_);
}

engine::FiniteTimeAction* JumpNpc::getDieAction(int kind) {
    if (kind != kDieTrodden) return BaseNpc::getDieAction(kind);
    return engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDropCells * cellHeight()));
}
