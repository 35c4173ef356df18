/*
 * Throws an axe as a skill on top of the walker's behaviour: the attack animation and a delayed
 * throw run side by side on the picture, then the walk animation returns.
 */
#include "game/enemies/roster/KitoNpc.h"

#include <cmath>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/projectiles/KitoAxe.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

namespace {
constexpr int kAttackFrames = 7;
constexpr float kAttackFrameTime = 0.2f;
constexpr float kAxeHorAccel = 0.0f;
constexpr float kAxeVerAccel = -500.0f;
constexpr float kAxeRebound = 0.0f;
constexpr float kRightAngle = 45.0f;
constexpr float kLeftAngle = 135.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void KitoNpc::launchNpc() {
    GravityNpc::launchNpc();
    launchThrowSkillNpc();
}

void KitoNpc::startThrowSkill() {
    if (!picture_) return;
    // Stops the walk animation, and also a throw still pending from an earlier attack, since that
    // runs on the picture too.
    picture_->stopAllActions();
    std::vector<engine::FiniteTimeAction*> together;
    if (engine::ActionInterval* anim = entityart::animateOnce(picName_ + "_attack", kAttackFrames, kAttackFrameTime))
        together.push_back(anim);
    // The throw has its own timer, so it happens even when no attack animation is found.
    together.push_back(engine::Sequence::create(engine::DelayTime::create(kThrowDelay),
                                                engine::CallFunc::create([this] { delayThrow(); })));
    picture_->runAction(engine::Sequence::create(engine::Spawn::create(together),
                                                engine::CallFunc::create([this] { playMoveAnim(); })));
}

void KitoNpc::delayThrow() {
    if (MapWorld* world = MapWorld::current()) {
        // The picture is drawn facing left, so a horizontal scale of -1 means facing right.
        const bool right = getScaleX() == -1;
        if (KitoAxe* axe = KitoAxe::create(right ? MOVE_RIGHT : MOVE_LEFT)) {
            axe->setHorAccler(kAxeHorAccel);
            axe->setVerAccler(kAxeVerAccel);
            axe->setReboundParam(kAxeRebound);
            axe->setPosition(getPosition());
            // Both angles point upwards: with bulletSpeed_ 100 the axe starts at about (70.7,
            // 70.7) to the right or (-70.7, 70.7) to the left.
            const float a = (right ? kRightAngle : kLeftAngle) * kDegToRad;
            axe->startMove(bulletSpeed_ * std::cos(a), bulletSpeed_ * std::sin(a));
            world->addNpcShell(axe);
        }
    }
    // Outside the test, so the walk picture returns even when no axe was thrown.
    playMoveAnim();
}
