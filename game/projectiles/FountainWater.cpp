/*
 * Sends water upward with no sideways speed and lets the inherited arc bring it down. It ends at a
 * block, outside the window or below its origin height, and moveSchedule then does nothing more.
 */
#include "game/projectiles/FountainWater.h"

#include "engine/scene/actions/ActionInterval.h"

bool FountainWater::init() {
    if (!ParabolaMoveEntity::init()) return false;
    shellType_ = SHELL_FOUNTAIN;
    finished_ = false;
    horSpeed_ = 0;
    verDir_ = MOVE_UP;
    setPicture("fountain_water.png");
    picture_->setScale(0.5f);
    const float w = 0.5f * picture_->getContentSize().width;
    setContentSize(engine::Size(w, w));
    return true;
}

GridCell FountainWater::moveSchedule(float dt) {
    if (finished_) return GridCell();
    const float speedBefore = verSpeed_;
    // ParabolaShell's own step is skipped because it finishes a shell whose horSpeed_ is 0, as it
    // is here.
    const GridCell hit = ParabolaMoveEntity::moveSchedule(dt);
    // True only in the step that passes the crest, say from 10 to -5, so the half turn starts
    // once.
    if (speedBefore >= 0 && verSpeed_ < 0) picture_->runAction(engine::RotateBy::create(1.0f, -180.0f));
    if (isOffScreenSideways()) shellDisappear();
    if (getPositionY() < originPosY_) shellDisappear();
    return hit;
}

// The water never bounces: any block ends it.
void FountainWater::dealHorCollision(CollisionDir) { shellBoom(); }

void FountainWater::dealVerCollision(CollisionDir) { shellBoom(); }
