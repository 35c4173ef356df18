/*
 * Keeps one step of position history and uses it to tell from which side another box ran into this
 * entity. Every setPosition through the override shifts the history by one, so getVerMovDir and
 * collisionCheck both speak of the latest move. The check works on swept boxes, so a fast mover
 * cannot jump over the entity between two frames.
 */
#include "game/world/MovingAABBEntity.h"

#include <algorithm>

namespace {

struct Box {
    float minX, maxX, minY, maxY;
    Box shifted(float dx, float dy) const { return {minX + dx, maxX + dx, minY + dy, maxY + dy}; }
    Box unite(const Box& o) const {
        return {std::min(minX, o.minX), std::max(maxX, o.maxX), std::min(minY, o.minY), std::max(maxY, o.maxY)};
    }
};

// Touching is not apart.
bool apartHorizontally(const Box& a, const Box& b) { return a.maxX < b.minX || b.maxX < a.minX; }
bool apartVertically(const Box& a, const Box& b) { return a.maxY < b.minY || b.maxY < a.minY; }

}  // namespace

bool MovingAABBEntity::init() {
    if (!AABBEntity::init()) return false;
    prevPosition_ = engine::Vec2::ZERO;
    return true;
}

void MovingAABBEntity::setPosition(const engine::Vec2& position) {
    // Two moves within one frame would leave the halfway point as the previous position, and the
    // sweep would miss the first part.
    prevPosition_ = position_;
    AABBEntity::setPosition(position);
}

MoveDir MovingAABBEntity::getVerMovDir() const {
    if (position_.y < prevPosition_.y) return MOVE_DOWN;
    if (position_.y > prevPosition_.y) return MOVE_UP;
    return MOVE_NONE;
}

CollisionPair MovingAABBEntity::collisionCheck(float minX, float maxX, float minY, float maxY, float dx, float dy) {
    const Box mover{minX, maxX, minY, maxY};
    const Box moverBefore = mover.shifted(-dx, -dy);
    const Box entity{getLeft(), getRight(), getBottom(), getTop()};
    const Box entityBefore = entity.shifted(prevPosition_.x - position_.x, prevPosition_.y - position_.y);
    const Box sweptMover = mover.unite(moverBefore);
    const Box sweptEntity = entity.unite(entityBefore);

    if (apartHorizontally(sweptMover, sweptEntity) || apartVertically(sweptMover, sweptEntity)) return {};

    // The side is judged from where the mover stood before. Example: a mover at x 10 to 20 with dx
    // 15 came from -5 to 5; an unmoved entity at 12 to 30 lay beyond 5, so the answer is RIGHT.
    const bool besideBefore = !apartVertically(moverBefore, sweptEntity);
    const bool stackedBefore = !apartHorizontally(moverBefore, sweptEntity);

    CollisionDir h = COLLISION_NONE;
    if (moverBefore.minX > entityBefore.maxX)
        h = COLLISION_LEFT;
    else if (entityBefore.minX > moverBefore.maxX)
        h = COLLISION_RIGHT;
    CollisionDir v = COLLISION_NONE;
    if (moverBefore.minY > entityBefore.maxY)
        v = COLLISION_BOTTOM;
    else if (entityBefore.minY > moverBefore.maxY)
        v = COLLISION_TOP;

    if (besideBefore && !stackedBefore) return {h, COLLISION_NONE};
    if (stackedBefore && !besideBefore) return {COLLISION_NONE, v};
    // Reached for a diagonal approach, or when the boxes already overlapped, where both sides can
    // be NONE.
    return {h, v};
}
