#pragma once
#include "game/enemies/BaseNpc.h"

// Swims or grows through blocks: no wall and no floor.
class ThroughNpc : public virtual BaseNpc {
public:
    bool checkCollisionHor() override { return false; }
    bool checkCollisionVer() override { return false; }
};
