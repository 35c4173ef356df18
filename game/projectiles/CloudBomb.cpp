/*
 * Builds a bullet with a spark attached to its picture and replaces the plain burst with a short
 * cloud animation. Flight and hit test are inherited, so only its position counts for a hit.
 * bulletBoom returns a delay above 0, which asks the caller to land the hit after contact.
 */
#include "game/projectiles/CloudBomb.h"

#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/world/EntityArt.h"

namespace {
constexpr int kBoomZOrder = 100;
constexpr float kHitDelay = 0.1f;
}  // namespace

CloudBomb* CloudBomb::create(float angle) {
    return engine::makeAutoreleasedWith<CloudBomb>([&](CloudBomb* bullet) { return bullet->initWithAngle(angle); });
}

bool CloudBomb::initWithAngle(float angle) {
    if (!Node::init()) return false;
    const ShellTypeInfo* info = getShellTypeInfo(SHELL_CLOUDBOMB);
    setFlight(SHELL_CLOUDBOMB, angle, info->speed);
    setPicture("cloud_boom_0.png");
    picture_->setScale(info->scale);
    setContentSize(picture_->getContentSize());
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create("particles/spark.plist")) {
        spark->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        // The far corner of the picture, in its own coordinates. As the picture's child, the spark
        // shares its scale and movement.
        spark->setPosition(picture_->getContentSize().width, picture_->getContentSize().height);
        spark->setScaleY(-1);
        picture_->addChild(spark);
    }
    return true;
}

float CloudBomb::bulletBoom() {
    // A second contact adds no second cloud and asks for no delay; this test only works before the
    // flag is set.
    if (removable_) return 0;
    removable_ = true;
    if (getParent()) {
        engine::Sprite* boom = engine::Sprite::create();
        std::vector<engine::FiniteTimeAction*> steps;
        // Without the animation the sequence holds only the removal, so the empty sprite does not
        // linger.
        if (engine::ActionInterval* anim = entityart::animateOnce("cloudbomb_boom", 4, 0.1f)) steps.push_back(anim);
        steps.push_back(engine::RemoveSelf::create());
        boom->setPosition(getPosition());
        // The cloud hangs on the parent because the bomb itself is now due for removal.
        getParent()->addChild(boom, kBoomZOrder);
        boom->runAction(engine::Sequence::create(steps));
    }
    return kHitDelay;
}
