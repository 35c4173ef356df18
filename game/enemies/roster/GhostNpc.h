#pragma once
#include "game/enemies/BaseNpc.h"

// Ghost: a flier.
class GhostNpc : public BaseNpc {
public:
    GhostNpc() = default;
};
