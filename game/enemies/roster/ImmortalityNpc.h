/*
 * Adds no behaviour to GravityNpc, so launch, movement and collisions are inherited.
 */
#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Immortality: a walker.
class ImmortalityNpc : public GravityNpc {
public:
    ImmortalityNpc() = default;
};
