#pragma once
#include "game/enemies/behaviours/JumpNpc.h"

// Frog: a hopper with its own short jump animation.
class FrogNpc : public JumpNpc {
public:
    static constexpr float kGravity = -500.0f;

    FrogNpc() { gravity_ = kGravity; }

    void onSchedule(float dt) override { BaseNpc::onSchedule(dt); }
    void startJump() override;
    void endJump() override;
};
