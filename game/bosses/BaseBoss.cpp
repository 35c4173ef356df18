/*
 * Runs a boss from its level node to its death. setMapNodeData must come before launchBoss, which
 * reads the id, position and direction it stored. From then on timers on the boss node pick the
 * speed in dirSchedule, while onSchedule applies it each frame, corrects it at walls, floor and
 * screen edges and picks the animation. Contact checks answer with a code and call beTread
 * themselves; shots come in through beShoot. Both take blood and lead to flashes or to die, which
 * stops the node's timers. Flashes and scaling run on the armature instead, out of reach of that
 * stop.
 */
#include "game/bosses/BaseBoss.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/enemies/GridBody.h"
#include "game/enemies/NpcFactory.h"
#include "game/enemies/NpcTable.h"
#include "game/framework/QZSoundEngine.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapNodeData.h"
#include "game/level/NodeType.h"
#include "game/projectiles/Bullet.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

namespace {

constexpr float kSpeedUnit = 100;  // the table's speed factor x 100
// Random walk: the hero counts as far beyond this distance.
constexpr float kFarDistance = 100;
constexpr int kTowardShare = 49;      // r <= 49: toward a far hero
constexpr int kStandShare = 84;       // 50..84: stand
constexpr int kNearRightShare = 39;   // near: r <= 39 right
constexpr int kNearLeftShare = 79;    // 40..79 left, else stand
// Contact rectangles: the lowest three tenths of the hero, the top three tenths of the boss.
constexpr float kFeetShare = 0.3f;
// Measured up from the boss's centre, so the strip ends at 0.2 + 0.3 = 0.5, the box's top edge. A
// boss 100 high at y 200 has its head from 220 to 250.
constexpr float kHeadBottom = 0.2f;
constexpr float kHeadShare = 0.3f;
// Hit flashes.
const engine::Color3B kHurtTint(232, 182, 179);
constexpr float kTintTime = 0.25f;
constexpr unsigned kFlashCount = 3;
constexpr float kTreadFlashDelay = 0.3f;
// Death.
constexpr const char* kDieSound = "sounds/effect_boss_die.wav";
constexpr int kScorePerMap = 1000;
constexpr int kScoreBase = 1000;
constexpr float kDeathTime = 2;
// Growing and shrinking take this long.
constexpr float kGrowTime = 0.5f;
// Effects.
constexpr const char* kSpeedupAnim = "speedup_anim";
constexpr int kSpeedupFrames = 4;
// The summoners' appear effect.
constexpr const char* kAppearAnim = "appearanim";
constexpr int kAppearFrames = 6;
constexpr float kEffectFrameTime = 0.1f;
// Minions: z-order on the panel and the node's z.
constexpr int kSummonZ = 999;
constexpr int kSummonNodeZ = 1;

}  // namespace

BaseBoss::BaseBoss() = default;

BaseBoss::~BaseBoss() {
    // Flash callbacks on the armature point back here.
    if (armature_) armature_->stopAllActions();
    if (!registeredArmatureFile_.empty())
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(registeredArmatureFile_);
}

bool BaseBoss::init() { return engine::Node::init(); }

std::string BaseBoss::armatureFilePath(const std::string& name) { return "animations/" + name + "/" + name + ".ExportJson"; }

float BaseBoss::windowWidth() { return GameMapHandler::getInstance()->getViewSize().width; }

float BaseBoss::panelX() const { return parent_ ? parent_->getPositionX() : 0.0f; }

// The height set here is provisional: launchBoss corrects it once the armature's size is known. A
// null node changes nothing.
void BaseBoss::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    nodeType_ = node->type;
    bossId_ = node->blockId;
    moveDir_ = gridbody::moveDirOfCode(node->direction, moveDir_);
    setPosition(node->gridX * cellWidth(), node->gridY * cellHeight());
}

// ---- launch ----

void BaseBoss::launchBoss() {
    const int row = npctable::findRow(bossId_);
    if (row < 0) {
        // An unknown id leaves the boss without an armature and with baseSpeed_ 0, so the walk's
        // later steps choose speed 0 and it stands.
        engine::log("找不到配置boss数据:%d", bossId_);
    } else {
        tableRow_ = row;
        maxBlood_ = blood_ = npctable::getLife(row);
        armatureName_ = npctable::getName(row);

        const std::string file = armatureFilePath(armatureName_);
        if (engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file)) registeredArmatureFile_ = file;
        armature_ = engine::Armature::create(armatureName_);
        if (armature_) {
            // Centred on the boss, so growing and mirroring keep it in its box.
            armature_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            addChild(armature_);
            playMovement("normal");
            setContentSize(armature_->getContentSize());
            restColor_ = armature_->getColor();
        }

        // Puts the feet half a cell below the node's point, whatever the armature's height. With
        // cells 40 high, gridY 3 and a box 100 high, y is 120 - 20 + 50 = 150 and the feet are at
        // 100.
        setPositionY(getPositionY() - cellHeight() / 2 + getContentSize().height / 2);

        if (moveDir_ != MOVE_NONE) {
            gridbody::setOffSpeed(moveDir_, npctable::getSpeedFactor(row) * kSpeedUnit, horSpeed_, verSpeed_);
        }
        baseSpeed_ = std::fabs(horSpeed_);
    }
    playMovement("walk");
    scheduleDirStep(walkTimeMin_, walkTimeRange_);
}

// ---- random walk ----

void BaseBoss::scheduleDirStep(int minimum, int range) {
    runAfter(randomSeconds(minimum, range), [this] { dirSchedule(); });
}

// Each call picks a new speed and books the next call, so the chain runs until die stops the
// node's actions. Without a hero the boss compares with itself and takes the near case.
void BaseBoss::dirSchedule() {
    Hero* hero = currentHero();
    const float hx = hero ? hero->getPositionX() : getPositionX();
    const float bx = getPositionX();
    const float s = baseSpeed_;
    const int r = engine::Random::nextInt(0, 99);
    if (bx > hx + kFarDistance) {
        // Hero far to the left: 50 of the 100 draws walk toward it, 35 (50 to 84) stand and 15 (85
        // to 99) walk away.
        horSpeed_ = r <= kTowardShare ? -s : (r <= kStandShare ? 0 : s);
    } else if (bx < hx - kFarDistance) {
        horSpeed_ = r <= kTowardShare ? s : (r <= kStandShare ? 0 : -s);
    } else {
        horSpeed_ = r <= kNearRightShare ? s : (r <= kNearLeftShare ? -s : 0);
    }
    // With the default times a walk lasts 3 to 5 s and a stand 1 s.
    if (horSpeed_ != 0)
        scheduleDirStep(walkTimeMin_, walkTimeRange_);
    else
        scheduleDirStep(standTimeMin_, standTimeRange_);
}

// ---- frame ----

void BaseBoss::onSchedule(float dt) {
    // In any other state the boss neither moves nor changes its animation here, which lets "death"
    // play out.
    if (bossState_ != kStateActive) return;
    moveAndCollide(dt);
    chooseMoveMovement();
}

// The order counts: the checks work on the position just reached and may turn horSpeed_ or stop
// verSpeed_ for the next frame.
void BaseBoss::moveAndCollide(float dt) {
    baseMove(dt);
    checkCollisionHor();
    checkCollisionVer();
    checkPatrolBorder();
    faceHero();
}

void BaseBoss::baseMove(float dt) {
    if (isMovement("hurted") || isMovement("attack")) return;
    setPosition(getPositionX() + horSpeed_ * dt, getPositionY() + verSpeed_ * dt);
}

void BaseBoss::faceHero() {
    Hero* hero = currentHero();
    if (!hero) return;
    setScaleX(hero->getPositionX() < getPositionX() ? -1.0f : 1.0f);
}

void BaseBoss::faceHeroReversed() {
    Hero* hero = currentHero();
    if (!hero) return;
    setScaleX(hero->getPositionX() < getPositionX() ? 1.0f : -1.0f);
}

// Called after the checks, so it sees a speed already turned by a wall or edge. A movement is
// started only when a different one is showing, as playing it each frame would keep restarting it.
void BaseBoss::chooseMoveMovement() {
    if (isMovement("hurted") || isMovement("attack")) return;
    if (horSpeed_ == 0) {
        if (!isMovement("normal")) playMovement("normal");
        return;
    }
    Hero* hero = currentHero();
    const float hx = hero ? hero->getPositionX() : getPositionX();
    const bool heroLeft = hx < getPositionX();
    const bool away = (horSpeed_ > 0 && heroLeft) || (horSpeed_ < 0 && !heroLeft);
    const char* wanted = away ? "backoff" : "walk";
    if (!isMovement(wanted)) playMovement(wanted);
}

std::string BaseBoss::getCurrentMovement() const {
    return armature_ ? armature_->getAnimation()->getCurrentMovementID() : std::string();
}

bool BaseBoss::isMovement(const char* movement) const {
    return armature_ && armature_->getAnimation()->getCurrentMovementID() == movement;
}

void BaseBoss::playMovement(const char* movement) {
    if (armature_) armature_->getAnimation()->play(movement);
}

// ---- walls, floor, screen edges ----

bool BaseBoss::checkCollisionHor() { return gridbody::bounceOffWalls(*this, horSpeed_); }

bool BaseBoss::checkCollisionVer() {
    const float x = getPositionX(), y = getPositionY();
    const float h = getContentSize().height;
    const int column = static_cast<int>(x / cellWidth());
    const int footRow = static_cast<int>((y - h / 2) / cellHeight());
    if (isStaticBlock(column, footRow) && verSpeed_ < 0) {
        // One unit above the block's top, so the next probe falls in the row above. With cells 40
        // high and a box 100 high, y 165 puts the feet at 115 in row 2, and the boss is set to 120
        // + 1 + 50 = 171.
        setPositionY((footRow + 1) * cellHeight() + 1 + h / 2);
        verSpeed_ = 0;
        return true;
    }
    return false;
}

// The limits are the window's edges, so the panel's scroll is added first. Testing the direction
// too keeps a boss already on its way back from being turned again: at screen x 820 of 800 with
// speed -50 it goes on left.
void BaseBoss::checkPatrolBorder() {
    const float screenX = panelX() + getPositionX();
    if (horSpeed_ > 0 && screenX > windowWidth())
        horSpeed_ = -std::fabs(horSpeed_);
    else if (horSpeed_ < 0 && screenX < 0)
        horSpeed_ = std::fabs(horSpeed_);
}

// ---- hero contact ----

namespace {

struct ContactBoxes {
    engine::Rect hero, feet, previous, boss, head;
};

// Subtracting dx and dy puts the hero's box back where it was before that move, which lets the
// callers tell a new touch from an old overlap.
ContactBoxes contactBoxes(const Hero* hero, const BaseBoss* boss, float dx, float dy) {
    const float hx = hero->getPositionX(), hy = hero->getPositionY();
    const float hw = hero->getContentSize().width, hh = hero->getContentSize().height;
    const float x = boss->getPositionX(), y = boss->getPositionY();
    const float w = boss->getContentSize().width, h = boss->getContentSize().height;
    ContactBoxes b;
    b.hero = hero->getBoundingRect();
    b.feet = engine::Rect(hx - hw / 2, hy - hh / 2, hw, kFeetShare * hh);
    b.previous = engine::Rect(hx - hw / 2 - dx, hy - hh / 2 - dy, hw, hh);
    b.boss = boss->getBoundingRect();
    b.head = engine::Rect(x - w / 2, y + kHeadBottom * h, w, kHeadShare * h);
    return b;
}

}  // namespace

// A new touch is a tread when the hero's feet strip meets the boss's head strip, and otherwise
// hurts. The result only tells the caller which it was; the hero itself is not changed here.
int BaseBoss::checkCollisionHero(float dx, float dy) {
    if (bossState_ == kStateDying || bossState_ == kStateDead) return kContactNone;
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    const ContactBoxes b = contactBoxes(hero, this, dx, dy);
    if (!b.hero.intersectsRect(b.boss)) return kContactNone;
    // Tested before the old-overlap rule, so during the flashes even a hero that was inside the
    // box all along is hurt, and feet on the head bring no tread.
    if (hurt_) return kContactHurt;
    // Unlike an enemy, a boss leaves alone a hero that was already overlapping it.
    if (b.previous.intersectsRect(b.boss)) return kContactNone;
    if (b.feet.intersectsRect(b.head)) {
        beTread();
        return kContactTrodden;
    }
    return kContactHurt;
}

int BaseBoss::checkBlockingContact(float dx, float dy, bool blocking) {
    if (bossState_ == kStateDying || bossState_ == kStateDead) return kContactNone;
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    const ContactBoxes b = contactBoxes(hero, this, dx, dy);
    if (!b.hero.intersectsRect(b.boss)) return kContactNone;
    // A blocking or flashing boss cannot be trodden, as this returns before feet and head are
    // compared.
    if (blocking || hurt_) return kContactHurt;
    if (b.previous.intersectsRect(b.boss)) return kContactHurt;
    if (b.feet.intersectsRect(b.head)) {
        beTread();
        return kContactTrodden;
    }
    return kContactHurt;
}

// ---- hits, treads, death ----

void BaseBoss::beShoot() {
    if (bossState_ == kStateDying || bossState_ == kStateDead || hurt_) return;
    playMovement("hurted");
    --blood_;
    // The world is told before die runs, so it sees the new blood, 0 included, while the state is
    // not yet dying.
    if (MapWorld* world = MapWorld::current()) world->checkBossBlood();
    if (blood_ == 0) {
        die(kDieShot);
        return;
    }
    hurt_ = true;
    runHurtFlashes(0);
}

// Takes one blood as beShoot does, but hurt_ follows 0.3 s later. Set at once, it would make
// checkCollisionHero answer kContactHurt on the next frame for a hero still in the box; until then
// the old-overlap rule spares it.
void BaseBoss::beTread() {
    if (bossState_ == kStateDying || bossState_ == kStateDead || hurt_) return;
    playMovement("hurted");
    --blood_;
    if (MapWorld* world = MapWorld::current()) world->checkBossBlood();
    if (blood_ == 0) {
        die(kDieTrodden);
        return;
    }
    // Still open to hits for the first moments after a tread.
    runHurtFlashes(kTreadFlashDelay);
}

// Without a delay the caller must have set hurt_ itself; with one it is set when the delay ends.
// The three flashes take 3 x 2 x 0.25 = 1.5 s, and hurt_ is cleared after the last.
void BaseBoss::runHurtFlashes(float delay) {
    if (!armature_) {
        // With no armature no action could clear hurt_ later, and the boss would stay
        // invulnerable.
        hurt_ = false;
        return;
    }
    auto* flash = engine::Sequence::create(engine::TintTo::create(kTintTime, kHurtTint),
                                           engine::TintTo::create(kTintTime, restColor_));
    auto* flashes = engine::Repeat::create(flash, kFlashCount);
    auto* done = engine::CallFunc::create([this] { hurt_ = false; });
    if (delay > 0) {
        armature_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                     engine::CallFunc::create([this] { hurt_ = true; }), flashes, done));
    } else {
        armature_->runAction(engine::Sequence::create(flashes, done));
    }
}

void BaseBoss::die(int kind) {
    (void)kind;
    // A second call must not score again or restart the death time.
    if (bossState_ == kStateDying || bossState_ == kStateDead) return;
    QZSoundEngine::getInstance()->playEffect(kDieSound);
    // On map index 2 this adds 2 x 1000 + 1000 = 3000.
    InGameData::getInstance()->score += GameData::getInstance()->getMapIndex() * kScorePerMap + kScoreBase;
    // Ends the walk, summon, volley and speed-up timers. It must come before the runAfter below,
    // whose action it would stop as well, leaving the boss dying for good.
    stopAllActions();
    bossState_ = kStateDying;
    playMovement("death");
    runAfter(kDeathTime, [this] { bossState_ = kStateDead; });
}

// ---- helpers of the bosses' timers ----

engine::Action* BaseBoss::runAfter(float delay, std::function<void()> callback) {
    return runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(callback))));
}

namespace {
engine::Sequence* waitCallWaitCall(float first, std::function<void()> start, float hold, std::function<void()> end) {
    return engine::Sequence::create(engine::DelayTime::create(first), engine::CallFunc::create(std::move(start)),
                                    engine::DelayTime::create(hold), engine::CallFunc::create(std::move(end)));
}
}  // namespace

// nextInt includes both ends, hence range - 1: minimum 3 and range 3 give 3, 4 or 5. The range
// must be at least 1.
int BaseBoss::randomWhole(int minimum, int range) { return minimum + engine::Random::nextInt(0, range - 1); }

engine::Action* BaseBoss::runThen(float first, std::function<void()> start, float hold, std::function<void()> end) {
    return runAction(waitCallWaitCall(first, std::move(start), hold, std::move(end)));
}

// A round lasts first + hold: with 15 and 10, start is called at 15 s, end at 25 s and start again
// at 40 s.
engine::Action* BaseBoss::runCycle(float first, std::function<void()> start, float hold, std::function<void()> end) {
    return runAction(engine::RepeatForever::create(waitCallWaitCall(first, std::move(start), hold, std::move(end))));
}

engine::Action* BaseBoss::runEvery(float interval, std::function<void()> callback) {
    return runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(interval), engine::CallFunc::create(std::move(callback)))));
}

engine::Action* BaseBoss::runVolley(unsigned count, std::function<void()> start, float attackTime,
                                    std::function<void()> end, float pause) {
    auto* shot = engine::Sequence::create(engine::CallFunc::create(std::move(start)),
                                          engine::DelayTime::create(attackTime),
                                          engine::CallFunc::create(std::move(end)), engine::DelayTime::create(pause));
    return runAction(engine::Repeat::create(shot, count));
}

void BaseBoss::runSummon(int limit, bool& summoning, bool withEffect, const SummonTiming& timing,
                         std::function<void()> add, std::function<void()> end, std::function<void()> again) {
    MapWorld* world = MapWorld::current();
    if (world && world->getNpcNum() < limit) {
        // Nothing here resets the flag; the caller's end callback has to.
        summoning = true;
        playMovement("attack");
        if (withEffect) addPanelEffect(kAppearAnim, kAppearFrames, getPosition());
        runAfter(timing.addDelay, std::move(add));
    }
    // Booked even when the try was skipped, so the summoner keeps trying. With endDelay 1, nextMin
    // 5 and nextRange 3 the next try comes 6 to 8 s after this one.
    const float next = randomSeconds(timing.nextMin, timing.nextRange);
    runThen(timing.endDelay, std::move(end), next, std::move(again));
}

void BaseBoss::growBig(float scale, const engine::Size& baseSize) {
    // The scale goes on the armature; on the boss node faceHero would overwrite its x part in the
    // next frame.
    if (armature_) armature_->runAction(engine::ScaleTo::create(kGrowTime, scale));
    // The box takes its full size at once, ahead of the armature. From 100 high at scale 1.5 it
    // becomes 150, and raising the centre by 25 keeps the feet in place.
    setContentSize(baseSize * scale);
    setPositionY(getPositionY() + (getContentSize().height - baseSize.height) / 2);
}

void BaseBoss::shrinkBack(const engine::Size& baseSize, bool moveY) {
    // Must come before setContentSize, as it needs the grown height: from 150 back to 100 it
    // lowers the centre by 25. Without it the feet end up 25 above the floor.
    if (moveY) setPositionY(getPositionY() - (getContentSize().height - baseSize.height) / 2);
    if (armature_) armature_->runAction(engine::ScaleTo::create(kGrowTime, 1.0f));
    setContentSize(baseSize);
}

void BaseBoss::addSpeedupEffect(engine::Node* parent, const engine::Vec2& at, float scale, int tag, int z) {
    if (!parent) return;
    engine::Sprite* effect = engine::Sprite::create();
    effect->setPosition(at);
    effect->setScale(scale);
    if (engine::Action* anim = entityart::animateForever(kSpeedupAnim, kSpeedupFrames, kEffectFrameTime))
        effect->runAction(anim);
    parent->addChild(effect, z, tag);
}

// baseSpeed_ is scaled too, since dirSchedule takes new speeds from it meanwhile. At factor 3, 100
// becomes 300, a step to the left gives -300, and endSpeedupBy turns that into -100. Each start
// needs one end with the same factor.
void BaseBoss::startSpeedupBy(float factor) {
    horSpeed_ *= factor;
    baseSpeed_ *= factor;
}

void BaseBoss::endSpeedupBy(float factor) {
    horSpeed_ /= factor;
    baseSpeed_ /= factor;
}

void BaseBoss::startSpeedupOnBoss(float factor, float offsetY, float scale, int tag) {
    startSpeedupBy(factor);
    addSpeedupEffect(this, engine::Vec2(0, offsetY * getContentSize().height), scale, tag);
}

void BaseBoss::endSpeedupOnBoss(float factor, int tag) {
    endSpeedupBy(factor);
    removeChildByTag(tag);
}

// The effect hangs on the panel, so it stays in place while the boss walks on or turns.
engine::Node* BaseBoss::addPanelEffect(const char* animation, int frames, const engine::Vec2& at) {
    if (!parent_) return nullptr;
    engine::Sprite* effect = engine::Sprite::create();
    effect->setPosition(at);
    engine::FiniteTimeAction* play = entityart::animateOnce(animation, frames, kEffectFrameTime);
    // A missing animation still leaves after its time, so no empty sprite lingers.
    if (!play) play = engine::DelayTime::create(frames * kEffectFrameTime);
    effect->runAction(engine::Sequence::create(play, engine::RemoveSelf::create()));
    parent_->addChild(effect, getLocalZOrder() + 1);
    return effect;
}

MapNodeData* BaseBoss::makeSummonNode(int id, const char* frameName, float gridX, float gridY) const {
    MapNodeData* node = MapNodeData::create();
    node->blockId = id;
    node->frameName = frameName;
    node->type = NODE_ENEMY;
    node->gridX = gridX;
    node->gridY = gridY;
    node->isMoving = true;
    node->direction = isFacingRight() ? 1 : 0;
    const float x = getPositionX();
    // Whole cells from the window's left edge to the boss: panel x -400, boss x 600 and cells 40
    // wide give 5.
    node->range1 = static_cast<int>((panelX() + x) / cellWidth());
    node->range2 = static_cast<int>((windowWidth() - x - panelX()) / cellHeight());
    node->zOrder = kSummonNodeZ;
    return node;
}

void BaseBoss::addSummonedNpc(MapNodeData* node) {
    // A null from the factory is dropped by the other overload.
    addSummonedNpc(NpcFactory::getInstance()->createNpcWithMapNode(node));
}

void BaseBoss::fireBullet(Bullet* bullet, const engine::Vec2& at) {
    if (!bullet) return;
    bullet->setPosition(at);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bullet, 0);
}

void BaseBoss::addSummonedNpc(BaseNpc* npc) {
    if (!npc) return;
    npc->setLocalZOrder(kSummonZ);
    if (MapWorld* world = MapWorld::current()) world->addNpc(npc);
}
