/*
 * Flies a slash whose picture and content size are swapped together, frame after frame, by one
 * action sequence on the picture. That sequence also fades the slash and then calls
 * bulletDisappear. Hit tests read the content size, so the box follows the frame on show.
 */
#include "game/projectiles/SlashwaveBullet.h"

#include <vector>

#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/world/EntityArt.h"

SlashwaveBullet* SlashwaveBullet::create(float angle) {
    return engine::makeAutoreleasedWith<SlashwaveBullet>([&](SlashwaveBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool SlashwaveBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    const ShellTypeInfo* info = getShellTypeInfo(SHELL_SLASHWAVE);
    setFlight(SHELL_SLASHWAVE, angle, info->speed);
    setScaleX(angle == 0.0f ? -1.0f : 1.0f);
    setPicture("slashwave_0.png");
    picture_->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture_->setScale(info->scale);
    setContentSize(picture_->getContentSize());

    std::vector<engine::FiniteTimeAction*> steps;
    // Frame 0 is already on show, so swaps start at 1. With 4 frames there are three swaps, and
    // the delay after the loop holds the last one before the fade.
    for (int frame = 1; frame < info->frames; ++frame) {
        steps.push_back(engine::DelayTime::create(info->frameTime));
        steps.push_back(engine::CallFunc::create([this, frame] { showSlashFrame(frame); }));
    }
    steps.push_back(engine::DelayTime::create(info->frameTime));
    steps.push_back(engine::FadeTo::create(0.5f, 100));
    steps.push_back(engine::CallFunc::create([this] { bulletDisappear(); }));
    picture_->runAction(engine::Sequence::create(steps));
    return true;
}

void SlashwaveBullet::showSlashFrame(int index) {
    if (entityart::showFrame(picture_.get(), "slashwave_" + std::to_string(index) + ".png"))
        setContentSize(picture_->getContentSize());
}

engine::Rect SlashwaveBullet::getHitBox() const {
    const engine::Size& size = getContentSize();
    // A quarter of the content size: left half, lower half. A 200 by 100 picture at (300, 50)
    // covers x 200 to 300 and y 50 to 100.
    return engine::Rect(getPositionX() - size.width / 2, getPositionY(), size.width / 2, size.height / 2);
}

bool SlashwaveBullet::checkHitRect(const engine::Rect& rect) { return getHitBox().intersectsRect(rect); }
