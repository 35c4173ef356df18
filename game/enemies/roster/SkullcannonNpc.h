#pragma once
#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/InvincibleNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// Skull cannon: an invincible cannon that blocks the hero and fires on its skill loop.
class SkullcannonNpc : public ShootNpc, public InvincibleNpc, public CannonNpc {
public:
    static constexpr int kSkillId = 1017;

    SkullcannonNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();
};
