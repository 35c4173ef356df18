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

    void setGravityAcceler(float g) { gravity_ = g; }
    float getGravityAcceler() const { return gravity_; }
    bool isFalling() const { return falling_; }
    // Starts falling and forgets the patrol borders.
    void freeFalling();

protected:
    void checkFreeFalling();

    bool falling_ = false;
    float gravity_ = -800;
};
