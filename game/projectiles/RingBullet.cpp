#include "game/projectiles/RingBullet.h"

#include <memory>

RingBullet* RingBullet::create(float angle) {
    auto bullet = std::make_unique<RingBullet>();
    if (!bullet->initWithAngle(angle)) return nullptr;
    bullet->autorelease();
    return bullet.release();
}

bool RingBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    setFlight(SHELL_RING, angle, getShellTypeInfo(SHELL_RING)->speed);
    setPicture("taishanglaojun_bullet.png");
    picture->setScale(0.5f);
    const engine::Size pic = picture->getContentSize();
    setContentSize(engine::Size(pic.width / 2, pic.height / 2));
    return true;
}
