#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "game/world/MoveDir.h"

// A solid box standing at a grid position (blocks, custom blocks, props). The
// box is centred on the node's position and has the node's content size.
// Arguments of the checks describe the mover's box after this frame's move and
// its displacement (dx, dy) in this frame.
class AABBEntity : public engine::Node {
public:
    bool init() override;

    // Crossing tests steered by the mover's direction; touching edges count.
    virtual CollisionPair collisionCheck(MoveModel model, float minX, float maxX, float minY, float maxY, float dx,
                                         float dy);
    // The same without a direction: whichever edge was crossed this frame.
    virtual CollisionPair collisionCheck(float minX, float maxX, float minY, float maxY, float dx, float dy);
    // The boxes touch (edges count).
    virtual bool collisionCheck(float minX, float maxX, float minY, float maxY);
    // The entity's box meets the rectangle (edges count).
    virtual bool collisionCheck(const engine::Rect& rect);
    virtual bool collisionCheck(const engine::Vec2& point);
    // -1: the entity lies right of the range (column-ordered walks stop there);
    // 1: inside the range; 0: otherwise.
    virtual int isNeedCheckCollision(int minGridX, int maxGridX, int minGridY, int maxGridY);

    float getGridX() const { return gridX_; }
    float getGridY() const { return gridY_; }
    void setGridX(float x) { gridX_ = x; }
    void setGridY(float y) { gridY_ = y; }

    // The centred box at the current position.
    float getLeft() const { return position_.x - contentSize_.width / 2; }
    float getRight() const { return position_.x + contentSize_.width / 2; }
    float getBottom() const { return position_.y - contentSize_.height / 2; }
    float getTop() const { return position_.y + contentSize_.height / 2; }

protected:
    float gridX_ = 0;
    float gridY_ = 0;
};
