#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Keeps an invincible flag on its skill loop; touching it always hurts.
class InvincibleSkillNpc : public virtual BaseNpc {
public:
    explicit InvincibleSkillNpc(int skillId = 0) : skillId(skillId) {}

    void launchNpc() override;
    int checkCollisionHero(float dx, float dy) override;
    virtual void launchInvincibleSkillNpc();
    virtual void startInvincibleSkill();
    virtual void endInvincibleSkill();

    bool isInvincible() const { return invincible; }
    int getSkillInterval() const { return interval; }
    int getSkillDuration() const { return duration; }

protected:
    int32_t skillId = 0;
    bool invincible = false;
    int32_t interval = 0;
    int32_t duration = 0;
};
