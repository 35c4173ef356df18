/*
 * Throws a spinning axe along the inherited arc and freezes it where it strikes a block. The
 * collision handlers stop the spin, choose a resting angle and call delayRemove. That sets stuck_,
 * which halts moveSchedule, while finished_ follows only after a timed action, so the axe remains
 * in play in between.
 */
#include "game/projectiles/KitoAxe.h"


#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/world/EntityArt.h"

namespace {
const char* const kAxeFrame = "kito_bullet.png";
constexpr float kStickTime = 1.0f;
constexpr float kTurnTime = 0.5f;
}  // namespace

KitoAxe* KitoAxe::create(MoveDir dir) {
    return engine::makeAutoreleasedWith<KitoAxe>([&](KitoAxe* axe) { return axe->initWithDir(dir); });
}

bool KitoAxe::initWithDir(MoveDir dir) {
    if (!ParabolaMoveEntity::init()) return false;
    shellType_ = SHELL_AXE;
    finished_ = false;
    stuck_ = false;
    setPicture(kAxeFrame);
    // The thrower's startMove replaces the speed; its sign sets the look.
    horSpeed_ = dir == MOVE_LEFT ? -400.0f : 400.0f;
    // An axe flying right is mirrored, and its spin below runs the other way round.
    if (horSpeed_ > 0) picture_->setScaleX(-1);
    picture_->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(kTurnTime, horSpeed_ > 0 ? 360.0f : -360.0f)));
    // The box is a square of the picture's width and does not turn with the spin.
    const float w = picture_->getContentSize().width;
    setContentSize(engine::Size(w, w));
    return true;
}

GridCell KitoAxe::moveSchedule(float dt) {
    if (finished_ || stuck_) return GridCell();
    // ParabolaShell's step would set the picture's rotation to 0 or 180 each time and spoil the
    // spin, so the basic step is called directly.
    const GridCell hit = ParabolaMoveEntity::moveSchedule(dt);
    if (isOffScreenSideways()) shellDisappear();
    return hit;
}

// Call this before setting a resting angle; a spin still running would turn the picture away from
// it.
void KitoAxe::stopSpinning() {
    picture_->stopAllActions();
    entityart::showFrame(picture_.get(), kAxeFrame);
}

void KitoAxe::dealHorCollision(CollisionDir dir) {
    if (dir != COLLISION_LEFT && dir != COLLISION_RIGHT) return;
    // Stuck in the wall where the step put it: no correction, no bounce.
    stopSpinning();
    picture_->setRotation(0);
    delayRemove();
}

void KitoAxe::dealVerCollision(CollisionDir dir) {
    if (dir == COLLISION_BOTTOM) {
        stopSpinning();
        // The resting angle follows the side the axe was flying to, and a speed of 0 is treated
        // like leftward flight.
        if (horSpeed_ > 0) {
            picture_->setScaleX(-1);
            picture_->setRotation(90);
        } else {
            picture_->setRotation(-90);
        }
        delayRemove();
    } else if (dir == COLLISION_TOP) {
        stopSpinning();
        picture_->setRotation(horSpeed_ > 0 ? -115.0f : 115.0f);
        delayRemove();
    }
}

// The timer runs on the axe node and not on the picture, so stopSpinning, which clears the
// picture's actions, cannot cancel it.
void KitoAxe::delayRemove() {
    stuck_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kStickTime),
                                       engine::CallFunc::create([this] { finished_ = true; })));
}
