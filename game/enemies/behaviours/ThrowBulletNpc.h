/*
 * Declares a thrower whose launch starts the skill loop and whose start step can be overridden,
 * with the id given at construction selecting the skill record.
 */
#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Throws arcing shells on every start of its skill loop.
class ThrowBulletNpc : public virtual BaseNpc {
public:
    explicit ThrowBulletNpc(int skillId = 0) : skillId_(skillId) {}

    void launchNpc() override;
    virtual void launchThrowSkillNpc();
    virtual void startThrowSkill();
    virtual void endThrowSkill();

    int getSkillInterval() const { return interval_; }
    int getSkillDuration() const { return duration_; }

protected:
    int32_t skillId_ = 0;
    int32_t interval_ = 0;
    int32_t duration_ = 0;
};
