/*
 * Builds an animated, mirrored shot whose hits are tested with a box rather than a point. The init
 * method stores that box as the content size, and both hit methods read it through getHitBox, so
 * the box offered to the map panel and the box tested cannot differ.
 */
#include "game/projectiles/DaShengBullet.h"


#include "engine/scene/ParticleSystem.h"
#include "game/world/EntityArt.h"

DaShengBullet* DaShengBullet::create(float angle) {
    return engine::makeAutoreleasedWith<DaShengBullet>([&](DaShengBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool DaShengBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    const ShellTypeInfo* info = getShellTypeInfo(SHELL_DASHENG);
    setFlight(SHELL_DASHENG, angle, info->speed);
    // The picture faces left, so a shot to the right (angle 0) is mirrored.
    setScaleX(angle == 0.0f ? -1.0f : 1.0f);
    setPicture("dashengbullet_0.png");
    // Puts the point a quarter of the way along the picture on the bullet's position, which is
    // also the centre of the hit box.
    picture_->setAnchorPoint(engine::Vec2(0.25f, 0.5f));
    if (engine::Action* loop = entityart::animateForever(info->baseName, info->frames, info->frameTime))
        picture_->runAction(loop);
    picture_->setScale(info->scale);
    const engine::Size pic = picture_->getContentSize();
    // Smaller than the frame: a 200 x 100 picture gives a 60 x 60 box. The picture's own scale is
    // not included.
    setContentSize(engine::Size(0.3f * pic.width, 0.6f * pic.height));
    if (engine::ParticleSystem* blink = engine::ParticleSystem::create("particles/lightblink.plist")) {
        blink->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        blink->setPosition(0.5f * pic.width, 0.5f * pic.height);
        blink->setScaleX(-1);
        picture_->addChild(blink);
    }
    return true;
}

engine::Rect DaShengBullet::getHitBox() const { return centredBox(getContentSize()); }

bool DaShengBullet::checkHitRect(const engine::Rect& rect) { return getHitBox().intersectsRect(rect); }
