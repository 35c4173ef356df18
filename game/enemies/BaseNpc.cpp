/*
 * Runs one enemy from set-up to death on the cell grid. setMapNodeData must come before launchNpc,
 * which finds the table row and sets the speed from the id and direction stored there. onSchedule
 * then moves the enemy, corrects the move against walls, floor and patrol borders, and turns it to
 * face its motion. Hits take lives until die sets npcState_ to dying, which ends both movement and
 * hero contact; when the death action is over, the state becomes dead.
 */
#include "game/enemies/BaseNpc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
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

std::string BaseNpc::frameOf(int index) const { return picName_ + "_" + std::to_string(index) + ".png"; }

void BaseNpc::showRestFrame() {
    if (picture_) entityart::showFrame(picture_.get(), frameOf(0));
}

void BaseNpc::faceMotion() { setScaleX(horSpeed_ > 0 ? -1.0f : 1.0f); }

void BaseNpc::setContentSize(const engine::Size& size) {
    Node::setContentSize(size);
    if (picture_) picture_->setPosition(size.width / 2, size.height / 2);
}

void BaseNpc::setMapNodeData(MapNodeData* node) {
    if (!node) return;
    nodeType_ = node->type;
    npcId_ = node->blockId;
    moving_ = node->isMoving;
    picName_ = QZTools::qzGetMainString(node->frameName.c_str());

    moveDir_ = gridbody::moveDirOfCode(node->direction, moveDir_);

    const float cw = cellWidth();
    firstRange_ = static_cast<float>(node->range1) * cw;
    secondRange_ = static_cast<float>(node->range2) * cw;
    // Only the side the enemy starts towards becomes unbounded. One that starts left with both
    // ranges 0 gets 10000 on the left and keeps 0 on the right, so on its way back it turns at its
    // origin.
    if ((moveDir_ == MOVE_LEFT || moveDir_ == MOVE_UP) && firstRange_ <= 0) firstRange_ = kUnboundedRange;
    if ((moveDir_ == MOVE_RIGHT || moveDir_ == MOVE_DOWN) && secondRange_ <= 0) secondRange_ = kUnboundedRange;

    if (picture_) picture_->removeFromParent();
    picture_ = entityart::pictureOf(frameOf(0));
    addChild(picture_.get());
    const engine::Size pic = picture_->getContentSize();
    // Needs picture_ set, since setContentSize also centres it. With cells 64 wide, a picture 80
    // wide gives a box of 62, which fits a gap of one cell.
    setContentSize(engine::Size(std::min(pic.width, cw - 2), kBoxHeightFactor * pic.height));

    setPosition(node->gridX * cw, node->gridY * cellHeight());
    origin_ = getPosition();
}

void BaseNpc::launchNpc() {
    ++baseLaunchCount_;
    const int row = npctable::findRow(npcId_);
    // Without a row the life, waits and speeds stay as they were: by default one life and no
    // motion.
    if (row < 0) {
        engine::log("%s", kMissingRowMessage);
    } else {
        tableRow_ = row;
        life_ = npctable::getLife(row);
        frameCount_ = npctable::getFrameCount(row);
        firstWait_ = npctable::getFirstWait(row);
        secondWait_ = npctable::getSecondWait(row);
        gridbody::setOffSpeed(moveDir_, npctable::getSpeed(row), horSpeed_, verSpeed_);
    }
    playMoveAnim();
}

void BaseNpc::playMoveAnim() {
    if (!picture_) return;
    picture_->stopAllActions();
    if (engine::Action* loop = entityart::animateForever(picName_, frameCount_, kMoveFrameTime)) picture_->runAction(loop);
}

// The borders are checked after the walls, and the facing comes last, so it follows whichever turn
// was made in this step.
void BaseNpc::onSchedule(float dt) {
    if (npcState_ != kStateActive) return;
    baseMove(dt);
    checkCollisionHor();
    checkCollisionVer();
    checkPatrolBorder();
    faceMotion();
}

void BaseNpc::baseMove(float dt) {
    if (waiting_) return;
    setPosition(getPosition() + engine::Vec2(horSpeed_ * dt, verSpeed_ * dt));
}

bool BaseNpc::checkCollisionHor() { return gridbody::bounceOffWalls(*this, horSpeed_); }

bool BaseNpc::checkCollisionVer() {
    const float ch = cellHeight();
    const engine::Size& s = getContentSize();
    const int col = static_cast<int>(getPositionX() / cellWidth());
    const int footRow = static_cast<int>((getPositionY() - s.height / 2) / ch);
    if (!isStaticBlock(col, footRow)) return false;
    // Sets the foot 1 above the block's top, so the next step finds it in the row above. With
    // cells 64 high and a box 58 high, a centre at 90 has its foot at 61, in row 0; the centre
    // moves to 94 and the foot to 65, in row 1.
    setPositionY(static_cast<float>(footRow + 1) * ch + 1 + s.height / 2);
    verSpeed_ = 0;
    return true;
}

void BaseNpc::checkPatrolBorder() {
    if (waiting_) return;
    float x = getPositionX();
    float y = getPositionY();
    bool met = false;
    float pause = 0;
    if (horSpeed_ != 0) {
        if (x <= origin_.x - firstRange_) {
            // The step of 1 back inside keeps the border from being met again at once. With an
            // origin of 320 and a first range of 128 the border is 192: an enemy at 190 is put at
            // 193 and its speed made positive, whatever its sign was.
            x = origin_.x - firstRange_ + 1;
            horSpeed_ = std::fabs(horSpeed_);
            pause = firstWait_;
            met = true;
        }
        if (x >= origin_.x + secondRange_) {
            x = origin_.x + secondRange_ - 1;
            horSpeed_ = -std::fabs(horSpeed_);
            pause = secondWait_;
            met = true;
        }
    } else if (verSpeed_ != 0) {
        if (y >= origin_.y + firstRange_) {
            y = origin_.y + firstRange_ - 1;
            verSpeed_ = -std::fabs(verSpeed_);
            pause = firstWait_;
            met = true;
        }
        if (y <= origin_.y - secondRange_) {
            y = origin_.y - secondRange_ + 1;
            verSpeed_ = std::fabs(verSpeed_);
            pause = secondWait_;
            met = true;
        }
    }
    if (!met) return;
    setPosition(x, y);
    // The speed is already reversed, so with no wait the enemy walks straight on, its animation
    // unbroken.
    if (pause == 0) return;
    waiting_ = true;
    if (picture_) picture_->stopAllActions();
    // Runs on the enemy, not the picture, so the stopAllActions in die cancels it; otherwise the
    // walk animation would restart during the fall.
    runAction(engine::Sequence::create(engine::DelayTime::create(pause), engine::CallFunc::create([this] {
                                           waiting_ = false;
                                           playMoveAnim();
                                       })));
}

int BaseNpc::checkCollisionHero(float dx, float dy) {
    if (npcState_ != kStateActive) return kContactNone;
    Hero* hero = currentHero();
    if (!hero) return kContactNone;
    const engine::Vec2& hp = hero->getPosition();
    const engine::Size& hs = hero->getContentSize();
    const engine::Rect heroRect = hero->getBoundingRect();
    const engine::Rect feet(hp.x - hs.width / 2, hp.y - hs.height / 2, hs.width, kFootFraction * hs.height);
    // The hero's box moved back by dx, dy. If that already overlaps the enemy, the contact is not
    // a fresh landing and hurts, even with the feet on the head.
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
    // Only the hit that takes life_ from 1 to 0 kills: with 2 lives the first hit leaves 1 and the
    // second calls die. Later hits go below 0 and match nothing.
    if (life_-- == 1) die(kDieCrashed);
}

void BaseNpc::beShoot() {
    if (life_-- == 1) die(kDieShot);
}

void BaseNpc::beTread() {
    if (life_-- == 1) die(kDieTrodden);
}

void BaseNpc::die(int kind) {
    if (npcState_ == kStateDying || npcState_ == kStateDead) return;
    QZSoundEngine::getInstance()->playEffect(kKillSound);
    InGameData::getInstance()->score += kKillScore;
    InGameData::getInstance()->dataChanged();
    // Must come before the death sequence is run on this same node, or it would stop that too.
    stopAllActions();
    if (picture_) picture_->stopAllActions();
    npcState_ = kStateDying;
    runAction(engine::Sequence::create(getDieAction(kind), engine::CallFunc::create([this] { npcState_ = kStateDead; })));
}

engine::FiniteTimeAction* BaseNpc::getDieAction(int kind) {
    const float h = cellHeight();
    engine::MoveBy* drop = engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDropCells * h));
    if (kind == kDieTrodden) return drop;
    // Hop and half turn start together and take 0.25 s, then the drop takes 1 s, so this death
    // lasts 1.25 s against 1 s when trodden. With cells 64 high the hop ends 16 up and the drop
    // 496 below the start.
    return engine::Spawn::create(
        engine::Sequence::create(engine::JumpBy::create(kHopTime, engine::Vec2(0, h / 4), h / 4, 1), drop),
        engine::RotateBy::create(kHopTime, kFlipDegrees));
}

// The two bounds span the middle half of the box: with a width of 60 at x = 160 and cells 64 wide,
// they are about 2.27 and 2.73.
float BaseNpc::getMinCrashGridX() const { return (getPositionX() - getContentSize().width / 4) / cellWidth(); }
float BaseNpc::getMaxCrashGridX() const { return (getPositionX() + getContentSize().width / 4) / cellWidth(); }

