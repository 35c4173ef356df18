#pragma once
#include "game/enemies/BaseNpc.h"

// Walkers: they patrol on the ground and fall off edges under gravity.
class GravityNpc : public virtual BaseNpc {
public:
    void launchNpc() override;
    void onSchedule(float dt) override;
    void baseMove(float dt) override;
    bool checkCollisionVer() override;
    engine::FiniteTimeAction* getDieAction(int kind) override;
    virtual void launchGravityNpc();

    void setGravityAcceler(float g) { gravity = g; }
    float getGravityAcceler() const { return gravity; }
    bool isFalling() const { return falling; }
    // Starts falling and forgets the patrol borders.
    void freeFalling();

protected:
    void checkFreeFalling();

    bool falling = false;
    float gravity = -800;
};
