#pragma once
#include "game/bosses/JumpBoss.h"

// Boss 20010: a hopping heavenly king that grows big for 5 s every 15 s and,
// on the ground, strikes with lightning every 10 s. Its armature faces left.
class DuowenkingBoss : public JumpBoss {
public:
    DuowenkingBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    void endGrowBig();
    void startShoot();
    void delayShoot();
    void endShoot();

    bool isGrown() const { return grown; }
    bool isAttacking() const { return attacking; }

private:
    bool grown = false;
    float growScale = 1.3f;
    engine::Size baseSize;
    bool attacking = false;
};
