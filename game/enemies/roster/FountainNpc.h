#pragma once
#include "game/enemies/behaviours/InvincibleNpc.h"

// Fountain: fixed, harmless to touch and indestructible; spouts water on a timer.
class FountainNpc : public InvincibleNpc {
public:
    void launchNpc() override;
    void onSchedule(float) override {}
    int checkCollisionHero(float, float) override { return kContactNone; }
    void playAttackAnim();
    void spewWater();
};
