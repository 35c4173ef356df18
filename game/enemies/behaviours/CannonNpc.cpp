/*
 * Turns an enemy into a solid block that fires shots and pushes the hero out of its box.
 * standAsCannon marks one grid cell as solid and the destructor frees that same cell. playShotAnim
 * runs the animation and a separate delay, whose callback can end in fireShot with the same Shot
 * record.
 */
#include "game/enemies/behaviours/CannonNpc.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapData.h"
#include "game/projectiles/Bullet.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

// The flag guards a cannon that was not stood up: its cell is still 0, 0, and freeing that would
// open a cell it does not own.
CannonNpc::~CannonNpc() {
    if (ownsCell_) GameMapHandler::getInstance()->setMapStateByGridXY(cellX_, cellY_, MapData::kFreeCell);
}

void CannonNpc::launchCannonNpc() {}

// The cell is stored, not worked out again later, so the one freed is the one taken. The division
// truncates: x 170 with cells 48 wide gives 3.54, so column 3. The taller box also counts in
// fireShot, whose height offset is a share of it.
void CannonNpc::standAsCannon(float heightFactor) {
    if (moveDir_ == MOVE_RIGHT) setScaleX(-1);
    const engine::Size s = getContentSize();
    setContentSize(engine::Size(s.width, s.height * heightFactor));
    cellX_ = static_cast<int>(getPositionX() / cellWidth());
    cellY_ = static_cast<int>(getPositionY() / cellHeight());
    GameMapHandler::getInstance()->setMapStateByGridXY(cellX_, cellY_, MapData::kSolidCell);
    ownsCell_ = true;
}

void CannonNpc::playShotAnim(const Shot& shot, std::function<void()> fire) {
    if (picture_) {
        std::vector<engine::FiniteTimeAction*> steps;
        if (engine::ActionInterval* anim = entityart::animateOnce(picName_, shot.frames, shot.frameTime)) steps.push_back(anim);
        steps.push_back(engine::CallFunc::create([this] { showRestFrame(); }));
        picture_->runAction(engine::Sequence::create(steps));
    }
    // The delay runs on the enemy, not on the picture, so the shot is still fired when there is no
    // picture.
    runAction(engine::Sequence::create(engine::DelayTime::create(shot.delay), engine::CallFunc::create(std::move(fire))));
}

void CannonNpc::fireShot(const Shot& shot) {
    MapWorld* world = MapWorld::current();
    if (!world) return;
    Bullet* bullet = Bullet::create(shot.type, moveDir_ == MOVE_RIGHT ? 0.0f : 180.0f);
    if (!bullet) return;
    bullet->setPosition(getPositionX(), getPositionY() + shot.heightOffset * getContentSize().height);
    world->addNpcBullet(bullet, shot.relativeZ ? getLocalZOrder() + shot.zLevel : shot.zLevel);
}

int CannonNpc::checkCollisionHero(float, float) {
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    const engine::Rect h = hero->getBoundingRect();
    const engine::Rect n = getBoundingRect();
    if (!h.intersectsRect(n)) return kContactNone;
    const float ox = std::min(h.getMaxX() - n.getMinX(), n.getMaxX() - h.getMinX());
    const float oy = std::min(h.getMaxY() - n.getMinY(), n.getMaxY() - h.getMinY());
    // The axis with the smaller overlap is the side the hero came through; a tie counts as
    // horizontal. Take a hero spanning x 0 to 40, y 45 to 85 and a box spanning x 10 to 60, y 0 to
    // 50: the overlaps are 30 and 5, so a falling hero is set on top, at y 50 + 20 + 1 = 71.
    if (oy < ox) {
        const MoveDir ver = hero->getVerDirection();
        if (ver == MOVE_UP && h.getMaxY() > n.getMinY() && h.getMinY() < n.getMinY()) {
            hero->setPosition(hero->getTmpPosX(), n.getMinY() - h.size.height / 2 - 1);
            hero->dealVerCollision(COLLISION_TOP);
        } else if (ver == MOVE_DOWN && n.getMaxY() > h.getMinY() && n.getMinY() < h.getMinY()) {
            hero->setPosition(hero->getTmpPosX(), n.getMaxY() + h.size.height / 2 + 1);
            hero->dealVerCollision(COLLISION_BOTTOM);
        }
    } else {
        const MoveDir hor = hero->getHorDirection();
        if (hor == MOVE_RIGHT && h.getMaxX() > n.getMinX() && h.getMinX() < n.getMinX()) {
            hero->setPosition(n.getMinX() - h.size.width / 2 - 1, hero->getTmpPosY());
        } else if (hor == MOVE_LEFT && h.getMinX() < n.getMaxX() && n.getMinX() < h.getMinX()) {
            hero->setPosition(n.getMaxX() + h.size.width / 2 + 1, hero->getTmpPosY());
        }
    }
    // Contact only moves the hero; the answer is the same with or without an overlap.
    return kContactNone;
}
