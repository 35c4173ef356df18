/*
 * Declares an enemy whose flag is switched by a repeating skill, and whose touch hurts whether
 * that flag is set or not.
 */
#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Keeps an invincible flag on its skill loop; touching it always hurts.
class InvincibleSkillNpc : public virtual BaseNpc {
public:
    explicit InvincibleSkillNpc(int skillId = 0) : skillId_(skillId) {}

    void launchNpc() override;
    int checkCollisionHero(float dx, float dy) override;
    virtual void launchInvincibleSkillNpc();
    virtual void startInvincibleSkill();
    virtual void endInvincibleSkill();

    bool isInvincible() const { return invincible_; }
    int getSkillInterval() const { return interval_; }
    int getSkillDuration() const { return duration_; }

protected:
    int32_t skillId_ = 0;
    bool invincible_ = false;
    // Filled at launch from the skill record, before the first wait begins.
    int32_t interval_ = 0;
    int32_t duration_ = 0;
};
