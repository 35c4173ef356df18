/*
 * Builds a wave that flies at a fixed 800 and ends itself through its own picture's actions.
 * initWithAngle queues the animation, a held frame, a 0.3 s fade with growth, then
 * bulletDisappear. The picture's scale is shared state: the growth action drives it and getHitBox
 * reads it at each call, so look and reach stay in step.
 */
#include "game/projectiles/ShockwaveBullet.h"

#include <cmath>

#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kSpeed = 800;
const engine::Size kBox(70, 170);
}  // namespace

ShockwaveBullet* ShockwaveBullet::create(float angle) {
    return engine::makeAutoreleasedWith<ShockwaveBullet>([&](ShockwaveBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool ShockwaveBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    setFlight(SHELL_SHOCKWAVE, angle, kSpeed);
    // The picture faces left.
    setScaleX(angle == 0.0f ? -1.0f : 1.0f);
    setPicture("shockwave_0.png");
    picture_->setAnchorPoint(engine::Vec2(0.35f, 0.5f));
    picture_->setScale(0.4f);
    setContentSize(kBox);

    const ShellTypeInfo* info = getShellTypeInfo(SHELL_SHOCKWAVE);
    std::vector<engine::FiniteTimeAction*> steps;
    // animateOnce may give null; the step is then left out and the wave goes straight to its last
    // frame and the fade.
    if (engine::ActionInterval* once = entityart::animateOnce(info->baseName, info->frames, info->frameTime))
        steps.push_back(once);
    engine::Sprite* pic = picture_.get();
    steps.push_back(engine::CallFunc::create([pic] { entityart::showFrame(pic, "shockwave_2.png"); }));
    steps.push_back(engine::Spawn::create(engine::FadeTo::create(0.3f, 175), engine::ScaleTo::create(0.3f, 0.8f)));
    steps.push_back(engine::CallFunc::create([this] { bulletDisappear(); }));
    picture_->runAction(engine::Sequence::create(steps));
    return true;
}

engine::Rect ShockwaveBullet::getHitBox() const {
    // The box grows with the picture.
    const engine::Size box(getContentSize().width * std::fabs(picture_->getScaleX()),
                           getContentSize().height * std::fabs(picture_->getScaleY()));
    // With the picture at scale 0.4 the box is 28 by 68; at the final 0.8 it is 56 by 136.
    return centredBox(box);
}

bool ShockwaveBullet::checkHitRect(const engine::Rect& rect) { return getHitBox().intersectsRect(rect); }
