/*
 * Declares an enemy that ties the shared skill loop to a virtual shot, so a derived enemy can pass
 * its own skill id and override startShootSkill() to change what is fired.
 */
#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Shooters: a bullet on every start of the skill loop.
class ShootNpc : public virtual BaseNpc {
public:
    explicit ShootNpc(int skillId = 0) : skillId_(skillId) {}

    void launchNpc() override;
    virtual void launchShootNpc();
    virtual void startShootSkill();
    virtual void endShootSkill();

    int getSkillId() const { return skillId_; }
    int getSkillInterval() const { return interval_; }
    int getSkillDuration() const { return duration_; }

protected:
    int32_t skillId_ = 0;
    int32_t interval_ = 0;
    int32_t duration_ = 0;
};
