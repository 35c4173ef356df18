#pragma once
#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// Fire tree: a cannon that can be destroyed (two hits); it fires at the end of
// its animation.
class FiretreeNpc : public ShootNpc, public CannonNpc {
public:
    static constexpr int kSkillId = 1012;

    FiretreeNpc() : ShootNpc(kSkillId) {}

    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();
};
