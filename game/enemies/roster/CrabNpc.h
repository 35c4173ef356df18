#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Crab: a walker.
class CrabNpc : public GravityNpc {
public:
    CrabNpc() = default;
};
