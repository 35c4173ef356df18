#pragma once
#include "game/bosses/HeavenlyKingBoss.h"

// Boss 20011: a heavenly king that, on the ground, spits venom every 10 s.
class GuangmukingBoss : public HeavenlyKingBoss {
public:
    void launchBoss() override;
    void startShoot();
    void endShoot();
};
