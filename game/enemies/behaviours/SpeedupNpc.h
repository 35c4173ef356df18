/*
 * Declares a dash driven by the skill loop, with a flag that links its start and end callbacks to
 * the afterimages made per frame.
 */
#pragma once
#include <cstdint>

#include "game/enemies/BaseNpc.h"

// Dashes: doubles its speed while its skill lasts, leaving afterimages.
class SpeedupNpc : public virtual BaseNpc {
public:
    // Seconds the timer must exceed before another afterimage is made.
    static constexpr float kAfterimageInterval = 0.05f;

    explicit SpeedupNpc(int skillId = 0) : skillId_(skillId) {}

    void launchNpc() override;
    void onSchedule(float dt) override;
    virtual void scheduleSpeedUp(float dt);
    virtual void launchSpeedupSkillNpc();
    virtual void startSpeedupSkill();
    virtual void endSpeedupSkill();

    bool isSpeeding() const { return speeding_; }
    int getSkillInterval() const { return interval_; }
    int getSkillDuration() const { return duration_; }

protected:
    int32_t skillId_ = 0;
    int32_t interval_ = 0;
    int32_t duration_ = 0;
    bool speeding_ = false;
    // Advances only during a dash and carries its remainder into the next one.
    float afterimageTimer_ = 0;
};
