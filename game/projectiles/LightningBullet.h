#pragma once
#include "game/projectiles/Bullet.h"

// Charges in place for its animation, then strikes along its angle.
class LightningBullet : public Bullet {
public:
    [[nodiscard]] static LightningBullet* create(float angle);
    bool initWithAngle(float angle);
    bool checkHitRect(const engine::Rect& rect) override;
    engine::Rect getHitBox() const override;

private:
    void startFlying();
};
