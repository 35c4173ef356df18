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
    virtual int getType() const { return type; }
    virtual int getBlockId() const { return blockId; }

    void setMapNodeData(MapNodeData* node);
    // Collected; absorb: fly to the hero first (Hero::isAbsorbProp).
    void beGot(bool absorb);
    // One frame of the flight to the hero; the map panel calls it while absorbing.
    void absorbSchedule(float dt);
    void removeCallback();

    bool isAbsorbing() const { return absorbing; }
    engine::Vec2 getVelocity() const { return velocity; }
    engine::Vec2 getFlightSpeed() const { return flightSpeed; }

private:
    engine::Vec2 velocity;
    engine::Vec2 flightSpeed;
    bool absorbing = false;
    int type = 0;
    int blockId = 0;
};
