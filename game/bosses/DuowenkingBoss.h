#pragma once
#include "game/bosses/HeavenlyKingBoss.h"

// Boss 20010: a heavenly king that, on the ground, strikes with lightning
// every 10 s.
class DuowenkingBoss : public HeavenlyKingBoss {
public:
    void launchBoss() override;
    void startShoot();
    void delayShoot();
    void endShoot();
};
