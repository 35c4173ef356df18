/*
 * Declares the state of a hopping enemy, where one flag decides between resting and moving and the
 * jump steps can be overridden.
 */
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
    // An override must clear onGround_ and set verSpeed_ as well, since the landing code here
    // leaves both to it.
    virtual void startJump();
    virtual void endJump();

    void setGravityAcceler(float g) { gravity_ = g; }
    float getGravityAcceler() const { return gravity_; }
    bool isOnGround() const { return onGround_; }
    float getJumpSpeed() const { return jumpSpeed_; }
    float getGroundWait() const { return groundWait_; }

protected:
    bool onGround_ = false;
    float jumpSpeed_ = 0;
    // Negative pulls down, as y grows upward.
    float gravity_ = -500;
    float groundWait_ = 0;
};
