#pragma once
#include "game/enemies/behaviours/ShootNpc.h"

// Octopus: a flier that squirts ink while attacking; the attack animation is
// cut when the shot leaves.
class OctopusNpc : public ShootNpc {
public:
    static constexpr int kSkillId = 1007;
    static constexpr float kShotDelay = 0.4f;

    OctopusNpc() : ShootNpc(kSkillId) {}

    void startShootSkill() override;
    void delayShoot();
};
