#pragma once
#include "game/enemies/behaviours/StickNpc.h"
#include "game/enemies/behaviours/ThroughNpc.h"

// Vine: grows out and retracts on a timer; it hurts and can be shot only
// while out.
class VineNpc : public StickNpc, public ThroughNpc {
public:
    void launchNpc() override;
    void onSchedule(float) override {}
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void playAttackAnim();
    void moveDownAnim();

    bool isOut() const { return out_; }

private:
    bool out_ = false;
};
