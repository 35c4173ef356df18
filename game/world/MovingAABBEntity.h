#pragma once
#include "game/world/AABBEntity.h"

// An entity that moves itself (foot boards) and remembers where it stood in the
// previous frame, so contacts are judged on both movements.
class MovingAABBEntity : public AABBEntity {
public:
    bool init() override;

    using AABBEntity::collisionCheck;
    using engine::Node::setPosition;
    // Keeps the current position as the previous one, then moves.
    void setPosition(const engine::Vec2& position) override;
    CollisionPair collisionCheck(float minX, float maxX, float minY, float maxY, float dx, float dy) override;

    // DOWN when lower than in the previous position, UP when higher, else NONE.
    MoveDir getVerMovDir() const;
    const engine::Vec2& getPrevPosition() const { return prevPosition_; }

protected:
    engine::Vec2 prevPosition_;
};
