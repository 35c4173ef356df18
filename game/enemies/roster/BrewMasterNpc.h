#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Brew master: a walker.
class BrewMasterNpc : public GravityNpc {
public:
    BrewMasterNpc() = default;
};
