#pragma once
#include "game/enemies/behaviours/StickNpc.h"

// Yasha: a spiky flier.
class YashaNpc : public StickNpc {
public:
    YashaNpc() = default;
};
