#pragma once
#include "game/projectiles/Bullet.h"

// A bomb that bursts into a small cloud; its hit lands 0.1 s after contact.
class CloudBomb : public Bullet {
public:
    [[nodiscard]] static CloudBomb* create(float angle);
    bool initWithAngle(float angle);
    float bulletBoom() override;
};
