#include "game/projectiles/FountainWater.h"

#include "engine/runtime/ActionInterval.h"

bool FountainWater::init() {
    if (!ParabolaMoveEntity::init()) return false;
    shellType = SHELL_FOUNTAIN;
    finished = false;
    horSpeed = 0;
    verDir = MOVE_UP;
    setPicture("fountain_water.png");
    picture->setScale(0.5f);
    const float w = 0.5f * picture->getContentSize().width;
    setContentSize(engine::Size(w, w));
    return true;
}

GridCell FountainWater::moveSchedule(float dt) {
    if (finished) return GridCell();
    const float speedBefore = verSpeed;
    const GridCell hit = ParabolaMoveEntity::moveSchedule(dt);
    if (speedBefore >= 0 && verSpeed < 0) picture->runAction(engine::RotateBy::create(1.0f, -180.0f));
    if (isOffScreenSideways()) shellDisappear();
    if (getPositionY() < originPosY) shellDisappear();
    return hit;
}

// The water never bounces: any block ends it.
void FountainWater::dealHorCollision(CollisionDir) { shellBoom(); }

void FountainWater::dealVerCollision(CollisionDir) { shellBoom(); }
