// Hero life: set-up, skins, equipment, blood forms, damage, death and relive,
// invincibility, props, shots and relive places.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/core/Log.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZAnimationManager.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTools.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroHost.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapFacts.h"
#include "game/level/PropId.h"

namespace {

// Size of the per-skin tables below. A new skin needs an entry in each of them, since a missing
// one silently becomes zero: no fire lock, or a shot starting at the hero's centre.
constexpr int kSkinCount = 5;
constexpr int kFacingSign[kSkinCount] = {1, -1, 1, 1, 1};
constexpr float kFireLockTime[kSkinCount] = {0.3f, 0.2f, 0.2f, 0.3f, 0.3f};
// Shot placement from the hero's centre, in content widths and heights.
constexpr float kShotOffsetX[kSkinCount] = {1.2f, 1.0f, 1.0f, 1.2f, 1.2f};
constexpr float kShotOffsetY[kSkinCount] = {-0.3f, -0.25f, -0.2f, -0.3f, -0.3f};
const char* const kEquipmentIcons[] = {"jindouyun_icon.png", "jinzhongzhao_icon.png", "shengsipu_icon.png",
                                       "yujingping_icon.png"};

// The hero is drawn 2.2 cells high and its base box is 0.88 of that, about 1.94 cells, so at full
// size it fits a gap two cells high. The small form is 0.8 of the box, about 1.55 cells.
constexpr float kDisplayHeightCells = 2.2f;
constexpr float kBaseHeightShare = 0.88f;
constexpr float kSmallScale = 0.8f;
constexpr float kScaleTime = 0.5f;
constexpr float kHurtHalfBlink = 0.5f;
constexpr int kHurtBlinks = 3;
const engine::Color3B kHurtTint(232, 182, 179);
constexpr float kInvincibleTime = 10;
constexpr float kReliveDelay = 2;
constexpr int64_t kRecordGapMillis = 100;
constexpr float kBadgeJumpHeight = 5;
constexpr float kBadgeJumpTime = 0.6f;
const char* const kInvincibleAnim = "invincible";
constexpr int kInvincibleFrames = 6;
constexpr float kInvincibleFrameTime = 0.1f;
constexpr int kInvincibleZ = 3;

// Built on first use, so setShotMaker() works whatever order other globals are initialised in. The
// maker is empty until set, and fire() tests for that.
Hero::ShotMaker& shotMaker() {
    static Hero::ShotMaker maker;
    return maker;
}

std::string armatureName(int skin) {
    char name[32];
    std::snprintf(name, sizeof name, "hero_%d", skin);
    return name;
}

std::string armatureFile(const std::string& name) {
    char path[128];
    std::snprintf(path, sizeof path, "animations/%s/%s.ExportJson", name.c_str(), name.c_str());
    return path;
}

// The frame's sprite, or the placeholder box when the art is missing.
engine::Sprite* spriteOrEmpty(const char* frame) {
    return engine::Sprite::createWithSpriteFrameNameOrPlaceholder(frame);
}

// `then` after `seconds`.
engine::FiniteTimeAction* after(float seconds, std::function<void()> then) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(then)));
}

bool validSkin(int skin) { return skin >= 0 && skin < kSkinCount; }

}  // namespace

Hero::Hero() = default;

Hero::~Hero() {
    // Undoes the registration made by setHeroIndex(), for skin 0 too. The path is empty when the
    // last load failed, and then there is nothing to undo.
    if (!loadedArmatureFile_.empty()) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(loadedArmatureFile_);
}

void Hero::setShotMaker(ShotMaker maker) { shotMaker() = std::move(maker); }
float Hero::getFireLockTime(int skin) { return validSkin(skin) ? kFireLockTime[skin] : kFireLockTime[0]; }
int Hero::getFacingSign(int skin) { return validSkin(skin) ? kFacingSign[skin] : 1; }

void Hero::playEffect(const char* file) { QZSoundEngine::getInstance()->playEffect(file); }

// Stops the old action with this tag before starting the new one, so a repeated call restarts a
// timer instead of adding a second that would fire early. A null action only stops.
void Hero::runTagged(engine::Node* node, engine::Action* action, int tag) {
    if (!node) return;
    node->stopActionByTag(tag);
    if (!action) return;
    action->setTag(tag);
    node->runAction(action);
}

bool Hero::init() {
    if (!Node::init()) return false;
    jumping_ = false;
    fireLock_ = false;
    invincible_ = false;
    live_ = true;
    horDirection_ = MOVE_NONE;
    verDirection_ = MOVE_DOWN;
    lastRecordTime_ = 0;
    const GameMapHandler* map = GameMapHandler::getInstance();
    displayHeight_ = kDisplayHeightCells * map->getGridHeight();
    // Two units narrower than a cell, so the hero can pass through a gap one cell wide. It must be
    // set before dataChangeHandler() runs, which sizes the hero and places the armature by it.
    baseSize_ = engine::Size(map->getGridWidth() - 2, displayHeight_ * kBaseHeightShare);

    // The node's origin is the hero's centre; children are placed around it.
    shield_ = spriteOrEmpty("shield.png");
    shield_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shield_->setScale(0.75f);
    shield_->setVisible(false);
    addChild(shield_, 1);

    equipmentBadge_ = spriteOrEmpty("proplight.png");
    equipmentBadge_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    equipmentBadge_->setPosition(-0.65f * baseSize_.width, 0.75f * baseSize_.height);
    equipmentBadge_->setVisible(false);
    addChild(equipmentBadge_, 2);
    equipmentIcon_ = engine::Sprite::create();
    equipmentIcon_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    equipmentIcon_->setScale(0.5f);
    const engine::Size badge = equipmentBadge_->getContentSize();
    equipmentIcon_->setPosition(badge.width / 2, badge.height / 2);
    equipmentBadge_->addChild(equipmentIcon_);

    // A new hero starts small.
    InGameData* run = InGameData::getInstance();
    run->blood = 1;
    // Called directly because the hero listens to the data only from onEnter() on. By now live_
    // must be true, or the call does nothing, and the shield, badge and icon must exist, as the
    // setters use them without a null check.
    dataChangeHandler();
    run->dataChanged();
    return true;
}

void Hero::onEnter() {
    Node::onEnter();
    GameData::getInstance()->addAListener(this);
    InGameData::getInstance()->addAListener(this);
}

void Hero::onExit() {
    GameData::getInstance()->removeAListener(this);
    InGameData::getInstance()->removeAListener(this);
    Node::onExit();
}

void Hero::dataChangeHandler() {
    // While the world is paused the store may change skin and equipment back
    // and forth: the hero takes what they are when play goes on (its resume
    // tells him), so that a replay, which knows only that, plays the same.
    if (!live_ || engine::Director::getInstance()->getScheduler()->isTargetPaused(this)) return;
    setHeroIndex(GameData::getInstance()->getCurrentSkin());
    setEquipmentIndex(GameData::getInstance()->getCurrentEquipment());
    setHeroBlood(InGameData::getInstance()->blood);
}

void Hero::setHeroIndex(int skin) {
    if (skin == heroIndex_) return;
    if (armature_) {
        armature_->stopAllActions();
        armature_->removeFromParent();
        armature_ = nullptr;
    }
    const std::string name = armatureName(skin);
    const std::string file = armatureFile(name);
    engine::ArmatureDataManager* cache = engine::ArmatureDataManager::getInstance();
    const bool loaded = cache->addArmatureFileInfo(file);
    armature_ = engine::Armature::create(name);
    if (armature_) {
        addChild(armature_, 0);
        armature_->getAnimation()->play(formName("normal"));
        const engine::Size size = armature_->getContentSize();
        const float scale = size.height > 0 ? displayHeight_ / size.height : 1.0f;
        armature_->setScale(scale);
        // Coming after setScale(), this replaces the horizontal part alone: the height is fitted
        // to displayHeight_, while the width keeps a factor of exactly 1 or -1.
        armature_->setScaleX(static_cast<float>(getFacingSign(skin)));
        // Feet on the bottom of the base box.
        const engine::Rect box = armature_->getArmatureData()->boundingBox;
        // box.origin.y is the bottom of the art. With a base height of 100, an origin of -10 and a
        // scale of 0.5 the armature sits at -50 + 5 = -45, which puts its lowest point at -50.
        armature_->setPosition(0, -baseSize_.height / 2 - box.origin.y * scale);
        baseColor_ = armature_->getColor();
    }
    // Skin 0 stays registered with the cache.
    if (heroIndex_ >= 1 && !loadedArmatureFile_.empty()) cache->removeArmatureFileInfo(loadedArmatureFile_);
    loadedArmatureFile_ = loaded ? file : std::string();
    heroIndex_ = skin;
    facingLeft_ = false;
}

void Hero::setEquipmentIndex(int equipment) {
    if (equipment == equipmentIndex_) return;
    equipmentIndex_ = equipment;
    // The previous equipment's effects are cleared first, so each case sets just what it adds. The
    // protection that equipment 1 gives is not here but in subBlood().
    jumpFactor_ = 1.0f;
    spareLife_ = false;
    equipmentBadge_->setVisible(true);
    switch (equipment) {
        case 0: jumpFactor_ = 1.1f; break;
        case 1: jumpFactor_ = 0.9f; break;
        case 2: spareLife_ = true; break;
        case 3: break;
        default:
            equipmentBadge_->setVisible(false);
            equipmentBadge_->stopAllActions();
            // Stopped mid-hop: back to its resting place.
            equipmentBadge_->setPositionY(0.75f * baseSize_.height);
            return;
    }
    equipmentIcon_->setSpriteFrame(kEquipmentIcons[equipment]);
    // The badge bobs: a hop of 5 in place every 0.6 s; a change of equipment
    // keeps the hop already going.
    if (!equipmentBadge_->getActionByTag(kBadgeBobTag)) {
        runTagged(equipmentBadge_.get(),
                  engine::RepeatForever::create(
                      engine::JumpBy::create(kBadgeJumpTime, engine::Vec2::ZERO, kBadgeJumpHeight, 1)),
                  kBadgeBobTag);
    }
}

void Hero::scaleOverTime(float target) { runTagged(this, engine::ScaleTo::create(kScaleTime, target), kBloodScaleTag); }

void Hero::scaleAtOnce(float target) {
    stopActionByTag(kBloodScaleTag);
    setScale(target);
}

// Turns the blood count into a form: 1 is small, 2 full size, 3 full size with the shield. A
// bloodLevel_ of -1 means no form yet, and the size is then set without animation.
void Hero::setHeroBlood(int blood) {
    if (blood < 0 || blood == bloodLevel_) return;
    const int level = std::min(blood, InGameData::getInstance()->maxBlood);
    // Read before any case changes it, since level 2 needs the old scale to keep the feet in
    // place. Growing from 0.8 with a base height of 100, the centre stood 40 above the feet and
    // must now stand 50 above, so it rises by 0.2 * 50 = 10.
    const float s = getScale();
    switch (level) {
        case 3:
            shield_->setVisible(true);
            scaleAtOnce(1);
            setContentSize(baseSize_);
            break;
        case 2:
            shield_->setVisible(false);
            if (bloodLevel_ >= 3 || bloodLevel_ == -1)
                scaleAtOnce(1);
            else
                scaleOverTime(1);
            setContentSize(baseSize_);
            // Feet stay where they were.
            if (s != 1) setPosition(getPositionX(), getPositionY() + (1 - s) * baseSize_.height / 2);
            break;
        case 1:
            shield_->setVisible(false);
            if (bloodLevel_ > 0)
                scaleOverTime(kSmallScale);
            else
                scaleAtOnce(kSmallScale);
            // The box shrinks at once even when the picture takes half a second. The centre stays,
            // so with a base height of 100 the bottom moves from 50 to 40 below it; the downward
            // direction is for the 10 units now open under the feet.
            setContentSize(baseSize_ * kSmallScale);
            verDirection_ = MOVE_DOWN;
            break;
        default:
            break;
    }
    bloodLevel_ = level;
}

void Hero::addBlood() {
    InGameData* run = InGameData::getInstance();
    if (run->blood >= run->maxBlood) {
        run->score += 200;
        return;
    }
    playEffect("sounds/effect_grant.wav");
    // The form is not changed here: dataChanged() reaches dataChangeHandler(), which passes the
    // new count to setHeroBlood().
    run->blood += 1;
    run->dataChanged();
}

void Hero::addLife() {
    InGameData* run = InGameData::getInstance();
    if (run->lives < run->maxLives) {
        run->lives += 1;
        run->dataChanged();
    } else {
        run->score += 200;
    }
}

void Hero::addShell(int n) {
    InGameData* run = InGameData::getInstance();
    run->shells += n;
    run->dataChanged();
}

// Starting from 3, hits lead to 2 with "hurted", to 1 with "hurted_small", and then to 0, where
// subLife() takes over and reports the change itself.
void Hero::subBlood() {
    if (hurting_ || !live_ || invincible_ || equipmentIndex_ == 1) return;
    InGameData* run = InGameData::getInstance();
    run->blood -= 1;
    if (run->blood <= 0) {
        subLife();
        return;
    }
    run->dataChanged();
    playMovement(run->blood <= 1 ? "hurted_small" : "hurted");
    showHurting();
}

void Hero::showHurting() {
    if (!live_) return;
    hurting_ = true;
    // Three blinks to the hurt tint and back, half a second each way. The
    // immunity is timed on the hero itself, so a new armature (skin change)
    // that drops the tint cannot leave the hero hurting for good.
    if (armature_) {
        runTagged(armature_.get(),
                  engine::Repeat::create(engine::Sequence::create(engine::TintTo::create(kHurtHalfBlink, kHurtTint),
                                                                  engine::TintTo::create(kHurtHalfBlink, baseColor_)),
                            kHurtBlinks),
                  kHurtTag);
    }
    runTagged(this, after(2 * kHurtBlinks * kHurtHalfBlink, [this] { finishHurting(); }), kHurtTag);
}

void Hero::finishHurting() {
    hurting_ = false;
    if (armature_) {
        // The blinks and the timer both last 3 s and either may end first, so a tint still running
        // is stopped before the colour is restored; otherwise it could paint over it.
        armature_->stopActionByTag(kHurtTag);
        armature_->setColor(baseColor_);
    }
}

void Hero::subLife() {
    // A dead hero has nothing left to lose (a fall and a hit in one frame).
    if (!live_) return;
    playEffect("sounds/effect_die.wav");
    playMovement(formName("death"));
    removeChildByTag(kInvinciblePicTag);
    shield_->setVisible(false);
    // Has to be false before dataChanged() below, so that the hero's own handler leaves its form
    // alone during the death movement.
    live_ = false;

    InGameData* run = InGameData::getInstance();
    // A spare life saves a real one, and the relive that follows does not renew it; a relive after
    // a lost life does. With equipment 2 and 3 lives, the first death leaves 3, the second 2 and
    // the third still 2.
    if (spareLife_) {
        spareLife_ = false;
        runTagged(this, after(kReliveDelay, [this] { reliveAfterDeath(false); }), kReliveTag);
    } else {
        run->lives -= 1;
        if (run->lives <= 0) {
            if (host_) host_->gameover(false);
        } else {
            runTagged(this, after(kReliveDelay, [this] { reliveAfterDeath(true); }), kReliveTag);
        }
    }
    run->dataChanged();
    if (host_) host_->resetJoyStick();
}

void Hero::reliveAfterDeath(bool setSpareAgain) {
    relive();
    // Tested after relive(), whose data update may have changed the equipment.
    if (setSpareAgain && equipmentIndex_ == 2) spareLife_ = true;
}

void Hero::relive() {
    // A relive bought meanwhile replaces the pending one.
    stopActionByTag(kReliveTag);
    jumping_ = false;
    invincible_ = false;
    fireLock_ = false;
    // Must come before dataChanged() and showHurting(), because dataChangeHandler() and
    // showHurting() ignore a dead hero. A skin or equipment chosen while dead is taken up then.
    live_ = true;
    horDirection_ = MOVE_NONE;
    verDirection_ = MOVE_DOWN;
    lastRecordTime_ = 0;

    InGameData* run = InGameData::getInstance();
    run->blood = 1;
    // Comes before setRelivePos(): a hero that died at full size shrinks here, and the new content
    // height decides how high it is placed.
    run->dataChanged();
    playMovement(formName("normal"));

    horSpeed_ = 0;
    verSpeed_ = 0;
    jumpsLeft_ = underWater_ ? 65536 : 2;
    maxHorSpeed_ = underWater_ ? 250 : 350;
    setRelivePos();
    showHurting();
}

void Hero::setInvincible() {
    // A second prop taken while invincible starts the 10 s afresh, and the old picture goes so
    // that two never overlap.
    stopActionByTag(kInvincibleTimerTag);
    removeChildByTag(kInvinciblePicTag);
    invincible_ = true;
    engine::Sprite* picture = spriteOrEmpty("invincible_0.png");
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (engine::Animation* animation =
            QZAnimationManager::getInstance()->getAnimationByName(kInvincibleAnim, kInvincibleFrames, kInvincibleFrameTime))
        picture->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(picture, kInvincibleZ, kInvinciblePicTag);
    runTagged(this, after(kInvincibleTime, [this] { finishInvincible(); }), kInvincibleTimerTag);
}

void Hero::finishInvincible() {
    invincible_ = false;
    removeChildByTag(kInvinciblePicTag);
}

void Hero::getProp(int id) {
    if (!live_) return;
    playEffect("sounds/effect_get_prop.wav");
    switch (id) {
        case PROP_COIN: InGameData::getInstance()->score += 50; break;
        case PROP_LIFE: addLife(); break;
        case PROP_BLOOD: addBlood(); break;
        case PROP_SHELLS: addShell(5); break;
        case PROP_INVINCIBLE: setInvincible(); break;
        default: break;
    }
}

// Gives null when the hero is dead or below level 2, or when no maker is set; in the last case the
// lock still runs. fireLock_ is not tested here, so a call during the lock goes through and
// restarts its timer.
Bullet* Hero::fire() {
    if (!live_ || bloodLevel_ < 2) return nullptr;
    fireLock_ = true;
    if (!jumping_) playMovement("attack");
    const float angle = getArmatureScaleX() == -1 ? 180.0f : 0.0f;
    Bullet* shot = shotMaker() ? shotMaker()(heroIndex_, angle) : nullptr;
    runTagged(this, after(getFireLockTime(heroIndex_), [this] { fireLock_ = false; }), kFireLockTag);
    return shot;
}

// In the air fire() plays no attack movement, so there is nothing to wait for.
float Hero::getFireDelay() const { return jumping_ ? 0.0f : getFireLockTime(heroIndex_); }

engine::Vec2 Hero::getShotOffset() const {
    const int skin = validSkin(heroIndex_) ? heroIndex_ : 0;
    const float side = getArmatureScaleX() == -1 ? -1.0f : 1.0f;
    // For skin 0 and a box of 60 by 100 this gives (72, -30), or (-72, -30) when the armature's
    // scale is -1.
    return {side * kShotOffsetX[skin] * contentSize_.width, kShotOffsetY[skin] * contentSize_.height};
}

void Hero::recordRelivePos() {
    if (!live_ || jumping_) return;
    const int64_t now = QZTools::qzGetMillisecond();
    // The gap counts from the last place stored, not the last try. relive() sets the time to 0, so
    // the first place after it need not wait.
    if (now - lastRecordTime_ <= kRecordGapMillis) return;
    const GameMapHandler* map = GameMapHandler::getInstance();
    const int gx = static_cast<int>(tmpPosX_ / map->getGridWidth());
    const int gy = static_cast<int>(tmpPosY_ / map->getGridHeight());
    if (!map->isStaticBlock(gx, gy - 1) || map->isStaticBlock(gx, gy)) return;
    for (RelivePositionData* place : relivePositions_)
        if (place->gridX == gx) return;
    // New places go to the back, so the front one is the oldest.
    if (relivePositions_.size() >= static_cast<size_t>(kRelivePositionCount)) relivePositions_.erase(0);
    RelivePositionData* place = RelivePositionData::create();
    place->gridX = gx;
    place->gridY = gy;
    relivePositions_.pushBack(place);
    lastRecordTime_ = now;
}

void Hero::setRelivePos() {
    const GameMapHandler* map = GameMapHandler::getInstance();
    const int c0 = map->getMaxLineIndexOnScreen() - map->getGridCountX() - 2;
    bool found = false;
    int column = 0, row = 0;
    // Newest place first. Testing i before lowering it keeps the unsigned index from wrapping on
    // an empty list.
    for (size_t i = relivePositions_.size(); i-- > 0 && !found;) {
        const RelivePositionData* place = relivePositions_.at(i);
        // Blocks may have changed since the place was stored, so its cell and the one above are
        // looked up again.
        if (place->gridX >= c0 && !map->isStaticBlock(place->gridX, place->gridY) &&
            !map->isStaticBlock(place->gridX, place->gridY + 1)) {
            column = place->gridX;
            row = place->gridY;
            found = true;
        }
    }
    // Columns beyond the pieces in memory are all free: the scan ends there.
    const int lastColumn = static_cast<int>(map->getTotalGridCountX());
    const bool water = isUnderWaterMap(map->getMapIndex());
    auto standing = [map](int c, int r) { return map->isStaticBlock(c, r - 1) && !map->isStaticBlock(c, r); };
    for (int c = c0; !found && c < lastColumn; ++c) {
        // Under water the scan runs down from row 24 and takes the highest floor in a column; on
        // land it runs up from row 1 and takes the lowest. The column nearest c0 wins.
        if (water) {
            for (int r = 24; r >= 2 && !found; --r)
                if (standing(c, r)) column = c, row = r, found = true;
        } else {
            for (int r = 1; r <= 20 && !found; ++r)
                if (standing(c, r)) column = c, row = r, found = true;
        }
    }
    if (!found) {
        engine::log("no relive place from column %d on; the hero stays where it is", c0);
        return;
    }
    // Middle of the column, one unit clear of the floor. Column 10, row 3, cells of 50 and a
    // content height of 80 give x = 525 and y = 150 + 40 + 1 = 191.
    setPosition((column + 0.5f) * map->getGridWidth(), row * map->getGridHeight() + contentSize_.height / 2 + 1);
}
