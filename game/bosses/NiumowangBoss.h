#pragma once
#include <cstdint>

#include "game/bosses/BaseBoss.h"

// Boss 20002 (an end boss): the bull demon king walks, sends a shock wave every
// 5 to 7 s and runs twice as fast for 5 s every 20 s.
class NiumowangBoss : public BaseBoss {
public:
    static constexpr int kSpeedupEffectTag = 61681;

    void launchBoss() override;
    void onSchedule(float dt) override;
    void startShoot();
    void endShoot();
    void startSpeedup();
    void endSpeedup();

    bool isAttacking() const { return attacking_; }

private:
    bool attacking_ = false;
    int32_t attackTimeMin_ = 5;
    int32_t attackTimeRange_ = 3;
};
