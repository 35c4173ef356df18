#include "game/enemies/behaviours/DefendNpc.h"

#include <vector>

#include "engine/runtime/Actions.h"
#include "engine/scene/Sprite.h"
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
    if (tableRow < 0) return;
    defenceFrames = npctable::getDefenceFrameCount(tableRow);
    defenceHold = npctable::getDefenceHold(tableRow);
}

void DefendNpc::defend() {
    if (defenceFrames <= 0) return;
    defending = true;
    if (!picture) return;
    picture->stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps;
    engine::ActionInterval* shut = entityart::animateOnce(picName + kDefenceSuffix, defenceFrames, defenceFrameDelay);
    if (shut) steps.push_back(shut);
    steps.push_back(engine::DelayTime::create(defenceHold));
    if (shut) {
        if (engine::ActionInterval* open = shut->reverse()) steps.push_back(open);
    }
    steps.push_back(engine::CallFunc::create([this] {
        playMoveAnim();
        defending = false;
    }));
    picture->runAction(engine::Sequence::create(steps));
}

void DefendNpc::beTread() {
    if (!defending) {
        defend();
        return;
    }
    if (--life == 0) die(kDieTrodden);
}

void DefendNpc::beShoot() {
    if (!defending) {
        defend();
        return;
    }
    if (--life == 0) die(kDieShot);
}

int DefendNpc::checkCollisionHero(float dx, float dy) {
    const int answer = BaseNpc::checkCollisionHero(dx, dy);
    return answer == kContactHurt && defending ? kContactNone : answer;
}

void DefendNpc::baseMove(float dt) {
    if (defending) return;
    BaseNpc::baseMove(dt);
}

engine::FiniteTimeAction* DefendNpc::getDieAction(int kind) {
    if (kind != kDieTrodden) return BaseNpc::getDieAction(kind);
    return engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDropCells * cellHeight()));
}
