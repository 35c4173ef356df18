#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Shooters: a bullet on every start of the skill loop.
class ShootNpc : public virtual BaseNpc {
public:
    explicit ShootNpc(int skillId = 0) : skillId(skillId) {}

    void launchNpc() override;
    virtual void launchShootNpc();
    virtual void startShootSkill();
    virtual void endShootSkill();

    int getSkillId() const { return skillId; }
    int getSkillInterval() const { return interval; }
    int getSkillDuration() const { return duration; }

protected:
    int32_t skillId = 0;
    int32_t interval = 0;
    int32_t duration = 0;
};
