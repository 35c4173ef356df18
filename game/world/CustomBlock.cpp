/*
 * Sets up a solid picture from its map node and keeps one map cell in step with it: marked solid
 * on placing, freed on destruction. Cell indices of -1 mean that nothing is marked yet.
 */
#include "game/world/CustomBlock.h"

#include "engine/scene/Sprite.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapData.h"
#include "game/level/MapNodeData.h"
#include "game/world/EntityArt.h"

CustomBlock::~CustomBlock() {
    if (cellX_ >= 0 && cellY_ >= 0) GameMapHandler::getInstance()->setMapStateByGridXY(cellX_, cellY_, MapData::kFreeCell);
}

void CustomBlock::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    addChild(entityart::pictureOf(node->frameName));
    gridX_ = node->gridX;
    gridY_ = node->gridY;
    GameMapHandler* map = GameMapHandler::getInstance();
    const float w = map->getGridWidth();
    const float h = map->getGridHeight();
    setPosition(gridX_ * w, gridY_ * h);
    // The ranges are the box size in cells: 3 by 2 on a 50-point grid gives 150 by 100.
    setContentSize(engine::Size(node->range1 * w, node->range2 * h));
    // A repeated call frees the earlier cell first, which would otherwise stay solid.
    if (cellX_ >= 0 && cellY_ >= 0) map->setMapStateByGridXY(cellX_, cellY_, MapData::kFreeCell);
    cellX_ = static_cast<int>(getPositionX() / w);
    cellY_ = static_cast<int>(getPositionY() / h);
    map->setMapStateByGridXY(cellX_, cellY_, MapData::kSolidCell);
}
