#pragma once
#include "game/enemies/behaviours/StickNpc.h"

// Sea urchin: a spiky flier.
class SeaurchinNpc : public StickNpc {
public:
    SeaurchinNpc() = default;
};
