/*
 * Turns hits, shots, landings and standing time into what a grid block does: hop, give a prize,
 * show the next crack or become removable. The block does not take itself out of the map;
 * setRemovable only raises a flag and a counter shared by all blocks. Cracking and crumbling
 * blocks both count down lives_, one per landing or per timer tick. setMapNodeData must come after
 * init, which creates the picture it fills.
 */
#include "game/world/MapBlock.h"

#include "engine/core/Random.h"
#include "engine/scene/actions/ActionInterval.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapNodeData.h"
#include "game/level/NodeType.h"
#include "game/level/PropId.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"
#include "game/world/MovingProp.h"

namespace {

const char* const kBreakKey = "treadBreakSchedule";
constexpr float kJumpHeight = 20;
constexpr float kJumpTime = 0.2f;
constexpr float kTurntableSpeed = 360;  // degrees per second
constexpr float kPrizeHorSpeed = 250;
constexpr float kPrizeVerSpeed = 300;

// The name without its last n characters (empty when shorter).
std::string withoutTail(const std::string& name, size_t n) { return name.size() > n ? name.substr(0, name.size() - n) : ""; }

}  // namespace

bool MapBlock::init() {
    if (!AABBEntity::init()) return false;
    picture_ = engine::Sprite::create();
    addChild(picture_.get());
    return true;
}

void MapBlock::onExit() {
    unscheduleAllCallbacks();
    AABBEntity::onExit();
}

void MapBlock::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    blockType_ = node->type;
    if (blockType_ == NODE_CRACKING_BLOCK || blockType_ == NODE_CRUMBLING_BLOCK) {
        lives_ = kCrackLives;
        // Cuts a tail such as "_0.png", so that showStage can append another stage number:
        // "a_0.png" gives "a", then "a_1.png".
        baseName_ = withoutTail(node->frameName, 6);
        showStage(0);
    } else if (blockType_ == NODE_PRIZE_BLOCK) {
        entityart::showFrame(picture_.get(), node->frameName);
        engine::Sprite* turntable = entityart::pictureOf("turntable.png");
        turntable->setPosition(picture_->getContentSize().width / 2, picture_->getContentSize().height / 2);
        picture_->addChild(turntable, 0, kTurntableTag);
        turntable->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, kTurntableSpeed)));
    } else {
        entityart::showFrame(picture_.get(), node->frameName);
        baseName_ = withoutTail(node->frameName, 4);
    }
    gridX_ = node->gridX;
    gridY_ = node->gridY;
    const GameMapHandler* map = GameMapHandler::getInstance();
    origin_ = engine::Vec2(gridX_ * map->getGridWidth(), gridY_ * map->getGridHeight());
    setPosition(origin_);
    // The box is one grid cell, whatever the size of the picture.
    setContentSize(engine::Size(map->getGridWidth(), map->getGridHeight()));
    blockId_ = node->blockId;
}

void MapBlock::showStage(int stage) {
    entityart::showFrame(picture_.get(), baseName_ + "_" + std::to_string(stage) + ".png");
}

// Only the picture hops and comes back down; the block's own position, and so its box, stays put.
void MapBlock::jump() {
    picture_->runAction(engine::JumpBy::create(kJumpTime, engine::Vec2::ZERO, kJumpHeight, 1));
}

void MapBlock::removeTurntable() { picture_->removeChildByTag(kTurntableTag); }

void MapBlock::dropPrize() {
    MapWorld* world = MapWorld::current();
    if (!world) return;
    // A prize block may name its prop (a level editor's choice); 0 draws one.
    const int drawn = kPrizePropFirst + engine::Random::rand() % kPrizePropCount;
    // Any id outside the prize range falls back to the drawn one, not just 0. The draw is made
    // either way, so a named prop uses up a random number too.
    const int id = blockId_ >= kPrizePropFirst && blockId_ < kPrizePropFirst + kPrizePropCount ? blockId_ : drawn;
    MovingProp* prop = MovingProp::create(id);
    if (!prop) return;
    const float gridHeight = GameMapHandler::getInstance()->getGridHeight();
    // Sets the prop's lower edge on the block's top: with cells 40 high and a prop 30 high, its
    // centre is 20 + 15 = 35 above the block's.
    prop->setPosition(getPositionX(), getPositionY() + 0.5f * gridHeight + 0.5f * prop->getContentSize().height);
    world->addProp(prop);
    float horSpeed = 0;
    if (Hero* hero = world->getHero()) {
        if (hero->getHorDirection() == MOVE_RIGHT)
            horSpeed = kPrizeHorSpeed;
        else if (hero->getHorDirection() == MOVE_LEFT)
            horSpeed = -kPrizeHorSpeed;
    }
    prop->startMove(horSpeed, kPrizeVerSpeed);
    // Set only once the prop is out: without a world or a prop the method returns earlier, and the
    // next hit tries again.
    prizeGiven_ = true;
}

uint64_t MapBlock::removableCount_ = 0;

void MapBlock::setRemovable() {
    canRemove_ = true;
    ++removableCount_;
}

// A prize block hops on every hit but gives its prize once. A breakable one breaks from blood
// level 2; below that it hops, unless a static block sits in the cell above.
bool MapBlock::beAttacked(int bloodLevel) {
    if (blockType_ == NODE_PRIZE_BLOCK) {
        jump();
        removeTurntable();
        if (!prizeGiven_) dropPrize();
        return true;
    }
    if (blockType_ == NODE_BREAKABLE_BLOCK) {
        if (bloodLevel > 1) {
            setRemovable();
        } else if (!GameMapHandler::getInstance()->isStaticBlock(static_cast<int>(gridX_), static_cast<int>(gridY_) + 1)) {
            jump();
        }
        // Even a block that cannot move knocks what stands on it.
        return true;
    }
    return false;
}

// Unlike a bump, a shot breaks a breakable block at any blood level, and a prize block does not
// hop.
bool MapBlock::beShoot() {
    if (blockType_ == NODE_PRIZE_BLOCK) {
        removeTurntable();
        if (!prizeGiven_) dropPrize();
        return true;
    }
    if (blockType_ == NODE_BREAKABLE_BLOCK) {
        setRemovable();
        return true;
    }
    return false;
}

void MapBlock::beThread() {
    // A block already removable is left alone, so further landings do not raise the shared counter
    // again.
    if (blockType_ != NODE_CRACKING_BLOCK || canRemove_) return;
    const int before = lives_;
    --lives_;
    if (lives_ <= 0)
        setRemovable();
    else
        showStage(7 - before);
}

bool MapBlock::beAbove() {
    if (blockType_ != NODE_CRUMBLING_BLOCK || canRemove_) return false;
    // The test keeps a running timer from being scheduled anew while the hero stays on the block.
    if (!isScheduled(kBreakKey)) schedule([this](float dt) { treadBreakSchedule(dt); }, kCrumbleTick, kBreakKey);
    return true;
}

void MapBlock::treadBreakSchedule(float) {
    const int before = lives_;
    --lives_;
    if (lives_ <= 0) {
        setRemovable();
        unschedule(kBreakKey);
    } else {
        // Integer division holds a stage for two ticks: lives before the tick of 6, 5, 4, 3, 2
        // show 0, 1, 1, 2, 2. The sixth tick breaks a fresh block, after about 1.8 s of standing.
        showStage((7 - before) / 2);
    }
}

// lives_ is kept, so the next beAbove resumes the count: left at 3, the block breaks after three
// more ticks.
void MapBlock::stopBreakSchedule() { unschedule(kBreakKey); }
