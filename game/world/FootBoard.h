#pragma once
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Sprite.h"
#include "game/world/MovingAABBEntity.h"

class MapNodeData;

// A platform the hero stands on and jumps through from below: plain (5),
// falling (6), vanishing (7), fading (8) or sinking (9); any of them may follow
// a path. It carries the nodes standing on it.
class FootBoard : public MovingAABBEntity {
public:
    static constexpr float kPathSpeed = 100;  // points per second on every leg
    static constexpr float kVanishDelay = 3;  // type 7
    static constexpr float kLeaveMargin = 3;  // a carried node this far above the top has left
    static constexpr int kRemoveActionTag = 7001;

    bool init() override;
    void onExit() override;
    using MovingAABBEntity::setPosition;
    // Carried nodes move by the same amount, then the board.
    void setPosition(const engine::Vec2& position) override;
    using MovingAABBEntity::collisionCheck;
    CollisionPair collisionCheck(float minX, float maxX, float minY, float maxY, float dx, float dy) override;

    virtual int getType() const { return type_; }
    virtual int getBlockId() const { return blockId_; }
    virtual float getDropSpeed() const { return dropSpeed_; }
    virtual void setDropSpeed(float speed) { dropSpeed_ = speed; }
    virtual float getResetSpeed() const { return resetSpeed_; }
    virtual void setResetSpeed(float speed) { resetSpeed_ = speed; }

    void setMapNodeData(MapNodeData* node);
    // A node stands on the board; landed: it has just landed on it.
    void beTread(engine::Node* node, bool landed);
    // Every frame: rising back, carried nodes leaving, dropping.
    void dealUpNodes(float dt);
    // Stopped for good (path, drop, rise and a pending disappearance).
    void hold();
    uint8_t getBoardOpacity() const { return picture_ ? picture_->getOpacity() : 255; }

    int getMinGridX() const;
    int getMaxGridX() const;
    int getMinGridY() const;
    int getMaxGridY() const;

    bool isDropping() const { return dropping_; }
    bool isHeld() const { return held_; }
    bool isMovingBoard() const { return isMoving_; }
    float getStartY() const { return startY_; }
    const engine::RefVector<engine::Node>& getCarriedNodes() const { return carried_; }
    engine::Sprite* getPicture() const { return picture_.get(); }

private:
    void runPath(int direction, float a, float b);
    void fadeinCb();
    void removeCb();
    int indexOf(engine::Node* node) const;

    int type_ = 0;
    int blockId_ = 0;
    float dropSpeed_ = -200;
    float resetSpeed_ = 200;
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefVector<engine::Node> carried_;
    bool dropping_ = false;
    bool isMoving_ = false;
    bool held_ = false;
    int dropperIndex_ = -1;
    float startY_ = 0;
    float sinkLimit_ = 200;
};
