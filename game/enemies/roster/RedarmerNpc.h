#pragma once
#include "game/enemies/behaviours/GravityNpc.h"

// Red armer: a walker whose picture faces right.
class RedarmerNpc : public GravityNpc {
public:
    void onSchedule(float dt) override;
};
