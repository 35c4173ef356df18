#pragma once
#include <cstdint>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/world/AABBEntity.h"

class MapNodeData;

// A block of the grid: solid (1), breakable (2), cracking (3), crumbling (4) or
// prize (10). The map panel tells it when the hero bumps it from below, lands
// or stands on it, or shoots it; a broken block is removable.
class MapBlock : public AABBEntity {
public:
    static constexpr int kTurntableTag = 65281;
    static constexpr int kCrackLives = 6;
    static constexpr float kCrumbleTick = 0.3f;

    bool init() override;
    void onExit() override;
    virtual int getType() const { return blockType_; }
    virtual int getBlockId() const { return blockId_; }

    void setMapNodeData(MapNodeData* node);
    // The hero landed on it.
    void beThread();
    // Bumped from below by a hero of that blood level; true when the hit counts.
    bool beAttacked(int bloodLevel);
    // A hero shot burst on it; true when it reacted.
    bool beShoot();
    // The hero stands on it; true for a crumbling block that goes on crumbling.
    bool beAbove();
    void treadBreakSchedule(float dt);
    // The hero stepped off: crumbling pauses, lost lives stay lost.
    void stopBreakSchedule();

    bool isCanRemove() const { return canRemove_; }
    // Grows each time any block becomes removable: while it stands still no
    // block's list needs to be looked through for broken ones.
    static uint64_t getRemovableCount() { return removableCount_; }
    float getGridX() const { return gridX_; }
    float getGridY() const { return gridY_; }
    const std::string& getBreakParticleName() const { return baseName_; }
    int getLives() const { return lives_; }
    bool isPrizeGiven() const { return prizeGiven_; }
    engine::Sprite* getPicture() const { return picture_.get(); }
    const engine::Vec2& getOrigin() const { return origin_; }

private:
    void setRemovable();
    void jump();
    void removeTurntable();
    void dropPrize();
    void showStage(int stage);

    engine::RefPtr<engine::Sprite> picture_;
    engine::Vec2 origin_;
    bool canRemove_ = false;
    static uint64_t removableCount_;
    int lives_ = 1;
    bool prizeGiven_ = false;
    int blockType_ = 0;
    int blockId_ = 0;
    std::string baseName_;
};
