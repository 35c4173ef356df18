#pragma once
#include "game/enemies/BaseNpc.h"

// Nothing hurts it: shots, treads and bumps leave its life as it is.
class InvincibleNpc : public virtual BaseNpc {
public:
    void beCrash() override {}
    void beShoot() override {}
    void beTread() override {}
};
