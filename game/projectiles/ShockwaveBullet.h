#pragma once
#include "game/projectiles/Bullet.h"

// Skin 2's wave: grows and fades, gone after about 0.45 s; its box grows with it.
class ShockwaveBullet : public Bullet {
public:
    [[nodiscard]] static ShockwaveBullet* create(float angle);
    bool initWithAngle(float angle);
    bool checkHitRect(const engine::Rect& rect) override;
    engine::Rect getHitBox() const override;
};
