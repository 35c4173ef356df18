#pragma once
#include <cstdint>

#include "game/bosses/JumpBoss.h"

// Boss 20003: a hopping dryad that summons walking immortals every 10 to 15 s
// while the map panel holds fewer enemies than its limit (3 or 4).
class DryadBoss : public JumpBoss {
public:
    void launchBoss() override;
    void onSchedule(float dt) override;
    void createImmortality();
    void delayAddImmortality();
    void endCreateImmortallity();

    int getSummonLimit() const { return summonLimit_; }
    bool isSummoning() const { return summoning_; }

private:
    int32_t summonLimit_ = 0;
    bool summoning_ = false;
};
