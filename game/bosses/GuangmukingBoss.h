#pragma once
#include "game/bosses/GrowingJumpBoss.h"

// Boss 20011: a heavenly king that, on the ground, spits venom every 10 s.
class GuangmukingBoss : public GrowingJumpBoss {
public:
    void launchBoss() override;
    void startShoot();
    void endShoot();
};
