#pragma once
#include "game/projectiles/ParabolaShell.h"

// The fountain's jet: rises, turns over as it falls, ends at the first block.
class FountainWater : public ParabolaShell {
public:
    bool init() override;
    GridCell moveSchedule(float dt) override;
    void dealHorCollision(CollisionDir dir) override;
    void dealVerCollision(CollisionDir dir) override;
    void shellBoom() override { finished_ = true; }

    // Below this height the water is gone; the fountain leaves it at 0.
    void setOriginPosY(float y) { originPosY_ = y; }
    float getOriginPosY() const { return originPosY_; }

private:
    float originPosY_ = 0;
};
