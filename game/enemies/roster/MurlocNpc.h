#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Murloc: a walker.
class MurlocNpc : public GravityNpc {
public:
    MurlocNpc() = default;
};
