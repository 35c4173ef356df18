#include "game/projectiles/ArrowBullet.h"

#include <memory>

ArrowBullet* ArrowBullet::create(float angle) {
    auto bullet = std::make_unique<ArrowBullet>();
    if (!bullet->initWithAngle(angle)) return nullptr;
    bullet->autorelease();
    return bullet.release();
}

bool ArrowBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    const ShellTypeInfo* info = getShellTypeInfo(SHELL_NPC);
    setFlight(SHELL_NPC, angle, info->speed);
    setPicture("arrow_bullet.png");
    picture->setScale(info->scale);
    setContentSize(picture->getContentSize());
    // The picture points left; the engine turns clockwise.
    setRotation(angle + 180);
    return true;
}
