#pragma once
#include "game/enemies/BaseNpc.h"

// Bird: a flier patrolling a straight line.
class BirdNpc : public BaseNpc {
public:
    BirdNpc() = default;
};
