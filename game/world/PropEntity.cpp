/*
 * Places a collectable prop from its map node and handles its collection. beGot either removes the
 * prop at once or sets the absorbing flag, after which absorbSchedule steers it toward the hero
 * frame by frame until the boxes meet and the map panel removes it.
 */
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
    velocity_ = engine::Vec2::ZERO;
    // Flight speed scales with the grid: cells 32 wide give 15 * 32 = 480 units per second across.
    flightSpeed_ = engine::Vec2(15 * map->getGridWidth(), 12 * map->getGridHeight());
    absorbing_ = false;
    return true;
}

void PropEntity::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    engine::Sprite* picture = entityart::pictureOf(node->frameName);
    addChild(picture);
    gridX_ = node->gridX;
    gridY_ = node->gridY;
    type_ = node->type;
    const GameMapHandler* map = GameMapHandler::getInstance();
    setPosition(gridX_ * map->getGridWidth(), gridY_ * map->getGridHeight());
    setContentSize(picture->getContentSize());
    blockId_ = node->blockId;
    if (!isPropId(blockId_)) addChild(entityart::pictureOf("proplight.png"), 0, kHaloTag);
}

void PropEntity::beGot(bool absorb) {
    if (absorb) {
        absorbing_ = true;
        return;
    }
    absorbing_ = false;
    removeCallback();
}

void PropEntity::absorbSchedule(float dt) {
    MapWorld* world = MapWorld::current();
    Hero* hero = world ? world->getHero() : nullptr;
    if (!hero) return;
    // Contact is tested before the step, and the method returns straight after the removal without
    // touching the prop again.
    if (collisionCheck(hero->getPicBoundingRect())) {
        absorbing_ = false;
        world->removeStaticProp(this);
        return;
    }
    const float x = getPositionX();
    const float y = getPositionY();
    const float hx = hero->getPositionX();
    const float hy = hero->getPositionY();
    // The axes steer separately at full speed; the dead zone stops the prop from swinging back and
    // forth across the hero's line.
    velocity_.x = std::fabs(x - hx) < kNearHero ? 0 : (x < hx ? flightSpeed_.x : -flightSpeed_.x);
    velocity_.y = std::fabs(y - hy) < kNearHero ? 0 : (y < hy ? flightSpeed_.y : -flightSpeed_.y);
    setPosition(x + velocity_.x * dt, y + velocity_.y * dt);
}

void PropEntity::removeCallback() {
    if (MapWorld* world = MapWorld::current()) world->removeStaticProp(this);
}
