#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Skull: a walker.
class SkullNpc : public GravityNpc {
public:
    SkullNpc() = default;
};
