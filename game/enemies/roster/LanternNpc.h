#pragma once
#include "game/enemies/BaseNpc.h"

// Lantern: a flier.
class LanternNpc : public BaseNpc {
public:
    LanternNpc() = default;
};
