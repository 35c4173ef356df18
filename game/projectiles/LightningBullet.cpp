/*
 * Holds the bolt in place while its charge animation plays, then lets it fly. It starts with speed
 * 0, so the inherited onSchedule leaves it where it is until the sequence on the picture ends in
 * startFlying. Hits are tested by box overlap, and that holds during the charge too.
 */
#include "game/projectiles/LightningBullet.h"

#include <vector>

#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/world/EntityArt.h"

LightningBullet* LightningBullet::create(float angle) {
    return engine::makeAutoreleasedWith<LightningBullet>([&](LightningBullet* bullet) { return bullet->initWithAngle(angle); });
}

bool LightningBullet::initWithAngle(float angle) {
    if (!Node::init()) return false;
    const ShellTypeInfo* info = getShellTypeInfo(SHELL_LIGHTNING);
    setFlight(SHELL_LIGHTNING, angle, 0);
    // The mirroring is the reverse of the base bullet's: here angle 0 flips the node and 180 does
    // not.
    setScaleX(angle == 0.0f ? -1.0f : 1.0f);
    setPicture("lightning_0.png");
    picture_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture_->setScale(info->scale);
    const engine::Size pic = picture_->getContentSize();
    // The box is smaller than the picture: a frame of 200 by 100 gives 100 by 20, without the
    // picture's scale.
    setContentSize(engine::Size(0.5f * pic.width, 0.2f * pic.height));

    std::vector<engine::FiniteTimeAction*> steps;
    // If there is no animation, the sequence holds only the callback and the bolt flies without a
    // charge.
    if (engine::ActionInterval* charge = entityart::animateOnce(info->baseName, info->frames, info->frameTime))
        steps.push_back(charge);
    steps.push_back(engine::CallFunc::create([this] { startFlying(); }));
    picture_->runAction(engine::Sequence::create(steps));
    return true;
}

void LightningBullet::startFlying() {
    entityart::showFrame(picture_.get(), "lightning_4.png");
    const bool wasRemovable = removable_;  // a hit during the charge stays a hit
    // setFlight clears removable_, which is why the flag is saved before and put back after.
    setFlight(SHELL_LIGHTNING, angle_, getShellTypeInfo(SHELL_LIGHTNING)->speed);
    removable_ = wasRemovable;
}

// checkHitRect tests this same box, so no hit can lie outside the area used to pick nearby
// targets.
engine::Rect LightningBullet::getHitBox() const { return centredBox(getContentSize()); }

bool LightningBullet::checkHitRect(const engine::Rect& rect) { return getHitBox().intersectsRect(rect); }
