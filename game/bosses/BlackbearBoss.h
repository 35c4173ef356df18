#pragma once
#include <cstdint>

#include "game/bosses/JumpBoss.h"

// Boss 20001: a hopping bear that throws a bouncing stone every 6 to 10 s.
class BlackbearBoss : public JumpBoss {
public:
    void launchBoss() override;
    void onSchedule(float dt) override;
    void startShoot();
    void endShoot();

    bool isAttacking() const { return attacking_; }

private:
    bool attacking_ = false;
    int32_t attackTimeMin_ = 6;
    int32_t attackTimeRange_ = 5;
};
