#pragma once
#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/InvincibleNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// Gourd cannon: an invincible cannon that blocks the hero and fires on its skill loop.
class GourdcannonNpc : public ShootNpc, public InvincibleNpc, public CannonNpc {
public:
    static constexpr int kSkillId = 1021;

    GourdcannonNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();
};
