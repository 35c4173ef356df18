#pragma once
#include "game/bosses/JumpBoss.h"

// Boss 20009: a hopping heavenly king that grows big for 5 s every 15 s and
// runs twice as fast for 10 s every 25 s. Its armature faces left.
class ChiguokingBoss : public JumpBoss {
public:
    static constexpr int kSpeedupEffectTag = 65281;

    ChiguokingBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void startGrowbig();
    void endGrowBig();
    void startSpeedup();
    void endSpeedup();

    bool isGrown() const { return grown; }

private:
    bool grown = false;
    float growScale = 1.3f;
    engine::Size baseSize;
};
