/*
 * Fires one level bullet from the enemy's position at each start of the skill loop, in the
 * direction of travel or, when it has no horizontal speed, toward the hero.
 */
#include "game/enemies/behaviours/ShootNpc.h"

#include "game/enemies/behaviours/SkillLoop.h"
#include "game/hero/Hero.h"
#include "game/projectiles/Bullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr ShellType kShot = SHELL_NPC;
}  // namespace

void ShootNpc::launchNpc() {
    BaseNpc::launchNpc();
    launchShootNpc();
}

void ShootNpc::launchShootNpc() {
    runSkillLoop(this, skillId_, interval_, duration_, [this] { startShootSkill(); }, [this] { endShootSkill(); });
}

void ShootNpc::startShootSkill() {
    MapWorld* world = MapWorld::current();
    if (!world) return;
    float angle = 180;
    if (horSpeed_ > 0) {
        angle = 0;
    } else if (horSpeed_ == 0) {
        Hero* hero = world->getHero();
        // Without a hero, or with one at exactly the same x, the shot goes left.
        angle = hero && hero->getPositionX() > getPositionX() ? 0 : 180;
    }
    Bullet* bullet = Bullet::create(kShot, angle);
    if (!bullet) return;
    bullet->setPosition(getPosition());
    world->addNpcBullet(bullet, 0);
}

// The loop takes an end callback, but a single shot leaves no state to undo.
void ShootNpc::endShootSkill() {}
