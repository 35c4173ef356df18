/*
 * Builds a bullet with a still arrow picture, taking speed and scale from the SHELL_NPC row of the
 * shell table. Flight and hit tests are the base class's, so only the arrow's position counts as a
 * hit, not its content size.
 */
#include "game/projectiles/ArrowBullet.h"


ArrowBullet* ArrowBullet::create(float angle) {
    return engine::makeAutoreleasedWith<ArrowBullet>([&](ArrowBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool ArrowBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    const ShellTypeInfo* info = getShellTypeInfo(SHELL_NPC);
    setFlight(SHELL_NPC, angle, info->speed);
    setPicture("arrow_bullet.png");
    picture_->setScale(info->scale);
    setContentSize(picture_->getContentSize());
    // The picture points left; the engine turns clockwise.
    setRotation(angle + 180);
    return true;
}
