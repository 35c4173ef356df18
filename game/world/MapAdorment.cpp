#include "game/world/MapAdorment.h"

#include "game/level/GameMapHandler.h"
#include "game/level/MapNodeData.h"
#include "engine/scene/Sprite.h"
#include "game/world/EntityArt.h"

void MapAdorment::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    addChild(entityart::pictureOf(node->frameName));
    gridX = node->gridX;
    gridY = node->gridY;
    const GameMapHandler* map = GameMapHandler::getInstance();
    setPosition(gridX * map->getGridWidth(), gridY * map->getGridHeight());
}
