/*
 * Drops a bomb from the cloud's own position when the shoot skill runs, provided a world and a
 * hero exist.
 */
#include "game/enemies/roster/CloudNpc.h"

#include <cmath>

#include "engine/scene/loop/Director.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/projectiles/CloudBomb.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kStraightDown = -90.0f;
constexpr int kBombZ = 0;
}  // namespace

void CloudNpc::startShootSkill() {
    MapWorld* world = MapWorld::current();
    Hero* hero = world ? world->getHero() : nullptr;
    if (!hero) return;
    const float halfWindow = GameMapHandler::getInstance()->getViewSize().width / 2;
    // Height is not tested: in a view 800 wide, a hero 400 away sideways still draws a bomb, one
    // 401 away does not.
    if (std::fabs(getPositionX() - hero->getPositionX()) > halfWindow) return;
    if (CloudBomb* bomb = CloudBomb::create(kStraightDown)) {
        bomb->setPosition(getPosition());
        world->addNpcBullet(bomb, kBombZ);
    }
}
