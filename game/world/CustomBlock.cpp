#include "game/world/CustomBlock.h"

#include "engine/scene/Sprite.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapData.h"
#include "game/level/MapNodeData.h"
#include "game/world/EntityArt.h"

CustomBlock::~CustomBlock() {
    if (cellX >= 0 && cellY >= 0) GameMapHandler::getInstance()->setMapStateByGridXY(cellX, cellY, MapData::kFreeCell);
}

void CustomBlock::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    addChild(entityart::pictureOf(node->frameName));
    gridX = node->gridX;
    gridY = node->gridY;
    GameMapHandler* map = GameMapHandler::getInstance();
    const float w = map->getGridWidth();
    const float h = map->getGridHeight();
    setPosition(gridX * w, gridY * h);
    setContentSize(engine::Size(node->range1 * w, node->range2 * h));
    if (cellX >= 0 && cellY >= 0) map->setMapStateByGridXY(cellX, cellY, MapData::kFreeCell);
    cellX = static_cast<int>(getPositionX() / w);
    cellY = static_cast<int>(getPositionY() / h);
    map->setMapStateByGridXY(cellX, cellY, MapData::kSolidCell);
}
