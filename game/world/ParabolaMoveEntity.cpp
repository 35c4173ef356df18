#include "game/world/ParabolaMoveEntity.h"

#include <algorithm>
#include <cmath>

#include "game/level/GameMapHandler.h"

namespace {

// Below this landing speed (after the rebound) the thing comes to rest.
constexpr float kRestSpeed = 40.0f;

float cellWidth() { return GameMapHandler::getInstance()->getGridWidth(); }
float cellHeight() { return GameMapHandler::getInstance()->getGridHeight(); }
bool isStatic(int x, int y) { return GameMapHandler::getInstance()->isStaticBlock(x, y); }

}  // namespace

bool ParabolaMoveEntity::init() {
    if (!Node::init()) return false;
    horSpeed = 0;
    horAccler = -30;
    verSpeed = 0;
    verAccler = -500;
    reboundParam = 0.5f;
    verDir = MOVE_NONE;
    nextX = position_.x;
    nextY = position_.y;
    return true;
}

void ParabolaMoveEntity::startMove(float hor, float ver) {
    horSpeed = hor;
    verSpeed = ver;
    verDir = ver > 0 ? MOVE_UP : (ver < 0 ? MOVE_DOWN : MOVE_NONE);
}

int ParabolaMoveEntity::getGridX() { return static_cast<int>(nextX / cellWidth()); }
int ParabolaMoveEntity::getGridY() { return static_cast<int>(nextY / cellHeight()); }
int ParabolaMoveEntity::getMinGridX() { return static_cast<int>((nextX - contentSize_.width / 2) / cellWidth()); }
int ParabolaMoveEntity::getMaxGridX() { return static_cast<int>((nextX + contentSize_.width / 2) / cellWidth()); }
int ParabolaMoveEntity::getMinGridY() { return static_cast<int>((nextY - contentSize_.height / 2) / cellHeight()); }
int ParabolaMoveEntity::getMaxGridY() { return static_cast<int>((nextY + contentSize_.height / 2) / cellHeight()); }

GridCell ParabolaMoveEntity::moveSchedule(float dt) {
    const float x = position_.x;
    const float y = position_.y;
    nextX = x;
    nextY = y;

    if (horSpeed != 0) {
        const float magnitude = std::max(std::fabs(horSpeed) + horAccler * dt, 0.0f);
        horSpeed = std::copysign(magnitude, horSpeed);
        nextX = x + horSpeed * dt;
    }
    // A resting thing does nothing, not even look for its support.
    if (horSpeed == 0 && verDir == MOVE_NONE) return {};

    if (verDir != MOVE_NONE) {
        verSpeed += verAccler * dt;
        nextY = y + verSpeed * dt;
    }
    if (nextY < 0) {
        dealOutofScreen();
        return {};
    }

    const int gx = getGridX(), gy = getGridY();
    const int minGX = getMinGridX(), minGY = getMinGridY();
    const int maxGX = getMaxGridX(), maxGY = getMaxGridY();
    GridCell hit;
    if (isStatic(minGX, gy) && horSpeed < 0) {
        dealHorCollision(COLLISION_LEFT);
        hit = {minGX, gy};
    } else if (isStatic(maxGX, gy) && horSpeed > 0) {
        dealHorCollision(COLLISION_RIGHT);
        hit = {maxGX, gy};
    } else if (isStatic(gx, minGY) && verSpeed < 0) {
        dealVerCollision(COLLISION_BOTTOM);
        hit = {gx, minGY};
    } else if (isStatic(gx, maxGY) && verSpeed > 0) {
        dealVerCollision(COLLISION_TOP);
        hit = {gx, maxGY};
    }

    // Pushed off its support, a resting thing starts to fall again.
    if (verDir == MOVE_NONE && !isStatic(minGX, minGY) && !isStatic(maxGX, minGY) && !isStatic(minGX, minGY - 1) &&
        !isStatic(maxGX, minGY - 1)) {
        verSpeed = 0;
        verDir = MOVE_DOWN;
    }

    setPosition(nextX, nextY);
    return hit;
}

void ParabolaMoveEntity::dealHorCollision(CollisionDir dir) {
    const float w = cellWidth();
    const float x = position_.x;
    if (dir == COLLISION_LEFT) {
        nextX = static_cast<int>(x / w) * w + contentSize_.width / 2 + 1;
        horSpeed = std::fabs(horSpeed);
    } else if (dir == COLLISION_RIGHT) {
        nextX = (static_cast<int>(x / w) + 1) * w - contentSize_.width / 2 - 1;
        horSpeed = -std::fabs(horSpeed);
    }
}

void ParabolaMoveEntity::dealVerCollision(CollisionDir dir) {
    const float h = cellHeight();
    const float y = position_.y;
    if (dir == COLLISION_BOTTOM) {
        verSpeed = -verSpeed * reboundParam;
        nextY = static_cast<int>(y / h) * h + contentSize_.height / 2 + 1;
        if (std::fabs(verSpeed) < kRestSpeed) {
            verSpeed = 0;
            verDir = MOVE_NONE;
        }
    } else if (dir == COLLISION_TOP) {
        nextY = (static_cast<int>(y / h) + 1) * h - contentSize_.height / 2 - 1;
        verSpeed = 0;
        verDir = MOVE_DOWN;
    }
}
