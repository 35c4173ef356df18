#pragma once
#include "game/enemies/BaseNpc.h"

// Shrimp: a flier.
class ShrimpNpc : public BaseNpc {
public:
    ShrimpNpc() = default;
};
