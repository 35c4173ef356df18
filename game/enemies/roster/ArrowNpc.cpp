/*
 * Fires an arrow each time the skill starts: startShootSkill plays the animation on the picture
 * and, in parallel, times delayShoot on the enemy itself. Both derive their timing from
 * frameCount_ and kFrameTime, so the two stay in step.
 */
#include "game/enemies/roster/ArrowNpc.h"

#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/projectiles/ArrowBullet.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kFrameTime = 0.1f;
constexpr float kShotHeightOffset = -0.2f;
constexpr int kShotZ = 0;
}  // namespace

void ArrowNpc::launchNpc() {
    ShootNpc::launchNpc();
    if (moveDir_ == MOVE_RIGHT) setScaleX(-1);
}

void ArrowNpc::startShootSkill() {
    if (picture_) {
        std::vector<engine::FiniteTimeAction*> steps;
        if (engine::ActionInterval* anim = entityart::animateOnce(picName_, frameCount_, kFrameTime)) steps.push_back(anim);
        steps.push_back(engine::CallFunc::create([this] { showRestFrame(); }));
        picture_->runAction(engine::Sequence::create(steps));
    }
    // The arrow leaves one frame before the end of the animation.
    const float delay = static_cast<float>(frameCount_) * kFrameTime - kFrameTime;
    // With 5 frames the arrow leaves after 0.5 - 0.1 = 0.4 s; a count of 1 or 0 fires without
    // delay.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay > 0 ? delay : 0),
                                       engine::CallFunc::create([this] { delayShoot(); })));
}

void ArrowNpc::delayShoot() {
    MapWorld* world = MapWorld::current();
    if (!world) return;
    ArrowBullet* arrow = ArrowBullet::create(moveDir_ == MOVE_RIGHT ? 0.0f : 180.0f);
    if (!arrow) return;
    // The negative offset puts the arrow below the centre, 10 lower for a height of 50.
    arrow->setPosition(getPositionX(), getPositionY() + kShotHeightOffset * getContentSize().height);
    world->addNpcBullet(arrow, kShotZ);
}
