#pragma once
#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/InvincibleNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// Sea anemone cannon: an invincible cannon that blocks the hero and fires on its skill loop.
class ActiniacannonNpc : public ShootNpc, public InvincibleNpc, public CannonNpc {
public:
    static constexpr int kSkillId = 1018;

    ActiniacannonNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();
};
