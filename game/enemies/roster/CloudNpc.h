#pragma once
#include "game/enemies/behaviours/ShootNpc.h"

// Cloud: a flier that drops a bomb straight down when the hero is near.
class CloudNpc : public ShootNpc {
public:
    static constexpr int kSkillId = 1006;

    CloudNpc() : ShootNpc(kSkillId) {}

    void startShootSkill() override;
};
