#pragma once
#include "game/enemies/behaviours/StickNpc.h"
#include "game/enemies/behaviours/ThroughNpc.h"

// Piranha: rises from its pipe and sinks back on a timer; it can be shot only
// while it waits at the top.
class PiranhaNpc : public ThroughNpc, public StickNpc {
public:
    static constexpr float kRiseSpeed = 300.0f;

    void launchNpc() override;
    void onSchedule(float) override {}
    void beShoot() override;
    void playAttackAnim();
    void endAttackAnim();

    bool isVulnerable() const { return vulnerable_; }

private:
    bool vulnerable_ = false;
};
