#pragma once
#include "game/enemies/behaviours/ShootNpc.h"

// Arrow trap: fixed, never animates by itself, shoots an arrow on its skill loop.
class ArrowNpc : public ShootNpc {
public:
    static constexpr int kSkillId = 1011;

    ArrowNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void onSchedule(float) override {}
    void playMoveAnim() override {}
    void startShootSkill() override;
    void delayShoot();
};
