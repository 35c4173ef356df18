#pragma once
#include "game/bosses/WuchangBoss.h"

// Boss 20007: the black impermanence summons ghosts only and runs twice as
// fast for 10 s every 25 s.
class HeiwuchangBoss : public WuchangBoss {
public:
    static constexpr int kSpeedupEffectTag = 61441;
    static constexpr Tuning kTuning{15, 10, 2, kSpeedupEffectTag, false};

    HeiwuchangBoss() : WuchangBoss(kTuning) {}
};
