#pragma once
#include "game/bosses/JumpBoss.h"

// Boss 20012 (an end boss): a hopping heavenly king that grows big for 5 s every
// 15 s and, on the ground, sends a slash wave along the ground every 10 s.
// Its armature faces left.
class ZengzhangkingBoss : public JumpBoss {
public:
    ZengzhangkingBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    void endGrowBig();
    void startShoot();
    void endShoot();

    bool isGrown() const { return grown; }
    bool isAttacking() const { return attacking; }

private:
    bool grown = false;
    float growScale = 1.3f;
    engine::Size baseSize;
    bool attacking = false;
};
