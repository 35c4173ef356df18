#pragma once
#include "game/enemies/behaviours/GravityNpc.h"
#include "game/enemies/behaviours/SpeedupNpc.h"

// Tau: a walker that dashes at double speed, leaving afterimages.
class TauNpc : public GravityNpc, public SpeedupNpc {
public:
    static constexpr int kSkillId = 1009;

    TauNpc() : SpeedupNpc(kSkillId) {}

    void launchNpc() override;
    void onSchedule(float dt) override;
};
