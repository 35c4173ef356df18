#pragma once
#include "game/projectiles/Bullet.h"

// Skin 4's animated shot with a blinking light.
class DaShengBullet : public Bullet {
public:
    [[nodiscard]] static DaShengBullet* create(float angle);
    bool initWithAngle(float angle);
    bool checkHitRect(const engine::Rect& rect) override;
    engine::Rect getHitBox() const override;
};
