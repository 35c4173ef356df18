#pragma once
#include "game/enemies/BaseNpc.h"

// Bee: a flier patrolling a straight line.
class BeeNpc : public BaseNpc {
public:
    BeeNpc() = default;
};
