#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// Boss 20007: the black impermanence walks, summons ghosts every 10 to 15 s
// while the map panel holds fewer enemies than its limit (3 to 5), and runs
// twice as fast for 10 s every 25 s.
class HeiwuchangBoss : public BaseBoss {
public:
    static constexpr int kSpeedupEffectTag = 61441;

    void launchBoss() override;
    void onSchedule(float dt) override;
    void createGhost();
    void delayAddGhost();
    void endCreateGhost();
    void startSpeedup();
    void endSpeedup();

    int getSummonLimit() const { return summonLimit_; }
    bool isSummoning() const { return summoning_; }

private:
    int32_t summonLimit_ = 0;
    bool summoning_ = false;
};
