/*
 * Moves a platform and keeps the nodes standing on it in step. beTread puts nodes on the carried
 * list and may start a drop or a removal; dealUpNodes takes out those that have left and applies
 * the drop or the rise through setPosition, which shifts the carried nodes too. dropperIndex_ is a
 * place in that list, so erasing from it must keep the index in step. init comes before
 * setMapNodeData, whose start height and moving flag it would reset.
 */
#include "game/world/FootBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapNodeData.h"
#include "game/level/NodeType.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

namespace {

constexpr float kFadeWait = 3;
constexpr float kFadeTime = 1;

// One of dx and dy is zero on every path leg, so the larger is its length: dx = -150 takes 1.5 s.
engine::MoveBy* leg(float dx, float dy) {
    const float length = std::max(std::abs(dx), std::abs(dy));
    return engine::MoveBy::create(length / FootBoard::kPathSpeed, engine::Vec2(dx, dy));
}

}  // namespace

bool FootBoard::init() {
    if (!MovingAABBEntity::init()) return false;
    dropSpeed_ = -200;
    resetSpeed_ = 200;
    dropping_ = false;
    isMoving_ = false;
    held_ = false;
    dropperIndex_ = -1;
    startY_ = 0;
    sinkLimit_ = 200;
    return true;
}

void FootBoard::onExit() {
    stopAllActions();
    MovingAABBEntity::onExit();
}

void FootBoard::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    picture_ = entityart::pictureOf(node->frameName);
    addChild(picture_.get());
    gridX_ = node->gridX;
    gridY_ = node->gridY;
    type_ = node->type;
    const GameMapHandler* map = GameMapHandler::getInstance();
    const engine::Vec2 placed(gridX_ * map->getGridWidth(), gridY_ * map->getGridHeight());
    // Twice, so that the previous position is the position.
    setPosition(placed);
    setPosition(placed);
    startY_ = placed.y;
    setContentSize(picture_->getContentSize());
    isMoving_ = node->isMoving;
    if (isMoving_ && node->direction >= 0 && node->direction <= 3)
        runPath(node->direction, node->range1 * map->getGridWidth(), node->range2 * map->getGridWidth());
    if (type_ == NODE_FADING_BOARD) {
        // One cycle lasts 8 s (3 + 1 + 3 + 1). The fade runs on the picture, whose opacity
        // collisionCheck reads.
        picture_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kFadeWait), engine::FadeIn::create(kFadeTime), engine::DelayTime::create(kFadeWait),
            engine::FadeOut::create(kFadeTime), engine::CallFunc::create([this] { fadeinCb(); }))));
    }
    blockId_ = node->blockId;
}

// a is the extent to the left (or up), b to the right (or down), whichever way it sets off.
void FootBoard::runPath(int direction, float a, float b) {
    // The three legs add up to zero, so the loop does not drift: direction 0 with a = 100, b = 50
    // goes -100, +150, -50.
    engine::Sequence* path = nullptr;
    switch (direction) {
        case 0: path = engine::Sequence::create(leg(-a, 0), leg(a + b, 0), leg(-b, 0)); break;
        case 1: path = engine::Sequence::create(leg(b, 0), leg(-(a + b), 0), leg(a, 0)); break;
        case 2: path = engine::Sequence::create(leg(0, a), leg(0, -(a + b)), leg(0, b)); break;
        case 3: path = engine::Sequence::create(leg(0, -b), leg(0, a + b), leg(0, -a)); break;
        default: return;
    }
    if (path) runAction(engine::RepeatForever::create(path));
}

void FootBoard::setPosition(const engine::Vec2& position) {
    // Taken before the base class moves the board; afterwards it would be zero and the carried
    // nodes would stay behind.
    const engine::Vec2 delta(position.x - getPositionX(), position.y - getPositionY());
    for (engine::Node* node : carried_)
        node->setPosition(engine::Vec2(node->getPositionX() + delta.x, node->getPositionY() + delta.y));
    MovingAABBEntity::setPosition(position);
}

// Only an opacity of exactly 0 switches collisions off; a half-faded board still collides.
CollisionPair FootBoard::collisionCheck(float minX, float maxX, float minY, float maxY, float dx, float dy) {
    // Faded out: nothing lands on it.
    if (type_ == NODE_FADING_BOARD && picture_ && picture_->getOpacity() == 0) return {};
    return MovingAABBEntity::collisionCheck(minX, maxX, minY, maxY, dx, dy);
}

int FootBoard::indexOf(engine::Node* node) const { return static_cast<int>(carried_.indexOf(node)); }

void FootBoard::beTread(engine::Node* node, bool landed) {
    if (!node) return;
    if (!carried_.contains(node)) carried_.pushBack(node);
    if (!landed) return;
    if (type_ == NODE_FALLING_BOARD || type_ == NODE_SINKING_BOARD) {
        // The latest node to land becomes the dropper, even during a drop, which then ends when
        // that node leaves.
        dropperIndex_ = indexOf(node);
        dropping_ = true;
    } else if (type_ == NODE_VANISHING_BOARD && !getActionByTag(kRemoveActionTag)) {
        // A second landing does not put the removal off.
        engine::Action* vanish =
            engine::Sequence::create(engine::DelayTime::create(kVanishDelay), engine::CallFunc::create([this] { removeCb(); }));
        vanish->setTag(kRemoveActionTag);
        runAction(vanish);
    }
}

// The order matters: rise, then the leaving tests against the risen top, then the drop, so a
// dropper that has just left no longer pulls the board down. A sinking board starts back up on the
// next call.
void FootBoard::dealUpNodes(float dt) {
    const float x = getPositionX();
    const float y = getPositionY();
    const float halfW = getContentSize().width / 2;
    const float halfH = getContentSize().height / 2;

    if (type_ == NODE_SINKING_BOARD && dropperIndex_ == -1 && !held_ && y < startY_)
        setPosition(engine::Vec2(x, std::min(y + resetSpeed_ * dt, startY_)));

    const float top = getPositionY() + halfH;
    for (size_t i = 0; i < carried_.size();) {
        engine::Node* node = carried_[i];
        const float nx = node->getPositionX();
        const float ny = node->getPositionY();
        const float w = node->getContentSize().width / 2;
        const float h = node->getContentSize().height / 2;
        // Positions are centres, so ny - h is the node's lower edge: with top at 100 it has left
        // from 103 upwards.
        const bool above = ny - h - kLeaveMargin >= top;
        const bool beside = nx + w < x - halfW || nx - w > x + halfW;
        if (!above && !beside) {
            ++i;
            continue;
        }
        const int index = static_cast<int>(i);
        if (index == dropperIndex_) {
            dropping_ = false;
            dropperIndex_ = -1;
        } else if (index < dropperIndex_) {
            // The dropper moves up one place; it must stay the one that stops the drop.
            --dropperIndex_;
        }
        // i stays, because the next node slides into this place.
        carried_.erase(i);
    }

    if (!held_ && dropping_) {
        float next = getPositionY() + dropSpeed_ * dt;
        // A sinking board waits at this limit while its dropper stays; a falling one has no lower
        // limit here.
        if (type_ == NODE_SINKING_BOARD) next = std::max(next, startY_ - sinkLimit_);
        setPosition(engine::Vec2(getPositionX(), next));
    }
}

// held_ blocks the drop and rise in dealUpNodes, which still lets carried nodes leave.
void FootBoard::hold() {
    held_ = true;
    stopAllActions();
}

// Called at the end of the fade-out. dropperIndex_ needs no reset, since only falling and sinking
// boards set it.
void FootBoard::fadeinCb() { carried_.clear(); }

void FootBoard::removeCb() {
    if (MapWorld* world = MapWorld::current()) world->removeFootboard(this);
}

int FootBoard::getMinGridX() const {
    // The cast cuts toward zero: with cells 40 wide, a board 80 wide centred at 100 spans 60 to
    // 140, columns 1 to 3.
    return static_cast<int>((getPositionX() - getContentSize().width / 2) / GameMapHandler::getInstance()->getGridWidth());
}
int FootBoard::getMaxGridX() const {
    return static_cast<int>((getPositionX() + getContentSize().width / 2) / GameMapHandler::getInstance()->getGridWidth());
}
int FootBoard::getMinGridY() const {
    return static_cast<int>((getPositionY() - getContentSize().height / 2) / GameMapHandler::getInstance()->getGridHeight());
}
int FootBoard::getMaxGridY() const {
    return static_cast<int>((getPositionY() + getContentSize().height / 2) / GameMapHandler::getInstance()->getGridHeight());
}
