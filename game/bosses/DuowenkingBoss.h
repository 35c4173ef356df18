#pragma once
#include "game/bosses/GrowingJumpBoss.h"

// Boss 20010: a heavenly king that, on the ground, strikes with lightning
// every 10 s.
class DuowenkingBoss : public GrowingJumpBoss {
public:
    void launchBoss() override;
    void startShoot();
    void delayShoot();
    void endShoot();
};
