/*
 * Gives an enemy a shell: the first tread or shot goes to defend, and only hits that land while
 * defending_ is set take life. The flag also stops movement and turns a hurting touch into none,
 * until the action sequence on the picture plays out and clears it.
 */
#include "game/enemies/behaviours/DefendNpc.h"

#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/enemies/NpcTable.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kDropCells = 8.0f;
constexpr float kDropTime = 1.0f;
constexpr const char* kDefenceSuffix = "_defense";
}  // namespace

void DefendNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchDefendNpc();
}

void DefendNpc::launchDefendNpc() {
    if (tableRow_ < 0) return;
    defenceFrames_ = npctable::getDefenceFrameCount(tableRow_);
    defenceHold_ = npctable::getDefenceHold(tableRow_);
}

// Stopping the picture's actions first keeps the move animation from running against the shell
// frames. The closing animation is reversed to open again; if it can't be made, only the hold is
// waited out.
void DefendNpc::defend() {
    if (defenceFrames_ <= 0) return;
    defending_ = true;
    if (!picture_) return;
    picture_->stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps;
    engine::ActionInterval* shut = entityart::animateOnce(picName_ + kDefenceSuffix, defenceFrames_, defenceFrameDelay_);
    if (shut) steps.push_back(shut);
    steps.push_back(engine::DelayTime::create(defenceHold_));
    if (shut) {
        if (engine::ActionInterval* open = shut->reverse()) steps.push_back(open);
    }
    steps.push_back(engine::CallFunc::create([this] {
        playMoveAnim();
        defending_ = false;
    }));
    picture_->runAction(engine::Sequence::create(steps));
}

void DefendNpc::beTread() {
    if (!defending_) {
        defend();
        return;
    }
    // With life 2 and the shell staying shut, the first hit withdraws, the second leaves 1 and the
    // third kills.
    if (--life_ == 0) die(kDieTrodden);
}

void DefendNpc::beShoot() {
    if (!defending_) {
        defend();
        return;
    }
    if (--life_ == 0) die(kDieShot);
}

int DefendNpc::checkCollisionHero(float dx, float dy) {
    const int answer = BaseNpc::checkCollisionHero(dx, dy);
    return answer == kContactHurt && defending_ ? kContactNone : answer;
}

void DefendNpc::baseMove(float dt) {
    if (defending_) return;
    BaseNpc::baseMove(dt);
}

engine::FiniteTimeAction* DefendNpc::getDieAction(int kind) {
    // Only a trodden enemy drops, 8 cells in one second; other deaths keep the base action.
    if (kind != kDieTrodden) return BaseNpc::getDieAction(kind);
    return engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDropCells * cellHeight()));
}
