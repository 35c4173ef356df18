#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// Boss 20005: a sea turtle that walks, grows big for 5 s every 15 s (shots
// pass off it and every touch hurts then) and lays sea urchins in front of
// itself every 10 to 15 s while the map panel holds fewer enemies than its
// limit (2 or 3). Its armature faces left.
class TurtleBoss : public BaseBoss {
public:
    TurtleBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    void endGrowbig();
    void createSeaurchin();
    void delayAddSeaurchin();
    void endCreateSeaurchin();

    bool isGrown() const { return grown_; }
    int getSummonLimit() const { return summonLimit_; }
    bool isSummoning() const { return summoning_; }

private:
    bool grown_ = false;
    float growScale_ = 1.5f;
    engine::Size baseSize_;
    int32_t summonLimit_ = 0;
    bool summoning_ = false;
};
