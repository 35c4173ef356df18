/*
 * Starts the attack animation and a delayed ink shot together on the picture; firing the shot also
 * switches back to the movement animation.
 */
#include "game/enemies/roster/OctopusNpc.h"

#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/projectiles/Bullet.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

namespace {
constexpr int kAttackFrames = 8;
constexpr float kAttackFrameTime = 0.1f;
constexpr ShellType kShot = SHELL_INK;
}  // namespace

void OctopusNpc::startShootSkill() {
    if (!picture_) return;
    // Also drops a shot still waiting from an earlier attack, as its timer runs on the picture.
    picture_->stopAllActions();
    std::vector<engine::FiniteTimeAction*> together;
    if (engine::ActionInterval* anim = entityart::animateOnce(picName_ + "_attack", kAttackFrames, kAttackFrameTime))
        together.push_back(anim);
    together.push_back(engine::Sequence::create(engine::DelayTime::create(kShotDelay),
                                                engine::CallFunc::create([this] { delayShoot(); })));
    picture_->runAction(engine::Spawn::create(together));
}

void OctopusNpc::delayShoot() {
    if (MapWorld* world = MapWorld::current()) {
        // Angle 0 shoots right and 180 left; a scale of -1 means facing right.
        if (Bullet* bullet = Bullet::create(kShot, getScaleX() == -1 ? 0.0f : 180.0f)) {
            bullet->setPosition(getPosition());
            // One level below the octopus, so the ink comes out from behind it.
            world->addNpcBullet(bullet, getLocalZOrder() - 1);
        }
    }
    playMoveAnim();
}
