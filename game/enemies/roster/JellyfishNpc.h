#pragma once
#include "game/enemies/BaseNpc.h"

// Jellyfish: a flier.
class JellyfishNpc : public BaseNpc {
public:
    JellyfishNpc() = default;
};
