#pragma once
#include "game/enemies/BaseNpc.h"

// Hoppers: they wait on the ground, then leap; sideways only in the air.
class JumpNpc : public virtual BaseNpc {
public:
    void launchNpc() override;
    void baseMove(float dt) override;
    bool checkCollisionVer() override;
    void checkPatrolBorder() override;
    engine::FiniteTimeAction* getDieAction(int kind) override;
    virtual void launchJumpNpc();
    virtual void startJump();
    virtual void endJump();

    void setGravityAcceler(float g) { gravity = g; }
    float getGravityAcceler() const { return gravity; }
    bool isOnGround() const { return onGround; }
    float getJumpSpeed() const { return jumpSpeed; }
    float getGroundWait() const { return groundWait; }

protected:
    bool onGround = false;
    float jumpSpeed = 0;
    float gravity = -500;
    float groundWait = 0;
};
