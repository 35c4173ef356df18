/*
 * Makes an enemy dash at double speed on its skill loop, leaving fading copies of its picture
 * behind. The loop's two callbacks scale the speeds up and down and switch speeding_, which
 * scheduleSpeedUp reads after each base update.
 */
#include "game/enemies/behaviours/SpeedupNpc.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/enemies/behaviours/SkillLoop.h"

namespace {
constexpr uint8_t kAfterimageOpacity = 220;
constexpr float kAfterimageFade = 0.2f;
constexpr float kDashFactor = 2.0f;
}  // namespace

void SpeedupNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchSpeedupSkillNpc();
}

void SpeedupNpc::launchSpeedupSkillNpc() {
    runSkillLoop(this, skillId_, interval_, duration_, [this] { startSpeedupSkill(); }, [this] { endSpeedupSkill(); });
}

void SpeedupNpc::startSpeedupSkill() {
    horSpeed_ *= kDashFactor;
    verSpeed_ *= kDashFactor;
    speeding_ = true;
}

void SpeedupNpc::endSpeedupSkill() {
    // Dividing, not restoring a saved speed, keeps a change of direction made during the dash.
    horSpeed_ /= kDashFactor;
    verSpeed_ /= kDashFactor;
    speeding_ = false;
}

void SpeedupNpc::onSchedule(float dt) {
    if (npcState_ != kStateActive) return;
    BaseNpc::onSchedule(dt);
    scheduleSpeedUp(dt);
}

void SpeedupNpc::scheduleSpeedUp(float dt) {
    // The state is tested again because the base update that ran just before may have changed it.
    if (!speeding_ || npcState_ != kStateActive) return;
    if (afterimageTimer_ <= kAfterimageInterval) {
        afterimageTimer_ += dt;
        return;
    }
    afterimageTimer_ = 0;
    engine::Node* parent = getParent();
    if (!parent || !picture_) return;
    engine::SpriteFrame* frame = picture_->getSpriteFrame();
    engine::Sprite* image = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!image) return;
    image->setScale(getScaleX(), getScaleY());
    image->setPosition(getPosition());
    image->setOpacity(kAfterimageOpacity);
    // The copy belongs to the parent, so it stays where it was dropped, one z-level below the
    // enemy, and removes itself after the 0.2 s fade.
    parent->addChild(image, getLocalZOrder() - 1);
    image->runAction(engine::Sequence::create(engine::FadeTo::create(kAfterimageFade, 0), engine::RemoveSelf::create()));
}
