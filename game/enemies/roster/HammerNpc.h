#pragma once
#include "game/enemies/behaviours/GravityNpc.h"
#include "game/enemies/behaviours/InvincibleSkillNpc.h"

// Hammer: a large walker that hurts on touch; shots and bumps kill it.
class HammerNpc : public GravityNpc, public InvincibleSkillNpc {
public:
    static constexpr int kSkillId = 1010;
    static constexpr float kSizeFactor = 1.2f;

    HammerNpc() : InvincibleSkillNpc(kSkillId) {}

    void launchNpc() override;
    void onSchedule(float dt) override;
};
