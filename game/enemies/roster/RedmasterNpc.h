#pragma once
#include "game/enemies/behaviours/StickNpc.h"

// Red master: a spiky flier whose picture faces right.
class RedmasterNpc : public StickNpc {
public:
    void onSchedule(float dt) override;
};
