#pragma once
#include "game/projectiles/Bullet.h"

// A slash that changes shape frame by frame, then fades and vanishes.
class SlashwaveBullet : public Bullet {
public:
    [[nodiscard]] static SlashwaveBullet* create(float angle);
    bool initWithAngle(float angle);
    bool checkHitRect(const engine::Rect& rect) override;
    engine::Rect getHitBox() const override;

private:
    void showSlashFrame(int index);
};
