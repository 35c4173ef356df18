// Map panel: the start of the map, entities from map nodes, removal behind the
// view, boss-fight props and blood bar, bubbles, hero shots, entry points,
// smoke puffs and the relive bought with gold.
#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/actions/Animation.h"
#include "engine/scene/loop/Director.h"
#include "game/bosses/BaseBoss.h"
#include "game/bosses/BossFactory.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/enemies/NpcFactory.h"
#include "game/framework/QZAnimationManager.h"
#include "game/framework/QZSoundEngine.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapData.h"
#include "game/level/MapFacts.h"
#include "game/level/MapNodeData.h"
#include "game/level/NodeType.h"
#include "game/level/PropId.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/HeroShots.h"
#include "game/projectiles/ParabolaShell.h"
#include "game/world/CustomBlock.h"
#include "game/world/FootBoard.h"
#include "game/world/MapAdorment.h"
#include "game/world/MapBlock.h"
#include "game/world/MapPanel.h"
#include "game/world/MapPanelHost.h"
#include "game/world/MovingProp.h"
#include "game/world/PropEntity.h"

namespace {

// Indexed by map index. Keep one value per map when maps are added: an entry left out would
// silently become 0.
constexpr int kHeroZOrder[kMapCount] = {3, 3, 4, 3, 4, 3};

constexpr int kBossPropZ = 4;
constexpr float kBossPropLife = 15;
// Waits are drawn as rand() % 20 + 15, so the next boss-fight prop comes after 15 to 34 seconds.
constexpr int kBossPropMinWait = 15;
constexpr int kBossPropWaitRange = 20;

constexpr float kBubbleSpacing = 1000;
constexpr int kBubbleZ = -100;
constexpr int kMovingPropZ = 3;
constexpr int kReliveCost = 100;  // gold per relive of the run so far

constexpr float kSmokeDelay = 0.05f;

GameMapHandler* mapHandler() { return GameMapHandler::getInstance(); }

// Constructs and initialises an entity, hands it to the pool and gives it its node.
template <typename T>
T* entityFromNode(MapNodeData* node) {
    // The new entity is autoreleased, so the caller must add it to a parent or a list at once.
    // Returns nullptr when creation fails, and T must offer setMapNodeData.
    T* entity = engine::makeAutoreleased<T>();
    if (entity) entity->setMapNodeData(node);
    return entity;
}

// Removes every entity of the list whose x lies left of x0.
template <typename T>
void removeLeftOf(engine::RefVector<T>& list, float x0) {
    // The index moves on only past an entity that stays, because erase shifts the next one into
    // the same slot. An entity exactly at x0 stays.
    for (size_t i = 0; i < list.size();) {
        T* entity = list[i];
        if (entity->getPositionX() < x0) {
            entity->removeFromParent();
            list.erase(i);
        } else {
            ++i;
        }
    }
}

}  // namespace

int MapPanel::heroZOrderOfMap(int mapIndex) {
    // An index outside the table gets the first map's value, 3.
    return isMapIndex(mapIndex) ? kHeroZOrder[mapIndex] : kHeroZOrder[0];
}

// Order matters here: the bubble count is cleared before addMapNodes, which may place bubbles
// again, and the map is reset before its grid and index are read. If the hero can't be created,
// hero_ stays null and the methods below that need it return early.
void MapPanel::resetMapData() {
    bubbleCount_ = 0;
    GameMapHandler* map = mapHandler();
    map->resetMap();
    heroshots::registerHeroShots();
    addMapNodes(map->getGridCountX() + 2);

    if (hero_) hero_->removeFromParent();
    hero_ = Hero::create();
    if (!hero_) return;
    hero_->setHost(host_);
    hero_->setUnderWater(isUnderWaterMap(map->getMapIndex()));
    addChild(hero_.get(), heroZOrderOfMap(map->getMapIndex()));
    hero_->setRelivePos();
}

// Turns the nodes up to toLine into entities. Each one is both a child of the panel and a member
// of the list for its kind; mapdeleteHandler later walks those lists, so an entity that is only a
// child would not be removed there. A node whose entity can't be created is skipped, as is an
// unknown type.
void MapPanel::addMapNodes(int toLine) {
    GameMapHandler* map = mapHandler();
    engine::RefVector<MapNodeData> nodes = map->getNextMapNodes(toLine);
    if (isUnderWaterMap(map->getMapIndex()) && !nodes.empty()) checkBubbles();
    for (MapNodeData* node : nodes) {
        switch (node->type) {
            case NODE_DECORATION:
                if (MapAdorment* e = entityFromNode<MapAdorment>(node)) {
                    addChild(e, node->zOrder);
                    adornments_.pushBack(e);
                }
                break;
            case NODE_SOLID_BLOCK:
            case NODE_BREAKABLE_BLOCK:
            case NODE_CRACKING_BLOCK:
            case NODE_CRUMBLING_BLOCK:
            case NODE_PRIZE_BLOCK:
                if (MapBlock* e = entityFromNode<MapBlock>(node)) {
                    addChild(e, node->zOrder);
                    addBlock(e);
                }
                break;
            case NODE_BOARD:
            case NODE_FALLING_BOARD:
            case NODE_VANISHING_BOARD:
            case NODE_FADING_BOARD:
            case NODE_SINKING_BOARD:
                if (FootBoard* e = entityFromNode<FootBoard>(node)) {
                    addChild(e, node->zOrder);
                    footBoards_.pushBack(e);
                }
                break;
            case NODE_PLAIN_PROP:
            case NODE_PROP:
                if (PropEntity* e = entityFromNode<PropEntity>(node)) {
                    addChild(e, node->zOrder);
                    staticProps_.pushBack(e);
                }
                break;
            case NODE_ENEMY:
                if (BaseNpc* npc = NpcFactory::getInstance()->createNpcWithMapNode(node)) {
                    addChild(npc, node->zOrder);
                    npcs_.pushBack(npc);
                }
                break;
            case NODE_BOSS: {
                // Comes before the boss is made, so enemies from earlier nodes of this same batch
                // go too, while enemy nodes after the boss node still add theirs.
                removeAllNpcs();
                BaseBoss* created = BossFactory::getInstance()->createBossWithMapNode(node);
                // A failed creation leaves the previous boss and its blood bar in place.
                if (!created) break;
                // One boss at a time: a second boss node replaces the first.
                if (boss_) boss_->removeFromParent();
                removeBossBlood();
                // boss_ must be set before setBossBlood, which reads the blood and the armature
                // name from it.
                boss_ = created;
                addChild(created, node->zOrder);
                startCreateProp();
                setBossBlood();
                break;
            }
            case NODE_CUSTOM_BLOCK:
                if (CustomBlock* e = entityFromNode<CustomBlock>(node)) {
                    addChild(e, node->zOrder);
                    customBlocks_.pushBack(e);
                }
                break;
            default:
                break;
        }
    }
}

void MapPanel::addBlock(MapBlock* block) {
    // Only a smaller column clears the flag: after a block in column 12, another in 12 keeps the
    // order, but one in 11 breaks it and firstBlockFrom stops using its binary search.
    if (!blocks_.empty() && static_cast<int>(block->getGridX()) < static_cast<int>(blocks_.back()->getGridX()))
        blocksInColumnOrder_ = false;
    blocks_.pushBack(block);
    blockCells_.add(block);
}

void MapPanel::removeBlockAt(size_t index) {
    MapBlock* block = blocks_[index];
    // The cell index is updated first, while the list still holds the block. Later blocks move
    // down one index, so a loop must not advance after this call; their order is kept, so
    // blocksInColumnOrder_ stays true if it was.
    blockCells_.remove(block);
    block->removeFromParent();
    blocks_.erase(index);
}

// Index of the first block whose column is not less than the given one. For blocks in columns 3,
// 3, 5, 8, column 4 gives 2 and column 9 gives 4, the list's size. With the order broken it
// returns 0, so callers must still check each block's column themselves.
size_t MapPanel::firstBlockFrom(int column) const {
    if (!blocksInColumnOrder_) return 0;
    const std::vector<MapBlock*>& raw = blocks_.raw();
    auto it = std::lower_bound(raw.begin(), raw.end(), column,
                               [](const MapBlock* b, int c) { return static_cast<int>(b->getGridX()) < c; });
    return static_cast<size_t>(it - raw.begin());
}

void MapPanel::mapdeleteHandler(MapData* piece) {
    if (!piece) return;
    // The end of the piece in panel coordinates: with cells 40 wide and endLineIndex 30, x0 is
    // 1200. The hero, the boss, moving props and shots are not touched here.
    const float x0 = mapHandler()->getGridWidth() * static_cast<float>(piece->endLineIndex);
    removeLeftOf(npcs_, x0);
    removeLeftOf(adornments_, x0);
    removeLeftOf(customBlocks_, x0);
    // A crumbling block that leaves stops being stood on.
    for (size_t i = 0; i < blocks_.size();) {
        if (blocks_[i]->getPositionX() < x0) {
            // Must come before removeBlockAt, after which blocks_[i] is already the next block.
            // This extra list and the cell index are why blocks don't go through removeLeftOf.
            stoodBlocks_.eraseObject(blocks_[i]);
            removeBlockAt(i);
        } else {
            ++i;
        }
    }
    removeLeftOf(footBoards_, x0);
    removeLeftOf(staticProps_, x0);
}

// Drops one random prop into the boss fight and then schedules itself again, so a single call
// keeps props coming. The next round is scheduled even when this prop could not be made.
void MapPanel::startCreateProp() {
    GameMapHandler* map = mapHandler();
    engine::RefPtr<MapNodeData> node(MapNodeData::create());
    node->blockId = kPrizePropFirst + engine::Random::rand() % kPrizePropCount;
    node->frameName = propPictureName(node->blockId);
    node->type = NODE_PROP;
    // Lands 5 to 14 columns left of the last line on screen, in row 5, 6 or 7. If that line is 40,
    // the column is between 26 and 35.
    node->gridX = static_cast<float>(map->getMaxLineIndexOnScreen() - engine::Random::rand() % 10 - 5);
    node->gridY = static_cast<float>(engine::Random::rand() % 3 + 5);
    node->isMoving = false;
    node->zOrder = kBossPropZ;

    if (PropEntity* prop = entityFromNode<PropEntity>(node.get())) {
        addChild(prop, kBossPropZ);
        staticProps_.pushBack(prop);
        // The prop's own action; it finds its panel then, so it never outlives one.
        prop->runAction(engine::Sequence::create(
            engine::DelayTime::create(kBossPropLife), engine::CallFuncN::create([](engine::Node* owner) {
                // The action runs on the prop itself, so the node passed in is that prop and the
                // cast holds.
                auto* self = static_cast<PropEntity*>(owner);
                if (auto* panel = dynamic_cast<MapPanel*>(self->getParent()))
                    panel->removeStaticProp(self);
                else
                    self->removeFromParent();
            })));
    }

    const float wait = static_cast<float>(engine::Random::rand() % kBossPropWaitRange + kBossPropMinWait);
    // Runs on the panel, which is also what the callback captures. The tag lets the waiting round
    // be found among the panel's other actions.
    engine::Action* next =
        runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create([this] { startCreateProp(); })));
    if (next) next->setTag(kBossPropActionTag);
}

// Builds the bar in the panel's parent, so the panel must already have one. As the parts are not
// the panel's children, removeBossBlood has to take them out through the four members.
void MapPanel::setBossBlood() {
    engine::Node* layer = getParent();
    if (!boss_ || !layer) return;
    // Drawn with the world, over the run's view.
    const engine::Size win = GameMapHandler::getInstance()->getViewSize();
    const float W = win.width;
    const float H = win.height;
    const float m = static_cast<float>(boss_->getMaxBlood());

    char frame[96];
    std::snprintf(frame, sizeof frame, "%s_head.png", boss_->getArmatureName().c_str());
    engine::Sprite* head = engine::Sprite::createWithSpriteFrameName(frame);
    // An empty sprite stands in for missing head art, so the layout below can go on.
    if (!head) head = engine::Sprite::create();
    head->setPosition(0.41f * W, 0.9f * H);
    const float hh = head->getContentSize().height;

    engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrameName("bloodpanel_bg.png");
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("bloodbar_mid.png");
    engine::Sprite* pre = engine::Sprite::createWithSpriteFrameName("bloodbar_pre.png");
    if (!panel || !bar || !pre) {
        // Without the bar's art there is no bar; the head alone would mislead.
        return;
    }
    const float hp = panel->getContentSize().height;
    // The head's lower edge: at H 600 with a head 80 high, 540 - 40 = 500. The panel stands on
    // this line.
    const float y = 0.9f * H - 0.5f * hh;
    const engine::Rect area = bossBarArea(win, m, head->getContentSize(), panel->getContentSize());
    panel->setAnchorPoint(engine::Vec2(1, 0));
    panel->setPosition(0.41f * W, y);
    panel->setPreferredSize(engine::Size(area.size.width, hp));

    // The width of the bar at full blood, which checkBossBlood scales down. It is read after the
    // panel was resized, and leaves 0.04 of the view's width for the frame.
    bossBloodWidth_ = panel->getContentSize().width - 0.04f * W;
    bossBloodBarWidth_ = bar->getContentSize().width;
    bar->setAnchorPoint(engine::Vec2(1, 0));
    // The bar's art is stretched from its natural width to the full one. Its anchor is at the
    // right, so it shrinks towards the head as blood is lost.
    if (bossBloodBarWidth_ > 0) bar->setScaleX(bossBloodWidth_ / bossBloodBarWidth_);
    bar->setPosition(0.41f * W - 0.015f * W, y + 0.3f * hp);

    pre->setAnchorPoint(engine::Vec2(1, 0));
    pre->setPosition(bar->getPositionX() - bossBloodWidth_, bar->getPositionY());

    // The members are set only once all the art is there, so checkBossBlood finds either a
    // complete bar or none.
    bossHead_ = head;
    bossBloodPanel_ = panel;
    bossBloodBar_ = bar;
    bossBloodPre_ = pre;
    layer->addChild(panel);
    layer->addChild(bar);
    layer->addChild(pre);
    layer->addChild(head);
}

// For a view of 1000 by 600, 20 blood and a head 80 high, the width is 200 + 12 = 212, the left
// edge 410 - 212 = 198 and the bottom 500.
engine::Rect MapPanel::bossBarArea(const engine::Size& win, float maxBlood, const engine::Size& head,
                                  const engine::Size& panel) {
    const float W = win.width, H = win.height;
    // The bar ends under the head, 0.41 of the way across, and grows left with the boss's life.
    const float width = 0.01f * W * maxBlood + 0.012f * W;
    return engine::Rect(0.41f * W - width, 0.9f * H - 0.5f * head.height, width, panel.height);
}

void MapPanel::checkBossBlood() {
    if (!boss_ || !bossBloodBar_ || !bossBloodPre_) return;
    const float m = static_cast<float>(boss_->getMaxBlood());
    if (m <= 0) return;
    const float b = static_cast<float>(boss_->getBlood());
    // With a full width of 172 and 15 of 20 blood left, the bar becomes 129 wide, and the cap
    // moves to 129 left of the bar's right edge.
    if (bossBloodBarWidth_ > 0) bossBloodBar_->setScaleX(bossBloodWidth_ * b / bossBloodBarWidth_ / m);
    bossBloodPre_->setPositionX(bossBloodBar_->getPositionX() - bossBloodWidth_ * b / m);
}

void MapPanel::removeBossBlood() {
    // Resetting each pointer makes a second call harmless and turns checkBossBlood into a no-op
    // until a new bar is built.
    for (engine::RefPtr<engine::Node>* node : {&bossBloodPanel_, &bossBloodBar_, &bossBloodPre_, &bossHead_}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
}

// Places an emitter every 1000 units up to the end e of the loaded map. bubbleCount_ counts
// emitters placed, not those still alive, so removed ones are not made again. With e at 2500,
// emitters stand at 0, 1000 and 2000 and the count is 3.
void MapPanel::checkBubbles() {
    GameMapHandler* map = mapHandler();
    const float e = map->getGridWidth() * static_cast<float>(map->getTallPieceGridCountX());
    while (e - kBubbleSpacing * static_cast<float>(bubbleCount_) > 0) {
        // A missing emitter still counts, or the loop would never end.
        if (engine::ParticleSystem* bubble = engine::ParticleSystem::create("particles/bubbles.plist")) {
            bubble->setPosition(kBubbleSpacing * static_cast<float>(bubbleCount_), 0);
            bubble->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
            addChild(bubble, kBubbleZ);
            bubbles_.pushBack(bubble);
        }
        ++bubbleCount_;
    }
    // Keeps one view width plus one spacing behind e: for e 2500 and a view 960 wide the limit is
    // 540, so only the emitter at 0 goes.
    const float limit = e - GameMapHandler::getInstance()->getViewSize().width - kBubbleSpacing;
    removeLeftOf(bubbles_, limit);
}

// Fires without touching the shell count; playerShoot does that.
void MapPanel::heroShoot() {
    if (!hero_) return;
    Bullet* shot = hero_->fire();
    if (!shot) return;
    const float delay = hero_->getFireDelay();
    if (delay <= 0) {
        delayAddHeroShell(this, shot);
        return;
    }
    // The reference captured by the callback keeps the bullet alive during the delay, when it has
    // no parent and is in no list yet.
    engine::RefPtr<Bullet> keep(shot);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFuncN::create([this, keep](engine::Node* node) {
                                           delayAddHeroShell(node, keep.get());
                                       })));
}

bool MapPanel::mayHeroShoot() {
    const InGameData* run = InGameData::getInstance();
    return run->blood >= 2 && run->shells > 0;
}

bool MapPanel::playerShoot() {
    if (!mayHeroShoot()) return false;
    heroShoot();
    InGameData* run = InGameData::getInstance();
    run->shells -= 1;
    run->dataChanged();
    return true;
}

bool MapPanel::hasProp(int index) { return GameData::getInstance()->getPropCountByIndex(index) > 0; }

// The prop is used up only after its effect was applied. Full blood, running invincibility or a
// full magazine return false first and cost nothing.
bool MapPanel::playerUseProp(int index) {
    if (!hasProp(index)) return false;
    InGameData* run = InGameData::getInstance();
    switch (index) {
        case 0:
            if (!hero_ || run->blood >= run->maxBlood) return false;
            hero_->addBlood();
            break;
        case 1:
            if (!hero_ || hero_->isInvincible()) return false;
            hero_->setInvincible();
            break;
        case 2:
            if (run->shells >= run->maxShells) return false;
            // Capped at the maximum: if a prop gave 5 shells, 18 of 20 would become 20, not 23.
            run->shells = std::min(run->shells + kShellsPerProp, run->maxShells);
            run->dataChanged();
            break;
        default: return false;
    }
    GameData::getInstance()->usePropByIndex(index);
    return true;
}

void MapPanel::delayAddHeroShell(engine::Node* node, Bullet* bullet) {
    (void)node;
    // The hero is checked again because a delayed shot arrives here later. The position is also
    // taken now, so the shot leaves from where the hero is at this moment.
    if (!bullet || !hero_) return;
    QZSoundEngine::getInstance()->playEffect("sounds/effect_fire.wav");
    bullet->setPosition(hero_->getPosition() + hero_->getShotOffset());
    // One below the hero's z-order, so the shot is drawn behind the hero.
    addChild(bullet, hero_->getLocalZOrder() - 1);
    heroBullets_.pushBack(bullet);
}

void MapPanel::addNpc(BaseNpc* npc) {
    if (!npc) return;
    addChild(npc, npc->getLocalZOrder());
    npcs_.pushBack(npc);
}

void MapPanel::addNpcBullet(Bullet* bullet, int z) {
    if (!bullet) return;
    addChild(bullet, z);
    npcBullets_.pushBack(bullet);
}

void MapPanel::addNpcShell(ParabolaShell* shell) {
    if (!shell) return;
    addChild(shell, shell->getLocalZOrder());
    npcShells_.pushBack(shell);
}

void MapPanel::addProp(MovingProp* prop) {
    if (!prop) return;
    addChild(prop, kMovingPropZ);
    movingProps_.pushBack(prop);
}

void MapPanel::removeProp(MovingProp* prop) {
    if (!prop) return;
    // The parent and the list may hold the last references. This one keeps the prop valid for
    // eraseObject and for the prop's own callback that led here.
    engine::RefPtr<MovingProp> keep(prop);
    prop->removeFromParent();
    movingProps_.eraseObject(prop);
}

void MapPanel::removeStaticProp(PropEntity* prop) {
    if (!prop) return;
    engine::RefPtr<PropEntity> keep(prop);
    prop->removeFromParent();
    staticProps_.eraseObject(prop);
}

void MapPanel::removeFootboard(FootBoard* board) {
    if (!board) return;
    // Held for the same reason as in removeProp: the board must outlive both removals.
    engine::RefPtr<FootBoard> keep(board);
    board->removeFromParent();
    footBoards_.eraseObject(board);
}

void MapPanel::addJumpEffect() { addSmoke("jump_smoke", 8); }

void MapPanel::addTouchdownEffect() { addSmoke("touchdown_smoke", 7); }

void MapPanel::addSmoke(const char* animation, int frames) {
    if (!hero_) return;
    engine::Animation* anim = QZAnimationManager::getInstance()->getAnimationByName(animation, frames, kSmokeDelay);
    if (!anim) return;
    engine::Sprite* puff = engine::Sprite::create();
    // Half the hero's height below its position, at the feet. At 0.05 s a frame, the 8 jump frames
    // last 0.4 s and the 7 touchdown frames 0.35 s.
    puff->setPosition(hero_->getPositionX(), hero_->getPositionY() - 0.5f * hero_->getContentSize().height);
    puff->runAction(engine::Sequence::create(engine::Animate::create(anim),
                                             engine::CallFuncN::create([this](engine::Node* n) { animEndCallback(n); })));
    // The z-order is the map's index, so it varies: on map 0 the puff lies below the hero's 3, on
    // map 5 above it.
    addChild(puff, mapHandler()->getMapIndex());
}

void MapPanel::animEndCallback(engine::Node* node) {
    if (node) node->removeFromParent();
}

void MapPanel::goldRelive(bool pay) {
    InGameData* run = InGameData::getInstance();
    run->lives = 1;
    // Raised before the price is worked out, so the first relive costs 100 and the second 200. An
    // unpaid one counts too: a paid relive after it costs 200.
    run->reliveCount += 1;
    GameData* data = GameData::getInstance();
    if (pay) data->spendGolds(run->reliveCount * kReliveCost);
    // Saved after the gold is spent, so the stored data already includes the payment.
    data->saveData();
    data->dataChanged();
    if (hero_) hero_->relive();
}
