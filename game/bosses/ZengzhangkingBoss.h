#pragma once
#include "game/bosses/GrowingJumpBoss.h"

// Boss 20012 (an end boss): a heavenly king that, on the ground, sends a slash
// wave along the ground every 10 s.
class ZengzhangkingBoss : public GrowingJumpBoss {
public:
    void launchBoss() override;
    void startShoot();
    void endShoot();
};
