#pragma once
#include "game/projectiles/Bullet.h"

// The ring thrown by Taishang Laojun: a still picture at half size.
class RingBullet : public Bullet {
public:
    [[nodiscard]] static RingBullet* create(float angle);
    virtual bool initWithAngle(float angle);
};
