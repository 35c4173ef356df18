#pragma once
#include "game/enemies/BaseNpc.h"

// Thunder: a flier.
class ThunderNpc : public BaseNpc {
public:
    ThunderNpc() = default;
};
