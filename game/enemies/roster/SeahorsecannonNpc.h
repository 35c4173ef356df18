#pragma once
#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/InvincibleNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// Sea horse cannon: an invincible cannon that blocks the hero and fires on its skill loop.
class SeahorsecannonNpc : public ShootNpc, public InvincibleNpc, public CannonNpc {
public:
    static constexpr int kSkillId = 1019;

    SeahorsecannonNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();
};
