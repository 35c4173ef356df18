#include "game/world/PropEntity.h"

#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapNodeData.h"
#include "game/level/PropId.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

bool PropEntity::init() {
    if (!AABBEntity::init()) return false;
    const GameMapHandler* map = GameMapHandler::getInstance();
    velocity = engine::Vec2::ZERO;
    flightSpeed = engine::Vec2(15 * map->getGridWidth(), 12 * map->getGridHeight());
    absorbing = false;
    return true;
}

void PropEntity::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    engine::Sprite* picture = entityart::pictureOf(node->frameName);
    addChild(picture);
    gridX = node->gridX;
    gridY = node->gridY;
    type = node->type;
    const GameMapHandler* map = GameMapHandler::getInstance();
    setPosition(gridX * map->getGridWidth(), gridY * map->getGridHeight());
    setContentSize(picture->getContentSize());
    blockId = node->blockId;
    if (!isPropId(blockId)) addChild(entityart::pictureOf("proplight.png"), 0, kHaloTag);
}

void PropEntity::beGot(bool absorb) {
    if (absorb) {
        absorbing = true;
        return;
    }
    absorbing = false;
    removeCallback();
}

void PropEntity::absorbSchedule(float dt) {
    MapWorld* world = MapWorld::current();
    Hero* hero = world ? world->getHero() : nullptr;
    if (!hero) return;
    if (collisionCheck(hero->getPicBoundingRect())) {
        absorbing = false;
        world->removeStaticProp(this);
        return;
    }
    const float x = getPositionX();
    const float y = getPositionY();
    const float hx = hero->getPositionX();
    const float hy = hero->getPositionY();
    velocity.x = std::fabs(x - hx) < kNearHero ? 0 : (x < hx ? flightSpeed.x : -flightSpeed.x);
    velocity.y = std::fabs(y - hy) < kNearHero ? 0 : (y < hy ? flightSpeed.y : -flightSpeed.y);
    setPosition(x + velocity.x * dt, y + velocity.y * dt);
}

void PropEntity::removeCallback() {
    if (MapWorld* world = MapWorld::current()) world->removeStaticProp(this);
}
