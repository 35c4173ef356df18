/*
 * Sends a still picture along its angle, unturned and unmirrored, with the base class's point hit
 * test.
 */
#include "game/projectiles/RingBullet.h"


RingBullet* RingBullet::create(float angle) {
    return engine::makeAutoreleasedWith<RingBullet>([&](RingBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool RingBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    setFlight(SHELL_RING, angle, getShellTypeInfo(SHELL_RING)->speed);
    setPicture("taishanglaojun_bullet.png");
    // This fixed scale is used instead of the table's; the content size is halved to match, so a
    // 120-wide picture gives 60.
    picture_->setScale(0.5f);
    const engine::Size pic = picture_->getContentSize();
    setContentSize(engine::Size(pic.width / 2, pic.height / 2));
    return true;
}
