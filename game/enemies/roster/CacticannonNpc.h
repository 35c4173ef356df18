#pragma once
#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/InvincibleNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// Cactus cannon: an invincible cannon that blocks the hero and fires on its skill loop.
class CacticannonNpc : public ShootNpc, public InvincibleNpc, public CannonNpc {
public:
    static constexpr int kSkillId = 1022;

    CacticannonNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();
};
