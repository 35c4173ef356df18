#pragma once
#include "game/world/AABBEntity.h"

class MapNodeData;

// A prop lying in the map: coin (type 11) or item (type 12, id 30000 to 30004
// or any other with a halo). With the attracting equipment a collected prop
// first flies to the hero.
class PropEntity : public AABBEntity {
public:
    static constexpr int kHaloTag = 30100;
    static constexpr float kNearHero = 20;  // closer than this on an axis: no flight on it

    bool init() override;
    virtual int getType() const { return type_; }
    virtual int getBlockId() const { return blockId_; }

    void setMapNodeData(MapNodeData* node);
    // Collected; absorb: fly to the hero first (Hero::isAbsorbProp).
    void beGot(bool absorb);
    // One frame of the flight to the hero; the map panel calls it while absorbing.
    void absorbSchedule(float dt);
    void removeCallback();

    bool isAbsorbing() const { return absorbing_; }
    engine::Vec2 getVelocity() const { return velocity_; }
    engine::Vec2 getFlightSpeed() const { return flightSpeed_; }

private:
    engine::Vec2 velocity_;
    engine::Vec2 flightSpeed_;
    bool absorbing_ = false;
    int type_ = 0;
    int blockId_ = 0;
};
