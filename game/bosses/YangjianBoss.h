#pragma once
#include "game/bosses/JumpBoss.h"

// Boss 20014, the last end boss: stays on the ground (its jumps do not lift
// it), grows big for 10 s every 15 s and fires three rays 0.8 s apart every
// 5 s, each toward the hero. Its armature faces left.
class YangjianBoss : public JumpBoss {
public:
    YangjianBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowBig();
    void endGrowBig();
    void dealShoot();
    void startShoot();
    void endShoot();

    bool isGrown() const { return grown; }
    bool isAttacking() const { return attacking; }

private:
    bool attacking = false;
    bool grown = false;
    float growScale = 1.3f;
    engine::Size baseSize;
};
