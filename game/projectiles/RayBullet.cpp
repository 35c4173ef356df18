/*
 * Builds a ray with a light attached to its picture and tests hits with a box centred on the
 * position. Mirroring the node turns picture and light together, while the box, built from the
 * position and content size, stays the same.
 */
#include "game/projectiles/RayBullet.h"


#include "engine/scene/ParticleSystem.h"

namespace {
// The ray flies at this speed; changing its row in the shell table does not affect it.
constexpr float kSpeed = 600;
}

RayBullet* RayBullet::create(float angle) {
    return engine::makeAutoreleasedWith<RayBullet>([&](RayBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool RayBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    setFlight(SHELL_RAY, angle, kSpeed);
    if (angle == 180.0f) setScaleX(-1);
    setPicture("raybullet_0.png");
    // Places the picture's front part on the position, so most of the ray trails behind it in
    // either direction.
    picture_->setAnchorPoint(engine::Vec2(0.85f, 0.5f));
    picture_->setScale(getShellTypeInfo(SHELL_RAY)->scale);
    const engine::Size pic = picture_->getContentSize();
    setContentSize(engine::Size(0.3f * pic.width, 0.8f * pic.height));
    if (engine::ParticleSystem* light = engine::ParticleSystem::create("particles/raylight.plist")) {
        light->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        light->setPosition(0.7f * pic.width, 0.5f * pic.height);
        picture_->addChild(light);
    }
    return true;
}

engine::Rect RayBullet::getHitBox() const { return centredBox(getContentSize()); }

bool RayBullet::checkHitRect(const engine::Rect& rect) { return getHitBox().intersectsRect(rect); }
