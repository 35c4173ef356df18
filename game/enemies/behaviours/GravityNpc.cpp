/*
 * Makes a walker patrol until the ground under it ends, then fall until a vertical contact.
 * falling_ links the steps: checkFreeFalling sets it, baseMove swaps the patrol step for gravity
 * while it holds, and checkCollisionVer clears it.
 */
#include "game/enemies/behaviours/GravityNpc.h"

#include "engine/scene/actions/Actions.h"

namespace {
constexpr float kDeepGap = 20.0f;     // more air than this below: a real drop
constexpr float kShallowGap = 3.0f;   // a step down: fall but keep the borders
constexpr float kSquashScaleY = 0.4f;
constexpr float kSquashTime = 0.1f;
constexpr float kSquashHold = 0.3f;
}  // namespace

void GravityNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchGravityNpc();
}

void GravityNpc::launchGravityNpc() {}

void GravityNpc::onSchedule(float dt) {
    if (npcState_ != kStateActive) return;
    baseMove(dt);
    const bool hor = checkCollisionHor();
    const bool ver = checkCollisionVer();
    // Ground is probed only after the move and both collision checks, and only when neither found
    // a contact.
    if (!hor && !ver && !falling_) checkFreeFalling();
    checkPatrolBorder();
    faceMotion();
}

// Both lower corners must be over air, so one foot on a ledge still holds the walker. At y 100
// with height 40 and cells of 32, the deep probe is at 60 (row 1) and the shallow one at 77 (row
// 2). A floor in row 1 alone is thus a step down, and the patrol borders stay.
void GravityNpc::checkFreeFalling() {
    const float ch = cellHeight();
    const float h = getContentSize().height;
    const int left = static_cast<int>(getMinGridX());
    const int right = static_cast<int>(getMaxGridX());
    const int deep = static_cast<int>((getPositionY() - kDeepGap - h / 2) / ch);
    if (!isStaticBlock(left, deep) && !isStaticBlock(right, deep)) {
        freeFalling();
        return;
    }
    const int shallow = static_cast<int>((getPositionY() - kShallowGap - h / 2) / ch);
    if (!isStaticBlock(left, shallow) && !isStaticBlock(right, shallow)) falling_ = true;
}

void GravityNpc::freeFalling() {
    falling_ = true;
    firstRange_ = kUnboundedRange;
    secondRange_ = kUnboundedRange;
}

void GravityNpc::baseMove(float dt) {
    if (!falling_) {
        BaseNpc::baseMove(dt);
        return;
    }
    // The step uses the speed from before this frame's gravity, and x stays put during a fall.
    const float dy = verSpeed_ * dt;
    verSpeed_ += gravity_ * dt;
    setPositionY(getPositionY() + dy);
}

bool GravityNpc::checkCollisionVer() {
    const bool contact = BaseNpc::checkCollisionVer();
    if (contact) falling_ = false;
    return contact;
}

engine::FiniteTimeAction* GravityNpc::getDieAction(int kind) {
    if (kind != kDieTrodden) return BaseNpc::getDieAction(kind);
    // Squashing and sinking run together for 0.1 s, then the flat shape holds for 0.3 s. A height
    // of 40 sinks by 16. Passing the current x scale keeps a mirrored enemy mirrored.
    return engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kSquashTime, getScaleX(), kSquashScaleY),
                              engine::MoveBy::create(kSquashTime, engine::Vec2(0, -kSquashScaleY * getContentSize().height))),
        engine::DelayTime::create(kSquashHold));
}
