#pragma once
#include "game/world/ParabolaMoveEntity.h"

// A prop that springs out of a prize block, flies, bounces and slides to rest;
// it vanishes 10 s after it started unless taken before.
class MovingProp : public ParabolaMoveEntity {
public:
    static constexpr float kLifeTime = 10;

    // nullptr when initialisation fails.
    [[nodiscard]] static MovingProp* create(int id);
    bool initWithType(int id);

    void startMove(float horSpeed, float verSpeed) override;
    // Fell below the bottom of the map.
    void dealOutofScreen() override { removeCallback(); }
    // Taken by the hero: removed at once, attracting equipment or not.
    void beGot(bool absorb);
    void removeCallback();
    int getPropId() const { return propId_; }

    // The picture of a prop id; empty for an unknown id.
    static const char* getPictureName(int id);

private:
    int propId_ = 0;
};
