#pragma once
#include "game/projectiles/Bullet.h"

// An arrow of the shooting enemies, turned along its flight.
class ArrowBullet : public Bullet {
public:
    [[nodiscard]] static ArrowBullet* create(float angle);
    virtual bool initWithAngle(float angle);
};
