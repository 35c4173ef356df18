#pragma once
#include <cstdint>

#include "game/bosses/GrowingBoss.h"

// Boss 20005: a sea turtle that walks, grows big for 5 s every 15 s (shots
// pass off it and every touch hurts then) and lays sea urchins in front of
// itself every 10 to 15 s while the map panel holds fewer enemies than its
// limit (2 or 3). Its armature faces left.
class TurtleBoss : public GrowingBoss {
public:
    void launchBoss() override;
    void onSchedule(float dt) override;
    void createSeaurchin();
    void delayAddSeaurchin();
    void endCreateSeaurchin();

    int getSummonLimit() const { return summonLimit_; }
    bool isSummoning() const { return summoning_; }

private:
    int32_t summonLimit_ = 0;
    bool summoning_ = false;
};
