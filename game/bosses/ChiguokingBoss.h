#pragma once
#include "game/bosses/GrowingJumpBoss.h"

// Boss 20009: a heavenly king that runs twice as fast for 10 s every 25 s.
class ChiguokingBoss : public GrowingJumpBoss {
public:
    static constexpr int kSpeedupEffectTag = 65281;

    void launchBoss() override;
    void endGrowBig() override;
    void startSpeedup();
    void endSpeedup();
};
