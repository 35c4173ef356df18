#include "game/enemies/BaseNpc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/runtime/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/data/InGameData.h"
#include "game/enemies/GridBody.h"
#include "game/enemies/NpcTable.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTools.h"
#include "game/hero/Hero.h"
#include "game/level/MapNodeData.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kMoveFrameTime = 0.1f;
constexpr float kBoxHeightFactor = 0.9f;
constexpr float kFootFraction = 0.2f;   // the hero's feet: its lowest fifth
constexpr float kHeadBottom = 0.3f;     // the enemy's head: its top fifth
constexpr float kHeadFraction = 0.2f;
constexpr int kKillScore = 50;
constexpr const char* kKillSound = "sounds/effect_kill.wav";
constexpr float kDropCells = 8.0f;      // dead enemies fall out of the view
constexpr float kDropTime = 1.0f;
constexpr float kHopTime = 0.25f;
constexpr float kFlipDegrees = 180.0f;
constexpr const char* kMissingRowMessage = "出错啦!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
}  // namespace

BaseNpc::BaseNpc() = default;
BaseNpc::~BaseNpc() = default;

bool BaseNpc::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

float BaseNpc::cellWidth() { return gridbody::cellWidth(); }
float BaseNpc::cellHeight() { return gridbody::cellHeight(); }
bool BaseNpc::isStaticBlock(int x, int y) { return gridbody::isStaticBlock(x, y); }

Hero* BaseNpc::currentHero() { return gridbody::currentHero(); }

std::string BaseNpc::frameOf(int index) const { return picName + "_" + std::to_string(index) + ".png"; }

void BaseNpc::showRestFrame() {
    if (picture) entityart::showFrame(picture.get(), frameOf(0));
}

void BaseNpc::faceMotion() { setScaleX(horSpeed > 0 ? -1.0f : 1.0f); }

void BaseNpc::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    if (picture) picture->setPosition(size.width / 2, size.height / 2);
}

void BaseNpc::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    nodeType = node->type;
    npcId = node->blockId;
    moving = node->isMoving;
    picName = QZTools::qzGetMainString(node->frameName.c_str());

    moveDir = gridbody::moveDirOfCode(node->direction, moveDir);

    const float cw = cellWidth();
    firstRange = static_cast<float>(node->range1) * cw;
    secondRange = static_cast<float>(node->range2) * cw;
    if ((moveDir == MOVE_LEFT || moveDir == MOVE_UP) && firstRange <= 0) firstRange = kUnboundedRange;
    if ((moveDir == MOVE_RIGHT || moveDir == MOVE_DOWN) && secondRange <= 0) secondRange = kUnboundedRange;

    if (picture) picture->removeFromParent();
    picture = entityart::pictureOf(frameOf(0));
    addChild(picture.get());
    const engine::Size pic = picture->getContentSize();
    setContentSize(engine::Size(std::min(pic.width, cw - 2), kBoxHeightFactor * pic.height));

    setPosition(node->gridX * cw, node->gridY * cellHeight());
    origin = getPosition();
}

void BaseNpc::launchNpc() {
    ++baseLaunchCount;
    const int row = npctable::findRow(npcId);
    if (row < 0) {
        engine::log("%s", kMissingRowMessage);
    } else {
        tableRow = row;
        life = npctable::getLife(row);
        frameCount = npctable::getFrameCount(row);
        firstWait = npctable::getFirstWait(row);
        secondWait = npctable::getSecondWait(row);
        gridbody::setOffSpeed(moveDir, npctable::getSpeed(row), horSpeed, verSpeed);
    }
    playMoveAnim();
}

void BaseNpc::playMoveAnim() {
    if (!picture) return;
    picture->stopAllActions();
    if (engine::Action* loop = entityart::animateForever(picName, frameCount, kMoveFrameTime)) picture->runAction(loop);
}

void BaseNpc::onSchedule(float dt) {
    if (npcState != kStateActive) return;
    baseMove(dt);
    checkCollisionHor();
    checkCollisionVer();
    checkPatrolBorder();
    faceMotion();
}

void BaseNpc::baseMove(float dt) {
    if (waiting) return;
    setPosition(getPosition() + engine::Vec2(horSpeed * dt, verSpeed * dt));
}

bool BaseNpc::checkCollisionHor() { return gridbody::bounceOffWalls(*this, horSpeed); }

bool BaseNpc::checkCollisionVer() {
    const float ch = cellHeight();
    const engine::Size& s = getContentSize();
    const int col = static_cast<int>(getPositionX() / cellWidth());
    const int footRow = static_cast<int>((getPositionY() - s.height / 2) / ch);
    if (!isStaticBlock(col, footRow)) return false;
    setPositionY(static_cast<float>(footRow + 1) * ch + 1 + s.height / 2);
    verSpeed = 0;
    return true;
}

void BaseNpc::checkPatrolBorder() {
    if (waiting) return;
    float x = getPositionX();
    float y = getPositionY();
    bool met = false;
    float pause = 0;
    if (horSpeed != 0) {
        if (x <= origin.x - firstRange) {
            x = origin.x - firstRange + 1;
            horSpeed = std::fabs(horSpeed);
            pause = firstWait;
            met = true;
        }
        if (x >= origin.x + secondRange) {
            x = origin.x + secondRange - 1;
            horSpeed = -std::fabs(horSpeed);
            pause = secondWait;
            met = true;
        }
    } else if (verSpeed != 0) {
        if (y >= origin.y + firstRange) {
            y = origin.y + firstRange - 1;
            verSpeed = -std::fabs(verSpeed);
            pause = firstWait;
            met = true;
        }
        if (y <= origin.y - secondRange) {
            y = origin.y - secondRange + 1;
            verSpeed = std::fabs(verSpeed);
            pause = secondWait;
            met = true;
        }
    }
    if (!met) return;
    setPosition(x, y);
    if (pause == 0) return;
    waiting = true;
    if (picture) picture->stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(pause), engine::CallFunc::create([this] {
                                           waiting = false;
                                           playMoveAnim();
                                       })));
}

int BaseNpc::checkCollisionHero(float dx, float dy) {
    if (npcState != kStateActive) return kContactNone;
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    const engine::Vec2& hp = hero->getPosition();
    const engine::Size& hs = hero->getContentSize();
    const engine::Rect heroRect = hero->getBoundingRect();
    const engine::Rect feet(hp.x - hs.width / 2, hp.y - hs.height / 2, hs.width, kFootFraction * hs.height);
    const engine::Rect previous(hp.x - hs.width / 2 - dx, hp.y - hs.height / 2 - dy, hs.width, hs.height);
    const engine::Rect box = getBoundingRect();
    const engine::Size& s = getContentSize();
    const engine::Rect head(box.getMinX(), getPositionY() + kHeadBottom * s.height, s.width, kHeadFraction * s.height);

    if (!heroRect.intersectsRect(box)) return kContactNone;
    if (previous.intersectsRect(box)) return kContactHurt;
    if (!feet.intersectsRect(head)) return kContactHurt;
    beTread();
    return kContactTrodden;
}

void BaseNpc::beCrash() {
    if (life-- == 1) die(kDieCrashed);
}

void BaseNpc::beShoot() {
    if (life-- == 1) die(kDieShot);
}

void BaseNpc::beTread() {
    if (life-- == 1) die(kDieTrodden);
}

void BaseNpc::die(int kind) {
    if (npcState == kStateDying || npcState == kStateDead) return;
    QZSoundEngine::getInstance()->playEffect(kKillSound);
    InGameData::getInstance()->score += kKillScore;
    InGameData::getInstance()->dataChanged();
    stopAllActions();
    if (picture) picture->stopAllActions();
    npcState = kStateDying;
    runAction(engine::Sequence::create(getDieAction(kind), engine::CallFunc::create([this] { npcState = kStateDead; })));
}

engine::FiniteTimeAction* BaseNpc::getDieAction(int kind) {
    const float h = cellHeight();
    engine::MoveBy* drop = engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDropCells * h));
    if (kind == kDieTrodden) return drop;
    return engine::Spawn::create(
        engine::Sequence::create(engine::JumpBy::create(kHopTime, engine::Vec2(0, h / 4), h / 4, 1), drop),
        engine::RotateBy::create(kHopTime, kFlipDegrees));
}

float BaseNpc::getGridX() const { return gridbody::gridX(*this); }
float BaseNpc::getGridY() const { return gridbody::gridY(*this); }
float BaseNpc::getMinGridX() const { return gridbody::minGridX(*this); }
float BaseNpc::getMaxGridX() const { return gridbody::maxGridX(*this); }
float BaseNpc::getMinGridY() const { return gridbody::minGridY(*this); }
float BaseNpc::getMaxGridY() const { return gridbody::maxGridY(*this); }
float BaseNpc::getMinCrashGridX() const { return (getPositionX() - getContentSize().width / 4) / cellWidth(); }
float BaseNpc::getMaxCrashGridX() const { return (getPositionX() + getContentSize().width / 4) / cellWidth(); }

engine::Rect BaseNpc::getBoundingRect() const { return gridbody::boundingRect(*this); }
