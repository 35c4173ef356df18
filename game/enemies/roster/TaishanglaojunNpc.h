#pragma once
#include "game/enemies/behaviours/ShootNpc.h"
#include "game/enemies/behaviours/TrackNpc.h"

// Taishang Laojun: a flier that follows the hero and drops rings on it.
class TaishanglaojunNpc : public TrackNpc, public ShootNpc {
public:
    static constexpr int kSkillId = 1013;

    TaishanglaojunNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void onSchedule(float dt) override;
    void startShootSkill() override;
};
