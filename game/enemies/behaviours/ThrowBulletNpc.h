#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Throws arcing shells on every start of its skill loop.
class ThrowBulletNpc : public virtual BaseNpc {
public:
    explicit ThrowBulletNpc(int skillId = 0) : skillId(skillId) {}

    void launchNpc() override;
    virtual void launchThrowSkillNpc();
    virtual void startThrowSkill();
    virtual void endThrowSkill();

    int getSkillInterval() const { return interval; }
    int getSkillDuration() const { return duration; }

protected:
    int32_t skillId = 0;
    int32_t interval = 0;
    int32_t duration = 0;
};
