#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// A boss that hops: it falls under gravity, lands, walks a while and jumps
// again, while the random walk keeps steering it. A walk step that falls due in
// the air waits for the landing. A new jumping boss first falls until it lands.
// One that drops out of the bottom of the map (a jump over a pit) is put back
// where it came into the world and falls from there, so its fight can still be won.
class JumpBoss : public virtual BaseBoss {
public:
    bool checkCollisionVer() override;
    void checkPatrolBorder() override;
    void launchBoss() override;
    void onSchedule(float dt) override;
    void baseMove(float dt) override;
    void dirSchedule() override;

    virtual void launchJumpBoss();
    virtual void startJump();
    virtual void endJump();

    void setGravityAcceler(float gravity) { this->gravity_ = gravity; }
    float getGravityAcceler() const { return gravity_; }
    bool isOnGround() const { return onGround_; }
    float getJumpSpeed() const { return jumpSpeed_; }
    bool isDirectionPending() const { return directionPending_; }
    const engine::Vec2& getHomePosition() const { return home_; }

protected:
    // The jumping frame without the attack checks of the children.
    void jumpFrame(float dt);

    bool onGround_ = false;
    float jumpSpeed_ = 0;
    float gravity_ = -800;
    int32_t groundTimeMin_ = 5;
    int32_t groundTimeRange_ = 5;
    bool directionPending_ = false;

private:
    void returnHome();

    engine::Vec2 home_;
};
