/*
 * Runs the walker's launch and the invincible skill's launch, then enlarges picture and content
 * size by the same 1.2, so a 50 by 40 box becomes 60 by 48.
 */
#include "game/enemies/roster/HammerNpc.h"

#include "engine/scene/Sprite.h"

void HammerNpc::launchNpc() {
    GravityNpc::launchNpc();
    launchInvincibleSkillNpc();
    if (picture_) picture_->setScale(kSizeFactor);
    const engine::Size s = getContentSize();
    setContentSize(engine::Size(s.width * kSizeFactor, s.height * kSizeFactor));
}

void HammerNpc::onSchedule(float dt) { GravityNpc::onSchedule(dt); }
