#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Dashes: doubles its speed while its skill lasts, leaving afterimages.
class SpeedupNpc : public virtual BaseNpc {
public:
    static constexpr float kAfterimageInterval = 0.05f;

    explicit SpeedupNpc(int skillId = 0) : skillId(skillId) {}

    void launchNpc() override;
    void onSchedule(float dt) override;
    virtual void scheduleSpeedUp(float dt);
    virtual void launchSpeedupSkillNpc();
    virtual void startSpeedupSkill();
    virtual void endSpeedupSkill();

    bool isSpeeding() const { return speeding; }
    int getSkillInterval() const { return interval; }
    int getSkillDuration() const { return duration; }

protected:
    int32_t skillId = 0;
    int32_t interval = 0;
    int32_t duration = 0;
    bool speeding = false;
    float afterimageTimer = 0;
};
