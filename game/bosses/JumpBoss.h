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

    void setGravityAcceler(float gravity) { this->gravity = gravity; }
    float getGravityAcceler() const { return gravity; }
    bool isOnGround() const { return onGround; }
    float getJumpSpeed() const { return jumpSpeed; }
    bool isDirectionPending() const { return directionPending; }
    const engine::Vec2& getHomePosition() const { return home; }

protected:
    // The jumping frame without the attack checks of the children.
    void jumpFrame(float dt);

    bool onGround = false;
    float jumpSpeed = 0;
    float gravity = -800;
    int32_t groundTimeMin = 5;
    int32_t groundTimeRange = 5;
    bool directionPending = false;

private:
    void returnHome();

    engine::Vec2 home;
};
