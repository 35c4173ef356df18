#pragma once
#include "game/projectiles/Bullet.h"

// Skin 1's ray, with a trail of light.
class RayBullet : public Bullet {
public:
    [[nodiscard]] static RayBullet* create(float angle);
    bool initWithAngle(float angle);
    bool checkHitRect(const engine::Rect& rect) override;
    engine::Rect getHitBox() const override;
};
