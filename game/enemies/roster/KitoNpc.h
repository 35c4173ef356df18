/*
 * Combines spiked contact, walking and a throw skill in one enemy whose axe speed can be set per
 * instance.
 */
#pragma once
#include "game/enemies/behaviours/GravityNpc.h"
#include "game/enemies/behaviours/StickNpc.h"
#include "game/enemies/behaviours/ThrowBulletNpc.h"

// Kito: a spiky walker that throws spinning axes.
class KitoNpc : public StickNpc, public ThrowBulletNpc, public GravityNpc {
public:
    static constexpr int kSkillId = 1008;
    static constexpr float kDefaultBulletSpeed = 600.0f;
    static constexpr float kThrowDelay = 0.7f;

    KitoNpc() : ThrowBulletNpc(kSkillId) {}

    void launchNpc() override;
    void startThrowSkill() override;
    void delayThrow();
    // The speed is read when the axe leaves, so a change during the wind-up still applies to that
    // throw.
    void setBulletSpeed(float speed) { bulletSpeed_ = speed; }
    float getBulletSpeed() const { return bulletSpeed_; }

private:
    float bulletSpeed_ = kDefaultBulletSpeed;
};
