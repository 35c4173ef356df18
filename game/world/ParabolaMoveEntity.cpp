/*
 * Moves a node frame by frame under drag and gravity and resolves its contacts with the static
 * grid. moveSchedule works out a candidate position in nextX_ and nextY_, looks up the cells
 * around it, lets the deal methods correct the candidate and the speeds, and then commits it.
 * verDir_ doubles as the resting flag: while it is MOVE_NONE, gravity is off.
 */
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
    horSpeed_ = 0;
    horAccler_ = -30;
    verSpeed_ = 0;
    verAccler_ = -500;
    reboundParam_ = 0.5f;
    verDir_ = MOVE_NONE;
    nextX_ = position_.x;
    nextY_ = position_.y;
    return true;
}

void ParabolaMoveEntity::startMove(float hor, float ver) {
    horSpeed_ = hor;
    verSpeed_ = ver;
    // With zero vertical speed gravity waits until moveSchedule finds no support below, and it
    // looks for that only while the thing slides.
    verDir_ = ver > 0 ? MOVE_UP : (ver < 0 ? MOVE_DOWN : MOVE_NONE);
}

int ParabolaMoveEntity::getGridX() { return static_cast<int>(nextX_ / cellWidth()); }
int ParabolaMoveEntity::getGridY() { return static_cast<int>(nextY_ / cellHeight()); }
// The cast cuts toward zero, so an edge slightly left of the map still counts as column 0.
int ParabolaMoveEntity::getMinGridX() { return static_cast<int>((nextX_ - contentSize_.width / 2) / cellWidth()); }
int ParabolaMoveEntity::getMaxGridX() { return static_cast<int>((nextX_ + contentSize_.width / 2) / cellWidth()); }
int ParabolaMoveEntity::getMinGridY() { return static_cast<int>((nextY_ - contentSize_.height / 2) / cellHeight()); }
int ParabolaMoveEntity::getMaxGridY() { return static_cast<int>((nextY_ + contentSize_.height / 2) / cellHeight()); }

GridCell ParabolaMoveEntity::moveSchedule(float dt) {
    const float x = position_.x;
    const float y = position_.y;
    nextX_ = x;
    nextY_ = y;

    if (horSpeed_ != 0) {
        // The drag is negative and acts on the magnitude. Speed -100 with drag -30 and dt 0.1
        // becomes -97; the clamp at 0 keeps drag from reversing the motion.
        const float magnitude = std::max(std::fabs(horSpeed_) + horAccler_ * dt, 0.0f);
        horSpeed_ = std::copysign(magnitude, horSpeed_);
        nextX_ = x + horSpeed_ * dt;
    }
    // A resting thing does nothing, not even look for its support.
    if (horSpeed_ == 0 && verDir_ == MOVE_NONE) return {};

    if (verDir_ != MOVE_NONE) {
        verSpeed_ += verAccler_ * dt;
        nextY_ = y + verSpeed_ * dt;
    }
    if (nextY_ < 0) {
        dealOutofScreen();
        return {};
    }

    const int gx = getGridX(), gy = getGridY();
    const int minGX = getMinGridX(), minGY = getMinGridY();
    const int maxGX = getMaxGridX(), maxGY = getMaxGridY();
    GridCell hit;
    // At most one contact is resolved per frame, sideways first. The speed signs keep a thing that
    // is already moving away from being caught again.
    if (isStatic(minGX, gy) && horSpeed_ < 0) {
        dealHorCollision(COLLISION_LEFT);
        hit = {minGX, gy};
    } else if (isStatic(maxGX, gy) && horSpeed_ > 0) {
        dealHorCollision(COLLISION_RIGHT);
        hit = {maxGX, gy};
    } else if (isStatic(gx, minGY) && verSpeed_ < 0) {
        dealVerCollision(COLLISION_BOTTOM);
        hit = {gx, minGY};
    } else if (isStatic(gx, maxGY) && verSpeed_ > 0) {
        dealVerCollision(COLLISION_TOP);
        hit = {gx, maxGY};
    }

    // Pushed off its support, a resting thing starts to fall again.
    if (verDir_ == MOVE_NONE && !isStatic(minGX, minGY) && !isStatic(maxGX, minGY) && !isStatic(minGX, minGY - 1) &&
        !isStatic(maxGX, minGY - 1)) {
        // A resting thing sits one unit above its support, which is why the row below its bottom
        // edge is tested too, at both corners.
        verSpeed_ = 0;
        verDir_ = MOVE_DOWN;
    }

    setPosition(nextX_, nextY_);
    return hit;
}

void ParabolaMoveEntity::dealHorCollision(CollisionDir dir) {
    const float w = cellWidth();
    const float x = position_.x;
    if (dir == COLLISION_LEFT) {
        // Snaps to the cell held before this move, one unit clear of the wall. Cell width 32, x 50
        // and width 20 give 32 + 10 + 1 = 43.
        nextX_ = static_cast<int>(x / w) * w + contentSize_.width / 2 + 1;
        horSpeed_ = std::fabs(horSpeed_);
    } else if (dir == COLLISION_RIGHT) {
        nextX_ = (static_cast<int>(x / w) + 1) * w - contentSize_.width / 2 - 1;
        horSpeed_ = -std::fabs(horSpeed_);
    }
}

void ParabolaMoveEntity::dealVerCollision(CollisionDir dir) {
    const float h = cellHeight();
    const float y = position_.y;
    if (dir == COLLISION_BOTTOM) {
        verSpeed_ = -verSpeed_ * reboundParam_;
        nextY_ = static_cast<int>(y / h) * h + contentSize_.height / 2 + 1;
        // With rebound 0.5, landing at -300 bounces up at 150, while landing at -70 leaves 35 and
        // ends the bounce.
        if (std::fabs(verSpeed_) < kRestSpeed) {
            verSpeed_ = 0;
            verDir_ = MOVE_NONE;
        }
    } else if (dir == COLLISION_TOP) {
        nextY_ = (static_cast<int>(y / h) + 1) * h - contentSize_.height / 2 - 1;
        verSpeed_ = 0;
        verDir_ = MOVE_DOWN;
    }
}
