// Hero life: set-up, skins, equipment, blood forms, damage, death and relive,
// invincibility, props, shots and relive places.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/core/Log.h"
#include "engine/runtime/Actions.h"
#include "engine/runtime/ArmatureDataManager.h"
#include "engine/scene/Armature.h"
#include "engine/scene/Sprite.h"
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

constexpr int kSkinCount = 5;
constexpr int kFacingSign[kSkinCount] = {1, -1, 1, 1, 1};
constexpr float kFireLockTime[kSkinCount] = {0.3f, 0.2f, 0.2f, 0.3f, 0.3f};
// Shot placement from the hero's centre, in content widths and heights.
constexpr float kShotOffsetX[kSkinCount] = {1.2f, 1.0f, 1.0f, 1.2f, 1.2f};
constexpr float kShotOffsetY[kSkinCount] = {-0.3f, -0.25f, -0.2f, -0.3f, -0.3f};
const char* const kEquipmentIcons[] = {"jindouyun_icon.png", "jinzhongzhao_icon.png", "shengsipu_icon.png",
                                       "yujingping_icon.png"};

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
    if (!loadedArmatureFile.empty()) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(loadedArmatureFile);
}

void Hero::setShotMaker(ShotMaker maker) { shotMaker() = std::move(maker); }
float Hero::getFireLockTime(int skin) { return validSkin(skin) ? kFireLockTime[skin] : kFireLockTime[0]; }
int Hero::getFacingSign(int skin) { return validSkin(skin) ? kFacingSign[skin] : 1; }

void Hero::playEffect(const char* file) { QZSoundEngine::getInstance()->playEffect(file); }

void Hero::runTagged(engine::Node* node, engine::Action* action, int tag) {
    if (!node) return;
    node->stopActionByTag(tag);
    if (!action) return;
    action->setTag(tag);
    node->runAction(action);
}

bool Hero::init() {
    if (!Node::init()) return false;
    jumping = false;
    fireLock = false;
    invincible = false;
    live = true;
    horDirection = MOVE_NONE;
    verDirection = MOVE_DOWN;
    lastRecordTime = 0;
    const GameMapHandler* map = GameMapHandler::getInstance();
    displayHeight = kDisplayHeightCells * map->getGridHeight();
    baseSize = engine::Size(map->getGridWidth() - 2, displayHeight * kBaseHeightShare);

    // The node's origin is the hero's centre; children are placed around it.
    shield = spriteOrEmpty("shield.png");
    shield->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shield->setScale(0.75f);
    shield->setVisible(false);
    addChild(shield, 1);

    equipmentBadge = spriteOrEmpty("proplight.png");
    equipmentBadge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    equipmentBadge->setPosition(-0.65f * baseSize.width, 0.75f * baseSize.height);
    equipmentBadge->setVisible(false);
    addChild(equipmentBadge, 2);
    equipmentIcon = engine::Sprite::create();
    equipmentIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    equipmentIcon->setScale(0.5f);
    const engine::Size badge = equipmentBadge->getContentSize();
    equipmentIcon->setPosition(badge.width / 2, badge.height / 2);
    equipmentBadge->addChild(equipmentIcon);

    // A new hero starts small.
    InGameData* run = InGameData::getInstance();
    run->blood = 1;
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
    if (!live) return;
    setHeroIndex(GameData::getInstance()->getCurrentSkin());
    setEquipmentIndex(GameData::getInstance()->getCurrentEquipment());
    setHeroBlood(InGameData::getInstance()->blood);
}

void Hero::setHeroIndex(int skin) {
    if (skin == heroIndex) return;
    if (armature) {
        armature->stopAllActions();
        armature->removeFromParent();
        armature = nullptr;
    }
    const std::string name = armatureName(skin);
    const std::string file = armatureFile(name);
    engine::ArmatureDataManager* cache = engine::ArmatureDataManager::getInstance();
    const bool loaded = cache->addArmatureFileInfo(file);
    armature = engine::Armature::create(name);
    if (armature) {
        addChild(armature, 0);
        armature->getAnimation()->play(formName("normal"));
        const engine::Size size = armature->getContentSize();
        const float scale = size.height > 0 ? displayHeight / size.height : 1.0f;
        armature->setScale(scale);
        armature->setScaleX(static_cast<float>(getFacingSign(skin)));
        // Feet on the bottom of the base box.
        const engine::Rect box = armature->getArmatureData()->boundingBox;
        armature->setPosition(0, -baseSize.height / 2 - box.origin.y * scale);
        baseColor = armature->getColor();
    }
    // Skin 0 stays registered with the cache.
    if (heroIndex >= 1 && !loadedArmatureFile.empty()) cache->removeArmatureFileInfo(loadedArmatureFile);
    loadedArmatureFile = loaded ? file : std::string();
    heroIndex = skin;
    facingLeft = false;
}

void Hero::setEquipmentIndex(int equipment) {
    if (equipment == equipmentIndex) return;
    equipmentIndex = equipment;
    jumpFactor = 1.0f;
    spareLife = false;
    equipmentBadge->setVisible(true);
    switch (equipment) {
        case 0: jumpFactor = 1.1f; break;
        case 1: jumpFactor = 0.9f; break;
        case 2: spareLife = true; break;
        case 3: break;
        default:
            equipmentBadge->setVisible(false);
            equipmentBadge->stopAllActions();
            // Stopped mid-hop: back to its resting place.
            equipmentBadge->setPositionY(0.75f * baseSize.height);
            return;
    }
    equipmentIcon->setSpriteFrame(kEquipmentIcons[equipment]);
    // The badge bobs: a hop of 5 in place every 0.6 s; a change of equipment
    // keeps the hop already going.
    if (!equipmentBadge->getActionByTag(kBadgeBobTag)) {
        runTagged(equipmentBadge.get(),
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

void Hero::setHeroBlood(int blood) {
    if (blood < 0 || blood == bloodLevel) return;
    const int level = std::min(blood, InGameData::getInstance()->maxBlood);
    const float s = getScale();
    switch (level) {
        case 3:
            shield->setVisible(true);
            scaleAtOnce(1);
            setContentSize(baseSize);
            break;
        case 2:
            shield->setVisible(false);
            if (bloodLevel >= 3 || bloodLevel == -1)
                scaleAtOnce(1);
            else
                scaleOverTime(1);
            setContentSize(baseSize);
            // Feet stay where they were.
            if (s != 1) setPosition(getPositionX(), getPositionY() + (1 - s) * baseSize.height / 2);
            break;
        case 1:
            shield->setVisible(false);
            if (bloodLevel > 0)
                scaleOverTime(kSmallScale);
            else
                scaleAtOnce(kSmallScale);
            setContentSize(baseSize * kSmallScale);
            verDirection = MOVE_DOWN;
            break;
        default:
            break;
    }
    bloodLevel = level;
}

void Hero::addBlood() {
    InGameData* run = InGameData::getInstance();
    if (run->blood >= run->maxBlood) {
        run->score += 200;
        return;
    }
    playEffect("sounds/effect_grant.wav");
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

void Hero::subBlood() {
    if (hurting || !live || invincible || equipmentIndex == 1) return;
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
    if (!live) return;
    hurting = true;
    // Three blinks to the hurt tint and back, half a second each way. The
    // immunity is timed on the hero itself, so a new armature (skin change)
    // that drops the tint cannot leave the hero hurting for good.
    if (armature) {
        runTagged(armature.get(),
                  engine::Repeat::create(engine::Sequence::create(engine::TintTo::create(kHurtHalfBlink, kHurtTint),
                                                                  engine::TintTo::create(kHurtHalfBlink, baseColor)),
                            kHurtBlinks),
                  kHurtTag);
    }
    runTagged(this, after(2 * kHurtBlinks * kHurtHalfBlink, [this] { finishHurting(); }), kHurtTag);
}

void Hero::finishHurting() {
    hurting = false;
    if (armature) {
        armature->stopActionByTag(kHurtTag);
        armature->setColor(baseColor);
    }
}

void Hero::subLife() {
    // A dead hero has nothing left to lose (a fall and a hit in one frame).
    if (!live) return;
    playEffect("sounds/effect_die.wav");
    playMovement(formName("death"));
    removeChildByTag(kInvinciblePicTag);
    shield->setVisible(false);
    live = false;

    InGameData* run = InGameData::getInstance();
    if (spareLife) {
        spareLife = false;
        runTagged(this, after(kReliveDelay, [this] { reliveAfterDeath(false); }), kReliveTag);
    } else {
        run->lives -= 1;
        if (run->lives <= 0) {
            if (host) host->gameover(false);
        } else {
            runTagged(this, after(kReliveDelay, [this] { reliveAfterDeath(true); }), kReliveTag);
        }
    }
    run->dataChanged();
    if (host) host->resetJoyStick();
}

void Hero::reliveAfterDeath(bool setSpareAgain) {
    relive();
    if (setSpareAgain && equipmentIndex == 2) spareLife = true;
}

void Hero::relive() {
    // A relive bought meanwhile replaces the pending one.
    stopActionByTag(kReliveTag);
    jumping = false;
    invincible = false;
    fireLock = false;
    live = true;
    horDirection = MOVE_NONE;
    verDirection = MOVE_DOWN;
    lastRecordTime = 0;

    InGameData* run = InGameData::getInstance();
    run->blood = 1;
    run->dataChanged();
    playMovement(formName("normal"));

    horSpeed = 0;
    verSpeed = 0;
    jumpsLeft = underWater ? 65536 : 2;
    maxHorSpeed = underWater ? 250 : 350;
    setRelivePos();
    showHurting();
}

void Hero::setInvincible() {
    stopActionByTag(kInvincibleTimerTag);
    removeChildByTag(kInvinciblePicTag);
    invincible = true;
    engine::Sprite* picture = spriteOrEmpty("invincible_0.png");
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (engine::Animation* animation =
            QZAnimationManager::getInstance()->getAnimationByName(kInvincibleAnim, kInvincibleFrames, kInvincibleFrameTime))
        picture->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(picture, kInvincibleZ, kInvinciblePicTag);
    runTagged(this, after(kInvincibleTime, [this] { finishInvincible(); }), kInvincibleTimerTag);
}

void Hero::finishInvincible() {
    invincible = false;
    removeChildByTag(kInvinciblePicTag);
}

void Hero::getProp(int id) {
    if (!live) return;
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

Bullet* Hero::fire() {
    if (!live || bloodLevel < 2) return nullptr;
    fireLock = true;
    if (!jumping) playMovement("attack");
    const float angle = getArmatureScaleX() == -1 ? 180.0f : 0.0f;
    Bullet* shot = shotMaker() ? shotMaker()(heroIndex, angle) : nullptr;
    runTagged(this, after(getFireLockTime(heroIndex), [this] { fireLock = false; }), kFireLockTag);
    return shot;
}

float Hero::getFireDelay() const { return jumping ? 0.0f : getFireLockTime(heroIndex); }

engine::Vec2 Hero::getShotOffset() const {
    const int skin = validSkin(heroIndex) ? heroIndex : 0;
    const float side = getArmatureScaleX() == -1 ? -1.0f : 1.0f;
    return {side * kShotOffsetX[skin] * contentSize_.width, kShotOffsetY[skin] * contentSize_.height};
}

void Hero::recordRelivePos() {
    if (!live || jumping) return;
    const int64_t now = QZTools::qzGetMillisecond();
    if (now - lastRecordTime <= kRecordGapMillis) return;
    const GameMapHandler* map = GameMapHandler::getInstance();
    const int gx = static_cast<int>(tmpPosX / map->getGridWidth());
    const int gy = static_cast<int>(tmpPosY / map->getGridHeight());
    if (!map->isStaticBlock(gx, gy - 1) || map->isStaticBlock(gx, gy)) return;
    for (RelivePositionData* place : relivePositions)
        if (place->gridX == gx) return;
    if (relivePositions.size() >= static_cast<size_t>(kRelivePositionCount)) relivePositions.erase(0);
    RelivePositionData* place = RelivePositionData::create();
    place->gridX = gx;
    place->gridY = gy;
    relivePositions.pushBack(place);
    lastRecordTime = now;
}

void Hero::setRelivePos() {
    const GameMapHandler* map = GameMapHandler::getInstance();
    const int c0 = map->getMaxLineIndexOnScreen() - map->getGridCountX() - 2;
    bool found = false;
    int column = 0, row = 0;
    for (size_t i = relivePositions.size(); i-- > 0 && !found;) {
        const RelivePositionData* place = relivePositions.at(i);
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
    engine::log("复活点(%f, %f)", static_cast<double>(column), static_cast<double>(row));
    setPosition((column + 0.5f) * map->getGridWidth(), row * map->getGridHeight() + contentSize_.height / 2 + 1);
}
