#pragma once
#include "game/enemies/behaviours/JumpNpc.h"
#include "game/enemies/behaviours/ThroughNpc.h"

// Elf fish: leaps in arcs through blocks, turning round after each leap.
class ElffishNpc : public JumpNpc, public ThroughNpc {
public:
    void launchNpc() override;
    bool checkCollisionVer() override;
    void checkPatrolBorder() override {}
};
