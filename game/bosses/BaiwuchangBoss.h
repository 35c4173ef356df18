#pragma once
#include "game/bosses/WuchangBoss.h"

// Boss 20008 (an end boss): the white impermanence summons ghosts or axe
// throwers and runs three times as fast for 5 s every 20 s. Its armature faces
// left.
class BaiwuchangBoss : public WuchangBoss {
public:
    static constexpr int kSpeedupEffectTag = 65521;
    static constexpr Tuning kTuning{15, 5, 3, kSpeedupEffectTag, true};

    BaiwuchangBoss() : WuchangBoss(kTuning) {}
};
