#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// Boss 20008 (an end boss): the white impermanence walks, summons ghosts or
// axe throwers every 10 to 15 s while the map panel holds fewer enemies than its
// limit (3 to 5), and runs three times as fast for 5 s every 20 s. Its armature
// faces left.
class BaiwuchangBoss : public BaseBoss {
public:
    static constexpr int kSpeedupEffectTag = 65521;

    BaiwuchangBoss();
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
