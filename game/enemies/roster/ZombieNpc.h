#pragma once
#include "game/enemies/behaviours/JumpNpc.h"

// Zombie: a plain hopper.
class ZombieNpc : public JumpNpc {
public:
    ZombieNpc() = default;
};
