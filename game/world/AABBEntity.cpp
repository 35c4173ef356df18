/*
 * Tells whether a mover's box touches this one and which of the mover's sides has just met it.
 * Both side-finding checks first require the plain overlap test, then subtract this frame's
 * displacement to learn where the mover's edge was before. A mover that was already inside
 * therefore gets an empty pair, although the boxes overlap.
 */
#include "game/world/AABBEntity.h"

bool AABBEntity::init() { return Node::init(); }

bool AABBEntity::collisionCheck(float minX, float maxX, float minY, float maxY) {
    return minX <= getRight() && maxX >= getLeft() && minY <= getTop() && maxY >= getBottom();
}

CollisionPair AABBEntity::collisionCheck(MoveModel model, float minX, float maxX, float minY, float maxY, float dx,
                                         float dy) {
    if (!collisionCheck(minX, maxX, minY, maxY)) return {};
    CollisionPair result;
    // Only an edge that crossed the entity's edge in this very frame counts.
    if (model.hor == MOVE_RIGHT) {
        // With the left edge at 100, maxX 103 and dx 5, the mover came from 98 and hits; with dx 3
        // it started at 100, already touching, and does not.
        if (maxX - dx < getLeft() && maxX >= getLeft()) result.hor = COLLISION_RIGHT;
    } else if (model.hor == MOVE_LEFT) {
        if (minX - dx > getRight() && minX <= getRight()) result.hor = COLLISION_LEFT;
    }
    if (model.ver == MOVE_DOWN) {
        if (minY - dy > getTop() && minY <= getTop()) result.ver = COLLISION_BOTTOM;
    } else if (model.ver == MOVE_UP) {
        if (maxY - dy < getBottom() && maxY >= getBottom()) result.ver = COLLISION_TOP;
    }
    return result;
}

CollisionPair AABBEntity::collisionCheck(float minX, float maxX, float minY, float maxY, float dx, float dy) {
    if (!collisionCheck(minX, maxX, minY, maxY)) return {};
    CollisionPair result;
    // Each axis reports at most one side, but a corner crossing can set both axes.
    if (maxX - dx < getLeft() && maxX >= getLeft())
        result.hor = COLLISION_RIGHT;
    else if (minX - dx > getRight() && minX <= getRight())
        result.hor = COLLISION_LEFT;
    if (minY - dy > getTop() && minY <= getTop())
        result.ver = COLLISION_BOTTOM;
    else if (maxY - dy < getBottom() && maxY >= getBottom())
        result.ver = COLLISION_TOP;
    return result;
}

bool AABBEntity::collisionCheck(const engine::Rect& rect) {
    return engine::Rect(getLeft(), getBottom(), contentSize_.width, contentSize_.height).intersectsRectInclusive(rect);
}

bool AABBEntity::collisionCheck(const engine::Vec2& p) {
    return getLeft() <= p.x && p.x <= getRight() && getBottom() <= p.y && p.y <= getTop();
}

int AABBEntity::isNeedCheckCollision(int minGridX, int maxGridX, int minGridY, int maxGridY) {
    const int gx = static_cast<int>(gridX_);
    const int gy = static_cast<int>(gridY_);
    // Only the column may give -1: for columns 3 to 6 and rows 0 to 4, column 7 stops the walk,
    // while column 5, row 9 gives 0 and lets it go on.
    if (gx > maxGridX) return -1;
    return (gx >= minGridX && gy >= minGridY && gy <= maxGridY) ? 1 : 0;
}
