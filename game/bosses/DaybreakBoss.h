#pragma once
#include "game/bosses/JumpBoss.h"

// Boss 20004 (an end boss): stays on the ground (its jumps do not lift it) and
// fires three shots every 10 s. Its armature faces left.
class DaybreakBoss : public JumpBoss {
public:
    DaybreakBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    void dealShoot();
    void startShoot();
    void endShoot();

    bool isAttacking() const { return attacking_; }

private:
    bool attacking_ = false;
};
