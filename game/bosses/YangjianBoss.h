#pragma once
#include "game/bosses/GrowingJumpBoss.h"

// Boss 20014, the last end boss: stays on the ground (its jumps do not lift
// it), grows big for 10 s every 15 s and fires three rays 0.8 s apart every
// 5 s, each toward the hero.
class YangjianBoss : public GrowingJumpBoss {
public:
    YangjianBoss();
    void launchBoss() override;
    void startGrowBig() { startGrowbig(); }
    void dealShoot();
    void startShoot();
    void endShoot();
};
