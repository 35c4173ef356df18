#pragma once
#include "game/bosses/BaseBoss.h"

// Boss 20013: the rebel walks, throws three rings every 6 s, runs three times
// as fast for 7 s every 22 s and is invincible for 7 s every 27 s (shots pass
// off it and every touch hurts then). Its armature faces left.
class RebelsBoss : public BaseBoss {
public:
    static constexpr int kInvincibleEffectTag = 65281;
    static constexpr int kSpeedupEffectTag = 65282;

    RebelsBoss();
    void launchBoss() override;
    void onSchedule(float dt) override;
    int checkCollisionHero(float dx, float dy) override;
    void beShoot() override;
    void dealShoot();
    void startShoot();
    void endShoot();
    void startSpeedup();
    void endSpeedup();
    void startInvincible();
    void endInvincible();

    bool isAttacking() const { return attacking_; }
    bool isInvincible() const { return invincible_; }

private:
    bool attacking_ = false;
    bool invincible_ = false;
};
