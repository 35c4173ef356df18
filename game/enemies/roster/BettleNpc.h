#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Beetle: a walker.
class BettleNpc : public GravityNpc {
public:
    BettleNpc() = default;
};
