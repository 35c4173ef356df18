#pragma once
#include "game/enemies/behaviours/JumpNpc.h"
#include "game/enemies/behaviours/ThroughNpc.h"

// Fish: leaps straight up from its origin through blocks and falls back.
class FishNpc : public JumpNpc, public ThroughNpc {
public:
    static constexpr float kInitialGroundWait = 2.0f;  // the table's value replaces it at launch

    FishNpc() { groundWait_ = kInitialGroundWait; }

    void launchNpc() override;
    void baseMove(float dt) override;
    bool checkCollisionVer() override;
};
