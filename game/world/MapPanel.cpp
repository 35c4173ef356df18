// Map panel: creation, stage hooks, the frame loop, the block pass, boss death
// and scrolling.
#include "game/world/MapPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/data/GameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/hero/Hero.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/NodeType.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/ParabolaShell.h"
#include "game/world/CustomBlock.h"
#include "game/world/FootBoard.h"
#include "game/world/FrameTimeRecord.h"
#include "game/world/MapAdorment.h"
#include "game/world/MapBlock.h"
#include "game/world/MapPanelHost.h"
#include "game/world/MovingProp.h"
#include "game/world/PropEntity.h"

namespace {

// The block type whose removal leaves a burst of particles; blocks of other types go without one
// in removeBrokenBlocks.
constexpr int kBreakableBlock = 2;
constexpr int kBreakParticleZ = 1;
// Strength handed to the hero's customJump after it treads on an enemy; the boss has its own,
// larger value below.
constexpr float kTreadBounceNpc = 500;
constexpr float kTreadBounceBoss = 650;
// The view keeps the hero at 30 % of the width and between 40 % and 60 % of the height.
constexpr float kHeroScreenX = 0.3f;
// Vertical dead band of the view, as fractions of the window height: while the hero stays inside
// it, move() leaves the height of the map alone.
constexpr float kHeroScreenMinY = 0.4f;
constexpr float kHeroScreenMaxY = 0.6f;
// Seconds. The flash after a boss takes three in total: one to darken, one held black, one to
// clear.
constexpr float kFlashFade = 1;
constexpr float kFlashHold = 1;

GameMapHandler* mapHandler() { return GameMapHandler::getInstance(); }

// True when the enemy is in play and may touch or be touched.
bool isActive(const BaseNpc* npc) { return npc->getNpcState() == BaseNpc::kStateActive; }

}  // namespace

MapPanel* MapPanel::create(MapPanelHost* host) { return engine::makeAutoreleased<MapPanel>(host); }

MapPanel::MapPanel() = default;

// Another panel may have become the current world before this one is destroyed, so the pointer is
// cleared only if it still names this panel.
MapPanel::~MapPanel() {
    if (MapWorld::current() == this) MapWorld::setCurrent(nullptr);
}

bool MapPanel::init() { return init(nullptr); }

// The host is stored and the world registered before resetMapData, because the map is built there.
// If the base layer fails, neither is touched.
bool MapPanel::init(MapPanelHost* panelHost) {
    if (!Layer::init()) return false;
    host_ = panelHost;
    // Entities made while the map starts already find their world.
    MapWorld::setCurrent(this);
    resetMapData();
    return true;
}

// Registers the world again, since another panel may have taken that place since init. The
// listener added here is taken off in onExit, so the two must stay paired.
void MapPanel::onEnter() {
    Layer::onEnter();
    MapWorld::setCurrent(this);
    mapHandler()->addMapDeleteListener(this);
    // A boss met while the panel had no play layer yet gets its bar now.
    if (boss_ && !bossBloodBar_) setBossBlood();
}

// Hits still waiting in hitAfter are actions of this panel, so stopping its actions drops them
// too: no late hit lands once the panel has left the stage.
void MapPanel::onExit() {
    mapHandler()->removeMapDeleteListener(this);
    stopAllActions();
    Layer::onExit();
}

// With no delay the hit runs inside the caller's loop, so it may change the very list being
// walked. With a delay it runs in a later action, by which time the target may be gone; callers
// therefore hold a reference or check again inside the hit.
void MapPanel::hitAfter(float delay, std::function<void()> hit) {
    if (delay <= 0) {
        hit();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(hit))));
}

// One frame, whose order matters. The hero first gets a tentative position, the contact phases
// push it back, and commitHero makes the result real. Enemies, boss and shots are then tested
// against a hero that has settled. Without a hero the whole frame is skipped.
void MapPanel::dealScheduler(float dt) {
    if (!hero_) return;
    const FrameTimeRecord::Scope timed;
    moveHero(dt);
    runMovingProps(dt);
    // Scrolls by the position committed in the frame before, as this frame's is still tentative.
    // It also asks for the nodes of new columns, so they exist before the contact phases below.
    move();
    flyShots(dt);
    removeSpentShots();
    removeBrokenBlocks();
    // Taken after the move and before the first roll-back. The contact phases share this snapshot,
    // so a push by one block does not change what the next one is tested against.
    const HeroFrame frame = heroFrame();
    releaseStoodBlocks(frame);
    lastBlockPass_ = blockPass(frame.minGX, frame.maxGX, frame.minGY, frame.maxGY, frame.box, frame.dx, frame.dy);
    customBlockContacts(frame);
    footBoardContacts(frame);
    checkFreeFall(frame, lastBlockPass_);
    commitHero(frame, lastBlockPass_);
    runFootBoards(dt);
    runStaticProps(frame, dt);
    shotsAgainstBlocks();
    runBoss(dt);
    runNpcs(dt);
    heroContacts(frame);
    heroShotsAgainstTargets();
    shotsAgainstHero();
}

// The hero's tentative position.
void MapPanel::moveHero(float dt) {
    hero_->horizontalMove(dt);
    hero_->verticalMove(dt);
}

// Moving props, over a copy: taking one removes it from the list.
void MapPanel::runMovingProps(float dt) {
    if (movingProps_.empty()) return;
    // The copy also holds references, so a prop taken during the walk stays valid until the walk
    // ends.
    const engine::RefVector<MovingProp> props = movingProps_;
    for (MovingProp* prop : props) {
        // A prop that is no longer a child of the panel has left since the copy was made and must
        // be neither moved nor taken.
        if (prop->getParent() != this) continue;
        if (hero_->isLive() && hero_->getPropBoundingRect().intersectsRect(prop->getBoundingBox())) {
            hero_->getProp(prop->getPropId());
            prop->beGot(hero_->isAbsorbProp());
        } else {
            prop->moveSchedule(dt);
        }
    }
}

// Shots fly, the hero's first; shells fly and finished ones leave.
void MapPanel::flyShots(float dt) {
    for (auto* list : {&heroBullets_, &npcBullets_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            Bullet* bullet = (*list)[i];
            bullet->onSchedule(dt);
            // The list is left untouched here; taking shots out is left to removeSpentShots, which
            // runs next.
            if (bullet->checkOutScreen()) bullet->bulletDisappear();
        }
    }
    for (size_t i = 0; i < npcShells_.size();) {
        ParabolaShell* shell = npcShells_[i];
        shell->moveSchedule(dt);
        // After an erase the next shell has slid into this index, so the index advances only when
        // the shell stays.
        if (shell->isFinished()) {
            shell->removeFromParent();
            npcShells_.erase(i);
        } else {
            ++i;
        }
    }
}

// Spent shots leave.
void MapPanel::removeSpentShots() {
    for (auto* list : {&heroBullets_, &npcBullets_}) {
        for (size_t i = 0; i < list->size();) {
            Bullet* bullet = (*list)[i];
            if (bullet->isCanRemove()) {
                bullet->removeFromParent();
                list->erase(i);
            } else {
                ++i;
            }
        }
    }
}

// Broken blocks leave, a breakable one in a puff of its particles.
void MapPanel::removeBrokenBlocks() {
    // No block broke since the last look: nothing to remove.
    if (MapBlock::getRemovableCount() == removableSeen_) return;
    // Noted before the walk: should another block break while it runs, the count differs again and
    // the next frame takes a new look.
    removableSeen_ = MapBlock::getRemovableCount();
    GameMapHandler* map = mapHandler();
    for (size_t i = 0; i < blocks_.size();) {
        MapBlock* block = blocks_[i];
        if (!block->isCanRemove()) {
            ++i;
            continue;
        }
        if (block->getType() == kBreakableBlock) {
            char file[128];
            std::snprintf(file, sizeof file, "particles/%s_p.plist", block->getBreakParticleName().c_str());
            if (engine::ParticleSystem* burst = engine::ParticleSystem::create(file)) {
                // Particles are sized for a grid 50 wide: a grid width of 50 gives a factor of 1,
                // one of 75 gives 1.5.
                burst->setScale(map->getGridWidth() / 50);
                burst->setScaleY(-1);
                burst->setAutoRemoveOnFinish(true);
                burst->setPosition(block->getPosition());
                addChild(burst, kBreakParticleZ);
            }
        }
        // The block's cell is freed and its entry among the stood blocks dropped while the pointer
        // is still good. removeBlockAt comes last because the list may hold the final reference.
        // The index stays, as the next block moves into it.
        map->clearMapStateByGridXY(static_cast<int>(block->getGridX()), static_cast<int>(block->getGridY()));
        stoodBlocks_.eraseObject(block);
        removeBlockAt(i);
    }
}

// The displacement is the tentative position minus the committed one: committed x 100 and
// tentative x 104 give dx 4. It has to be read before commitHero, which closes that gap.
MapPanel::HeroFrame MapPanel::heroFrame() const {
    HeroFrame f;
    f.minGX = hero_->getMinGridX();
    f.maxGX = hero_->getMaxGridX();
    f.minGY = hero_->getMinGridY();
    f.maxGY = hero_->getMaxGridY();
    f.box = hero_->getBoundingRect();
    f.hor = hero_->getHorDirection();
    f.dx = hero_->getTmpPosX() - hero_->getPositionX();
    f.dy = hero_->getTmpPosY() - hero_->getPositionY();
    return f;
}

// Crumbling blocks the hero has stepped off stop crumbling.
void MapPanel::releaseStoodBlocks(const HeroFrame& f) {
    for (size_t i = 0; i < stoodBlocks_.size();) {
        MapBlock* block = stoodBlocks_[i];
        // A block already due for removal is just forgotten; there is no crumbling left to stop.
        if (block->isCanRemove()) {
            stoodBlocks_.erase(i);
            continue;
        }
        const int bx = static_cast<int>(block->getGridX());
        const int by = static_cast<int>(block->getGridY());
        // Still stood on: the block lies in the row right under the hero's lowest one and in its
        // leftmost or rightmost column. With minGY 5 and columns 7 to 8, blocks (7, 4) and (8, 4)
        // stay in the list.
        if (by + 1 == f.minGY && (bx == f.minGX || bx == f.maxGX)) {
            ++i;
            continue;
        }
        block->stopBreakSchedule();
        stoodBlocks_.erase(i);
    }
}

void MapPanel::customBlockContacts(const HeroFrame& f) {
    const engine::Rect& box = f.box;
    for (CustomBlock* block : customBlocks_) {
        const CollisionPair c =
            block->collisionCheck(box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY(), f.dx, f.dy);
        // A block touched both ways counts as floor or ceiling: the vertical contact wins and x is
        // left alone, so the hero is not pushed sideways off an edge it lands on.
        if (c.hor != COLLISION_NONE && c.ver == COLLISION_NONE) {
            hero_->rollbackMoveX(c.hor, block->getPosition(), block->getContentSize());
        } else if (c.ver != COLLISION_NONE) {
            hero_->dealVerCollision(c.ver);
            hero_->rollbackMoveY(c.ver, block->getPosition(), block->getContentSize());
        }
    }
}

// Foot boards: sides and landings; from below the hero jumps through.
void MapPanel::footBoardContacts(const HeroFrame& f) {
    const engine::Rect& box = f.box;
    for (size_t i = 0; i < footBoards_.size(); ++i) {
        FootBoard* board = footBoards_[i];
        // A fully transparent board cannot be touched; checkFreeFall ignores it in the same way,
        // so a hero standing on a board that fades out falls.
        if (board->getBoardOpacity() == 0) continue;
        const CollisionPair c =
            board->collisionCheck(box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY(), f.dx, f.dy);
        if (c.hor != COLLISION_NONE && c.ver == COLLISION_NONE) {
            hero_->rollbackMoveX(c.hor, board->getPosition(), board->getContentSize());
        } else if (c.ver == COLLISION_BOTTOM) {
            hero_->dealVerCollision(COLLISION_BOTTOM);
            hero_->rollbackMoveY(COLLISION_BOTTOM, board->getPosition(), board->getContentSize());
            board->beTread(hero_.get(), true);
        }
    }
}

// Nothing under a standing hero: it falls.
void MapPanel::checkFreeFall(const HeroFrame& f, const BlockPassResult& pass) {
    // Runs after the contact phases. A hero already rising or falling needs no check, and a
    // vertical contact in the block pass already means something is above or below it.
    if (hero_->getVerDirection() != MOVE_NONE || pass.verContacts != 0) return;
    GameMapHandler* map = mapHandler();
    const float gh = map->getGridHeight();
    const engine::Rect& box = f.box;
    // Probes half a cell below the feet, so a small gap does not count as a drop. With a grid
    // height of 50 and feet at 100, the probe is at 75 and the row is 1, the cell from 50 to 100
    // right beneath.
    const float footY = box.getMinY() - 0.5f * gh;
    const int row = static_cast<int>(footY / gh);
    bool supported = map->isStaticBlock(hero_->getMinGridX(), row) || map->isStaticBlock(hero_->getMaxGridX(), row);
    for (size_t i = 0; !supported && i < footBoards_.size(); ++i) {
        FootBoard* board = footBoards_[i];
        // The hero's box is stretched down to the probe height, giving boards the same half-cell
        // tolerance as blocks.
        supported = board->getBoardOpacity() != 0 &&
                    board->collisionCheck(box.getMinX(), box.getMaxX(), footY, box.getMaxY());
    }
    if (!supported) hero_->freeFalling();
}

// The position after every roll-back becomes the hero's, and maybe a place to come back to.
void MapPanel::commitHero(const HeroFrame& f, const BlockPassResult& pass) {
    hero_->setPosition(hero_->getTmpPosX(), hero_->getTmpPosY());
    // A place to come back to is noted when the hero was moving sideways and touched no block, or
    // when it landed on one. The direction comes from the snapshot, since the roll-backs may have
    // changed the hero's own.
    if ((f.hor != MOVE_NONE && pass.horContacts == 0 && pass.verContacts == 0) || pass.landed)
        hero_->recordRelivePos();
}

// Foot boards run; a moving or dropping one stops on a static block.
void MapPanel::runFootBoards(float dt) {
    GameMapHandler* map = mapHandler();
    for (size_t i = 0; i < footBoards_.size();) {
        // Held because running the board may take it out of the list, which could otherwise
        // destroy it before the checks below.
        engine::RefPtr<FootBoard> board(footBoards_[i]);
        board->dealUpNodes(dt);
        if ((board->isMovingBoard() || board->isDropping()) && !board->isHeld()) {
            // Both ends of the board's bottom row are tested, so touching a static block with one
            // end is enough. A held board is not tested again.
            if (map->isStaticBlock(board->getMinGridX(), board->getMinGridY()) ||
                map->isStaticBlock(board->getMaxGridX(), board->getMinGridY()))
                board->hold();
        }
        // Advances only if the same board is still at this index; if it left, the next one has
        // moved here and would be skipped.
        if (i < footBoards_.size() && footBoards_[i] == board.get()) ++i;
    }
}

// Props lying in the map, walked by index up to the first one right of the hero's reach.
void MapPanel::runStaticProps(const HeroFrame& f, float dt) {
    if (!hero_->isLive()) return;
    const engine::Rect propBox = hero_->getPropBoundingRect();
    for (size_t i = 0; i < staticProps_.size();) {
        engine::RefPtr<PropEntity> prop(staticProps_[i]);
        // A prop on its way to the hero is moved without the range test, so it keeps flying even
        // when it is outside the window of cells below.
        if (prop->isAbsorbing()) {
            prop->absorbSchedule(dt);
            if (i < staticProps_.size() && staticProps_[i] == prop.get()) ++i;
            continue;
        }
        // The window reaches five cells beyond the hero on each side: columns 10 to 11 become 5 to
        // 16. An answer of -1 ends the walk, which relies on the props lying in column order.
        const int r = prop->isNeedCheckCollision(f.minGX - 5, f.maxGX + 5, f.minGY - 5, f.maxGY + 5);
        if (r == -1) break;
        if (r == 1 && prop->collisionCheck(propBox)) {
            if (prop->getType() == NODE_PROP) hero_->getProp(prop->getBlockId());
            prop->beGot(hero_->isAbsorbProp());
            // Look at the same index again: the prop left or now flies to the hero.
            const bool stayed = i < staticProps_.size() && staticProps_[i] == prop.get();
            // A prop that has just begun to fly is met again at the same index and gets its first
            // absorbSchedule in this same frame.
            if (stayed && !prop->isAbsorbing()) ++i;
            continue;
        }
        ++i;
    }
}

MapBlock* MapPanel::blockHitBy(const engine::Vec2& point, int cx, int cy) const {
    // The cell lookup stands in for the walk below only while the blocks were added in column
    // order; otherwise the list itself is searched. Either way the first block holding the point
    // is returned, or null.
    if (blocksInColumnOrder_) {
        // The column's blocks lie together in the list, so its walk meets
        // exactly the blocks of this cell, in list order.
        if (const std::vector<MapBlock*>* cell = blockCells_.find(cx, cy)) {
            for (MapBlock* block : *cell)
                if (block->isNeedCheckCollision(cx, cx, cy, cy) == 1 && block->collisionCheck(point)) return block;
        }
        return nullptr;
    }
    for (size_t i = 0; i < blocks_.size(); ++i) {
        MapBlock* block = blocks_[i];
        const int r = block->isNeedCheckCollision(cx, cx, cy, cy);
        if (r == -1) break;
        if (r == 1 && block->collisionCheck(point)) return block;
    }
    return nullptr;
}

// Shots against the blocks of their cell, the hero's first: a hero shot hits
// the block, an enemy shot only bursts on it.
void MapPanel::shotsAgainstBlocks() {
    for (auto* list : {&heroBullets_, &npcBullets_}) {
        const bool heroShots = list == &heroBullets_;
        for (size_t b = 0; b < list->size(); ++b) {
            Bullet* bullet = (*list)[b];
            if (bullet->isCanRemove()) continue;
            // A hero shot is tested at its warhead, an enemy shot at its position. The cell comes
            // from the shot's own grid coordinates in both cases.
            const engine::Vec2 p = heroShots ? bullet->getWarhead() : bullet->getPosition();
            MapBlock* block = blockHitBy(p, bullet->getGridX(), bullet->getGridY());
            if (!block) continue;
            if (!heroShots) {
                bullet->bulletBoom();
                continue;
            }
            // The reference keeps the block alive through the delay, and the parent check drops
            // the hit if the block has left the panel meanwhile.
            engine::RefPtr<MapBlock> target(block);
            hitAfter(bullet->bulletBoom(), [this, target] {
                if (target->getParent() == this) target->beShoot();
            });
        }
    }
}

void MapPanel::runBoss(float dt) {
    if (!boss_) return;
    // bossDied clears boss_, so a death is handled once. This phase runs before runNpcs, so
    // enemies removed along with the boss do not act again.
    if (boss_->getBossState() == BaseBoss::kStateDead)
        bossDied();
    else
        boss_->onSchedule(dt);
}

// Enemies run, walked by index; dead ones leave.
void MapPanel::runNpcs(float dt) {
    for (size_t i = 0; i < npcs_.size();) {
        engine::RefPtr<BaseNpc> npc(npcs_[i]);
        // An enemy killed by a hit late in one frame is taken out here in the next, before it can
        // act.
        if (npc->getNpcState() == BaseNpc::kStateDead) {
            npc->removeFromParent();
            npcs_.erase(i);
            continue;
        }
        npc->onSchedule(dt);
        // onSchedule may remove the enemy, so the index moves on only if it is still in place.
        if (i < npcs_.size() && npcs_[i] == npc.get()) ++i;
    }
}

// The hero against enemies, then against the boss.
void MapPanel::heroContacts(const HeroFrame& f) {
    if (hero_->isLive()) {
        for (size_t i = 0; i < npcs_.size(); ++i) {
            BaseNpc* npc = npcs_[i];
            if (!isActive(npc)) continue;
            // The displacement is the one from before the roll-backs, so the enemy judges hurt or
            // trodden by the way the hero was heading, though the hero already stands at its
            // corrected place.
            const int r = npc->checkCollisionHero(f.dx, f.dy);
            if (r == BaseNpc::kContactHurt)
                hero_->subBlood();
            else if (r == BaseNpc::kContactTrodden)
                hero_->customJump(kTreadBounceNpc);
        }
    }
    if (boss_) {
        const int r = boss_->checkCollisionHero(f.dx, f.dy);
        if (r == BaseBoss::kContactTrodden)
            hero_->customJump(kTreadBounceBoss);
        else if (r == BaseBoss::kContactHurt)
            hero_->subBlood();
    }
}

// The buckets are one grid cell wide and hold indices into npcs_, not pointers, so they are good
// only until that list changes. They must be refilled before a query once an enemy may have moved,
// changed state or left.
void MapPanel::bucketActiveNpcs() {
    npcBuckets_.reset(mapHandler()->getGridWidth());
    for (size_t i = 0; i < npcs_.size(); ++i)
        if (isActive(npcs_[i])) npcBuckets_.add(static_cast<uint32_t>(i), npcs_[i]->getBoundingRect());
    npcBuckets_.finish();
}

// Hero shots against enemies: the first enemy of the list a shot hits takes
// it. Then against the boss; a late hit goes to the boss then in play.
void MapPanel::heroShotsAgainstTargets() {
    // Only enemies near a shot are asked. A hit that lands at once may change
    // any enemy, so the buckets are filled again after it.
    bool bucketsStale = true;
    for (size_t b = 0; b < heroBullets_.size() && !npcs_.empty(); ++b) {
        Bullet* bullet = heroBullets_[b];
        if (bullet->isCanRemove()) continue;
        if (bucketsStale) {
            bucketActiveNpcs();
            bucketsStale = false;
        }
        // This yields candidates by column; the exact hit test follows below.
        npcBuckets_.query(bullet->getHitBox(), nearNpcs_);
        for (uint32_t i : nearNpcs_) {
            if (i >= npcs_.size()) break;
            BaseNpc* npc = npcs_[i];
            if (!isActive(npc) || !bullet->checkHitRect(npc->getBoundingRect())) continue;
            engine::RefPtr<BaseNpc> target(npc);
            const float delay = bullet->bulletBoom();
            // A delayed hit changes no enemy during this loop, so the buckets can serve the next
            // shot as they are.
            if (delay <= 0) bucketsStale = true;
            hitAfter(delay, [this, target] {
                if (target->getParent() == this) target->beShoot();
            });
            break;
        }
    }

    if (boss_ && boss_->getBossState() == BaseBoss::kStateActive) {
        // An undelayed hit may end with boss_ cleared, so the pointer is tested again before each
        // shot.
        for (size_t b = 0; b < heroBullets_.size() && boss_; ++b) {
            Bullet* bullet = heroBullets_[b];
            if (bullet->isCanRemove() || !bullet->checkHitRect(boss_->getBoundingRect())) continue;
            hitAfter(bullet->bulletBoom(), [this] {
                if (boss_) boss_->beShoot();
            });
        }
    }
}

// Enemy shots and thrown shells against the hero's committed box.
void MapPanel::shotsAgainstHero() {
    // Read after commitHero, unlike the box in the snapshot, so shots meet the hero where it ends
    // the frame.
    const engine::Rect heroBox = hero_->getBoundingRect();
    for (size_t b = 0; b < npcBullets_.size(); ++b) {
        Bullet* bullet = npcBullets_[b];
        if (bullet->isCanRemove() || !bullet->checkHitRect(heroBox)) continue;
        // The hit may land frames later, so the hero is looked up then rather than captured now.
        hitAfter(bullet->bulletBoom(), [this] {
            if (hero_) hero_->beShoot();
        });
    }
    for (size_t i = 0; i < npcShells_.size(); ++i) {
        ParabolaShell* shell = npcShells_[i];
        if (shell->isFinished() || !shell->getBoundingBox().intersectsRect(heroBox)) continue;
        // Shells hurt without a delay, unlike bullets, whose hit waits for the time bulletBoom
        // returns.
        hero_->beShoot();
        shell->shellBoom();
    }
}

// Works in two steps. One walk counts the side and vertical contacts and gathers the blocks under
// the feet and above the head; then the two counts decide which axis is rolled back. Blocks are
// attacked or trodden only after the walk, so their reactions cannot disturb it. If several blocks
// touch on one axis, the last one's direction is kept.
MapPanel::BlockPassResult MapPanel::blockPass(int minGX, int maxGX, int minGY, int maxGY, const engine::Rect& box,
                                              float dx, float dy) {
    BlockPassResult res;
    const MoveModel model(hero_->getHorDirection(), hero_->getVerDirection());
    const bool standing = model.ver == MOVE_NONE;
    headBlocks_.clear();
    footBlocks_.clear();
    // Blocks left of the hero's columns answer 0 and are not under its feet.
    for (size_t i = firstBlockFrom(minGX); i < blocks_.size(); ++i) {
        MapBlock* block = blocks_[i];
        const int r = block->isNeedCheckCollision(minGX, maxGX, minGY, maxGY);
        if (r == -1) break;
        if (r == 1) {
            const CollisionPair c =
                block->collisionCheck(model, box.getMinX(), box.getMaxX(), box.getMinY(), box.getMaxY(), dx, dy);
            if (c.hor != COLLISION_NONE) {
                ++res.horContacts;
                res.hor = c.hor;
                // One block touched on both axes at once; used below to tell a grazed corner from
                // a wall and a floor met together.
                if (c.ver != COLLISION_NONE) res.corner = true;
            }
            if (c.ver != COLLISION_NONE) {
                ++res.verContacts;
                res.ver = c.ver;
                if (c.ver == COLLISION_TOP) {
                    headBlocks_.pushBack(block);
                } else if (c.ver == COLLISION_BOTTOM) {
                    footBlocks_.pushBack(block);
                    res.landed = true;
                }
            }
        }
        // The blocks under the feet lie one row below the range tested above and answer no
        // contact, so they are looked for separately. beAbove is asked in each frame the hero
        // stands there, while the list takes the block once.
        if (standing) {
            const int bx = static_cast<int>(block->getGridX());
            const int by = static_cast<int>(block->getGridY());
            if (by + 1 == minGY && (bx == minGX || bx == maxGX) && block->beAbove() && !stoodBlocks_.contains(block))
                stoodBlocks_.pushBack(block);
        }
    }

    const int H = res.horContacts;
    const int V = res.verContacts;
    const CollisionDir h = res.hor;
    const CollisionDir v = res.ver;
    auto resolveVertical = [&] {
        hero_->dealVerCollision(v);
        hero_->rollbackMoveY(v);
    };
    auto attackAndTread = [&] {
        attackHeadBlocks();
        treadFootBlocks();
    };
    // More side contacts than vertical ones: a wall. With two side and one vertical, only x is
    // undone and the hero keeps falling or rising along it; with three and two, the floor or
    // ceiling counts as well.
    if (H > V) {
        hero_->rollbackMoveX(h);
        // One vertical contact against several side ones is a wall, not a floor.
        if (V >= 2) {
            resolveVertical();
            attackAndTread();
        }
    } else if (H < V) {
        resolveVertical();
        if (V >= 2) {
            GameMapHandler* map = mapHandler();
            // The grid extents are read again after the vertical roll-back. If one of the four
            // corner cells is still static, the side move must be undone too, or the hero would
            // stay inside a block.
            const int x0 = hero_->getMinGridX();
            const int x1 = hero_->getMaxGridX();
            const int y0 = hero_->getMinGridY();
            const int y1 = hero_->getMaxGridY();
            if (map->isStaticBlock(x0, y1) || map->isStaticBlock(x0, y0) || map->isStaticBlock(x1, y1) ||
                map->isStaticBlock(x1, y0))
                hero_->rollbackMoveX(h);
        }
        attackAndTread();
    } else if (H == 0) {
        // No contact at all.
    } else if (H == 1 && res.corner) {
        // One contact each way, both from the same block: the hero has clipped its corner. Undoing
        // x alone lets it slide past instead of catching on the edge.
        hero_->rollbackMoveX(h);
    } else {
        // Equal counts from different blocks, such as one floor block and one wall block: both
        // axes are undone, the vertical one first.
        resolveVertical();
        attackAndTread();
        hero_->rollbackMoveX(h);
    }
    // Emptied so the work lists hold no references to blocks between frames.
    headBlocks_.clear();
    footBlocks_.clear();
    return res;
}

// Enemies standing on a block struck from below are hit through it, provided beAttacked answers
// true. For a block at (12, 4), that means enemies in row 5 whose leftmost or rightmost crash
// column is 12.
void MapPanel::attackHeadBlocks() {
    const int level = hero_->getBloodLevel();
    for (MapBlock* block : headBlocks_) {
        if (!block->beAttacked(level)) continue;
        const int bx = static_cast<int>(block->getGridX());
        const int by = static_cast<int>(block->getGridY());
        for (size_t i = 0; i < npcs_.size(); ++i) {
            engine::RefPtr<BaseNpc> npc(npcs_[i]);
            const bool onColumn = static_cast<int>(npc->getMinCrashGridX()) == bx ||
                                  static_cast<int>(npc->getMaxCrashGridX()) == bx;
            if (onColumn && static_cast<int>(npc->getGridY()) == by + 1) npc->beCrash();
        }
    }
}

void MapPanel::treadFootBlocks() {
    for (MapBlock* block : footBlocks_) block->beThread();
}

// The list is emptied before the enemies leave the panel, so whatever runs during their removal
// already sees none in play.
void MapPanel::removeAllNpcs() {
    const engine::RefVector<BaseNpc> old = std::move(npcs_);
    npcs_.clear();
    for (BaseNpc* npc : old) npc->removeFromParent();
}

void MapPanel::bossDied() {
    // Read first, because boss_ is given up on the next line. The local reference keeps the boss
    // alive to the end of this method, while late hits already find no boss.
    const bool endBoss = boss_->isEndBoss();
    engine::RefPtr<BaseBoss> dead = std::move(boss_);
    boss_ = nullptr;
    dead->removeFromParent();
    stopActionByTag(kBossPropActionTag);
    mapHandler()->setBossBeaten(true);
    removeAllNpcs();
    removeBossBlood();
    // A player's run is won by the boss of its last piece, whichever boss it is.
    const bool custom = CustomRun::getInstance()->isActive();
    // The two ways to win: the last piece in a player's run, the end boss otherwise. Only the
    // latter unlocks the next map. A win returns here, so the flash below belongs to bosses met
    // along the way.
    if (custom ? mapHandler()->isAllPiecesRead() : endBoss) {
        if (!custom) GameData::getInstance()->unlockNextMap();
        if (host_) host_->gameover(true);
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    engine::LayerColor* flash = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    if (!flash) return;
    flash->setOpacity(0);
    // Added to the scene and not to the panel, so it covers the window and does not scroll with
    // the map. It starts transparent and removes itself after the last fade.
    scene->addChild(flash, kBossFlashZ);
    flash->runAction(engine::Sequence::create(engine::FadeTo::create(kFlashFade, 255), engine::DelayTime::create(kFlashHold),
                                              engine::FadeTo::create(kFlashFade, 0), engine::RemoveSelf::create()));
}

void MapPanel::move() {
    if (!hero_) return;
    GameMapHandler* map = mapHandler();
    const engine::Size win = map->getViewSize();
    const float gw = map->getGridWidth();
    const engine::Vec2 h = hero_->getPosition();

    // The hero's wanted screen place in map coordinates. With a window 1000 wide and mapX_ at -200
    // it is 500; a hero at 560 is 60 too far right, but with a grid width of 50 the step is capped
    // at 25, so mapX_ becomes -225 and the rest follows in later frames.
    const float anchorX = kHeroScreenX * win.width - mapX_;
    const float s = engine::clampf(h.x - anchorX, -0.5f * gw, 0.5f * gw);
    const float screenY = h.y + mapY_;
    float t = 0;
    if (screenY > kHeroScreenMaxY * win.height)
        t = screenY - kHeroScreenMaxY * win.height;
    else if (screenY < kHeroScreenMinY * win.height)
        t = screenY - kHeroScreenMinY * win.height;
    // The vertical step has no cap. In a window 600 high the band runs from 240 to 360, so a hero
    // at screen height 380 moves the map down by 20 at once.
    mapX_ -= s;
    mapY_ -= t;
    // Upper bounds win: a map narrower or lower than the window stays at its start.
    mapX_ = std::min(std::max(mapX_, map->getMapMinX()), map->getMapMaxX());
    mapY_ = std::min(std::max(mapY_, map->getMapMinY()), map->getMapMaxY());
    // Uses the clamped offset, so nodes are requested for what will really be shown, plus two
    // columns in reserve: width 1000, offset -225 and grid width 50 give 24.5, rounded up to 25,
    // then 27.
    addMapNodes(static_cast<int>(std::ceil((win.width - mapX_) / gw)) + 2);
    setPosition(mapX_, mapY_);
}
