#include "game/world/MapAdorment.h"

#include <algorithm>

#include "engine/device/Language.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZTextManager.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapNodeData.h"
#include "game/world/EntityArt.h"

namespace {

constexpr engine::Color4B kSignInk(58, 32, 16, 255);
constexpr engine::Color4B kSignOutline(255, 242, 210, 255);
constexpr float kSignFontSize = 20;
constexpr float kSignMargin = 12;  // on each side of the board

}  // namespace

// A signpost's picture has the map's name painted in Chinese. In another
// language it stands blank (its "_blank" frame) with the name written on the
// board in that language, when the sheet has the blank one.
engine::Node* MapAdorment::signpostPicture(const std::string& frameName, int map) {
    if (engine::getCurrentLanguageCode() == "zh") return nullptr;
    const size_t dot = frameName.rfind(".png");
    if (dot == std::string::npos) return nullptr;
    const std::string blank = frameName.substr(0, dot) + "_blank.png";
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(blank)) return nullptr;
    engine::Sprite* picture = entityart::pictureOf(blank);
    const engine::Size size = picture->getContentSize();
    const std::string key = "map_name_" + std::to_string(map);
    engine::Label* name = QZLabelUtils::createLabelWithSizeColorAndOutline(
        QZTextManager::getInstance()->getStringByName(key.c_str()), kSignFontSize, kSignInk, 2, kSignOutline);
    if (!name) return picture;
    // The board is the upper half of the picture, 4 px in from its edges.
    const float boardWidth = size.width - 2 * kSignMargin, boardHeight = 0.52f * size.height - 8;
    if (name->getContentSize().width > boardWidth) {
        name->setWidth(boardWidth);
        name->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
    const engine::Size text = name->getContentSize();
    if (text.width > boardWidth || text.height > boardHeight)
        name->setScale(std::min(boardWidth / text.width, boardHeight / text.height));
    name->setPosition(size.width / 2, size.height - 4 - 0.26f * size.height);
    picture->addChild(name);
    return picture;
}

void MapAdorment::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    engine::Node* sign = signpostPicture(node->frameName, GameData::getInstance()->getMapIndex());
    addChild(sign ? sign : entityart::pictureOf(node->frameName));
    gridX_ = node->gridX;
    gridY_ = node->gridY;
    const GameMapHandler* map = GameMapHandler::getInstance();
    setPosition(gridX_ * map->getGridWidth(), gridY_ * map->getGridHeight());
}
