#pragma once
#include "game/enemies/BaseNpc.h"

// Spiky enemies: touching them always hurts; they cannot be trodden on.
class StickNpc : public virtual BaseNpc {
public:
    int checkCollisionHero(float dx, float dy) override;
};
