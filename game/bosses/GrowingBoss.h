#pragma once
#include "game/bosses/BaseBoss.h"

// What the walking bosses that grow share (the sea turtle, the dragon king):
// every 15 s each grows big for 5 s, and while big shots pass off it and every
// touch hurts. Their armatures face left.
class GrowingBoss : public BaseBoss {
public:
    void launchBoss() override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    void endGrowbig();

    bool isGrown() const { return grown_; }

protected:
    GrowingBoss();

private:
    bool grown_ = false;
    float growScale_ = 1.5f;
    engine::Size baseSize_;
};
