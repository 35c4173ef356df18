// Hero movement: per-frame steps, jumps, landings, roll-backs, grid extents.
#include "game/hero/Hero.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Armature.h"
#include "engine/scene/loop/Director.h"
#include "game/hero/HeroHost.h"
#include "game/level/GameMapHandler.h"

namespace {

// Speeds are in units per second and accelerations in units per second squared, as the steps
// multiply them by dt.
constexpr float kMaxSpeedLand = 350;
constexpr float kMaxSpeedWater = 250;
constexpr float kStartSpeed = 50;       // a reversal starts here, no skid
constexpr float kWalkAccel = 400;
constexpr float kBrake = 800;
constexpr float kMinStep = 1.5f;
constexpr float kGravityLand = -2500;
constexpr float kGravityWater = -1250;
// Less than one cell width, so that a long frame cannot carry the hero past a whole cell's width
// in one vertical step.
constexpr float kStepLimitLand = 0.8f;  // of a cell width per frame
constexpr float kStepLimitWater = 0.4f;
constexpr float kJumpSpeed = 1200;
constexpr float kLastJumpShare = 0.8f;
constexpr float kTouchdownSpeed = -200;
constexpr int kJumpsLand = 2;
// Jumps under water are counted down too; the number is just large enough not to matter in normal
// play.
constexpr int kJumpsWater = 65536;
constexpr float kHoldInterval = 3.5f;
constexpr float kPropSquareCells = 8;
const char* const kHoldKey = "dealHoldSchedule";

float cellWidth() { return GameMapHandler::getInstance()->getGridWidth(); }
float cellHeight() { return GameMapHandler::getInstance()->getGridHeight(); }

}  // namespace

Hero::JumpRules Hero::getJumpRules(bool underWater) {
    return underWater ? JumpRules{kJumpSpeed, kLastJumpShare, kGravityWater, kMaxSpeedWater, kJumpsWater}
                      : JumpRules{kJumpSpeed, kLastJumpShare, kGravityLand, kMaxSpeedLand, kJumpsLand};
}

Hero* Hero::create() { return engine::makeAutoreleased<Hero>(); }

// The tentative position follows each commit; otherwise the grid extents and boxes would still
// describe the old place.
void Hero::setPosition(const engine::Vec2& position) {
    tmpPosX_ = position.x;
    tmpPosY_ = position.y;
    Node::setPosition(position);
}

std::string Hero::formName(const char* movement) const {
    return isSmall() ? std::string(movement) + "_small" : std::string(movement);
}

std::string Hero::currentMovement() const {
    return armature_ ? armature_->getAnimation()->getCurrentMovementID() : std::string();
}

void Hero::playMovement(const std::string& movement) {
    if (armature_) armature_->getAnimation()->play(movement);
}

// Only sets the tentative x; the committed position changes in setPosition, after collisions are
// resolved.
void Hero::horizontalMove(float dt) {
    if (!live_) return;
    const float x = getPositionX();
    float step = 0;
    float accel = 0;
    switch (horDirection_) {
        case MOVE_RIGHT:
            // Also applies from rest or a slow walk, so a press takes effect at once.
            if (horSpeed_ < kStartSpeed) horSpeed_ = kStartSpeed;
            accel = kWalkAccel;
            break;
        case MOVE_LEFT:
            if (horSpeed_ > -kStartSpeed) horSpeed_ = -kStartSpeed;
            accel = -kWalkAccel;
            break;
        default:
            break;
    }
    if (horDirection_ == MOVE_RIGHT || horDirection_ == MOVE_LEFT) {
        const float old = horSpeed_;
        const float now = engine::clampf(old + accel * dt, -maxHorSpeed_, maxHorSpeed_);
        // Uses the mean of the old and new speed. From 50 with dt 0.1 the speed becomes 90 and the
        // step is 7.
        step = (old + now) / 2 * dt;
        horSpeed_ = now;
    } else if (horDirection_ == MOVE_NONE && horSpeed_ != 0) {
        const float old = horSpeed_;
        float now = old > 0 ? old - kBrake * dt : old + kBrake * dt;
        // Braking past zero would send the hero backwards, so it ends at 0: from 40 with dt 0.1
        // the raw result is -40, and the step is 2.
        if ((old > 0 && now < 0) || (old < 0 && now > 0)) now = 0;
        step = (old + now) / 2 * dt;
        horSpeed_ = now;
    }

    // The hero's centre stays inside the window.
    const float m = host_ ? host_->getMapPosition().x : 0.0f;
    // Adding the map's x turns the hero's x into a window position. With the map at -500 and the
    // hero at 400 he would be at -100, so the step becomes 100. This also runs with no input, so a
    // scrolled map can push a standing hero along.
    const float windowWidth = GameMapHandler::getInstance()->getViewSize().width;
    if (m + x + step < 0)
        step = -x - m;
    else if (m + x + step > windowWidth)
        step = windowWidth - m - x;

    // Keeps slow motion visible: starting from rest at 60 frames per second gives a step of about
    // 0.9, which is raised to 1.5.
    if (step != 0 && std::fabs(step) < kMinStep) step = step > 0 ? kMinStep : -kMinStep;
    tmpPosX_ = x + step;

    // Jump and fire animations are left to finish. The name checks below keep a running animation
    // from being restarted on each frame, and let "wait" play on.
    if (!jumping_ && !fireLock_) {
        const std::string current = currentMovement();
        if (horSpeed_ != 0) {
            const std::string walk = formName("walk");
            if (current != walk) playMovement(walk);
        } else if (current != formName("normal") && current != formName("wait")) {
            playMovement(formName("normal"));
        }
    }
}

void Hero::verticalMove(float dt) {
    // MOVE_NONE means standing on something; jump, customJump or freeFalling must set a direction
    // before gravity acts again.
    if (!live_ || verDirection_ == MOVE_NONE) return;
    const float gravity = underWater_ ? kGravityWater : kGravityLand;
    const float old = verSpeed_;
    const float now = old + gravity * dt;
    // The top of the jump is where the speed changes sign. It also catches a bump against a
    // ceiling, which leaves the speed at exactly 0.
    if (old >= 0 && now <= 0 && jumping_) verDirection_ = MOVE_DOWN;

    const float limit = (underWater_ ? kStepLimitWater : kStepLimitLand) * cellWidth();
    // Only the step is limited; verSpeed_ goes on growing, so a long fall keeps its full speed for
    // the touchdown check.
    const float step = engine::clampf((now + old) / 2 * dt, -limit, limit);
    verSpeed_ = now;
    tmpPosY_ = getPositionY() + step;

    const GameMapHandler* map = GameMapHandler::getInstance();
    const float mapHeight = map->getMaxGridCountY() * map->getGridHeight();
    if (tmpPosY_ <= 0) {
        // Out of the bottom of the world: a life, whatever the blood.
        tmpPosY_ = contentSize_.height / 2;
        subLife();
    } else if (mapHeight > 0 && tmpPosY_ > mapHeight) {
        tmpPosY_ = mapHeight;
    }

    // Needs "jump" to be playing, so "fall" is started once and not on each frame of the way down.
    if (verDirection_ == MOVE_DOWN && !underWater_ && verSpeed_ < 0 && currentMovement() == formName("jump"))
        playMovement(formName("fall"));
}

void Hero::jump() {
    if (!live_ || jumpsLeft_ == 0) return;
    playEffect("sounds/effect_jump.wav");
    jumping_ = true;
    verDirection_ = MOVE_UP;
    jumpsLeft_ -= 1;
    float speed = kJumpSpeed * jumpFactor_;
    // Tested after the count went down, so it hits the last jump. On land with a jump factor of 1
    // the first jump starts at 1200 and the second at 960.
    if (jumpsLeft_ == 0) speed *= kLastJumpShare;
    if (underWater_) {
        speed *= 0.5f;
        playMovement(formName("swim"));
    } else {
        playMovement(formName("jump"));
        if (host_) host_->addJumpEffect();
    }
    verSpeed_ = speed;
}

// A push of a given speed: it uses up no jump and applies neither the jump factor nor the
// reduction for water.
void Hero::customJump(float speed) {
    if (!live_) return;
    jumping_ = true;
    verDirection_ = MOVE_UP;
    verSpeed_ = speed;
    if (underWater_) {
        playMovement(formName("swim"));
    } else {
        playMovement(formName("jump"));
        if (host_) host_->addJumpEffect();
    }
}

void Hero::freeFalling() {
    if (!live_) return;
    jumping_ = true;
    if (underWater_) {
        // Under water the jump count stays as it is.
        verDirection_ = MOVE_DOWN;
    } else if (jumpsLeft_ == kJumpsLand) {
        // Off a ledge: only the second jump is left.
        verDirection_ = MOVE_DOWN;
        jumpsLeft_ = 1;
    }
}

void Hero::dealVerCollision(CollisionDir dir) {
    if (!live_) return;
    if (dir == COLLISION_BOTTOM) {
        // Needs the falling speed, so this must run before anything clears it; the grid form of
        // rollbackMoveY does.
        if (verSpeed_ < kTouchdownSpeed && host_) host_->addTouchdownEffect();
        verSpeed_ = 0;
        jumping_ = false;
        verDirection_ = MOVE_NONE;
        jumpsLeft_ = underWater_ ? kJumpsWater : kJumpsLand;
    } else if (dir == COLLISION_TOP) {
        // Still MOVE_UP: the next vertical step turns the hero down.
        verSpeed_ = 0;
    }
}

// Starts from the committed position, not the tentative one. With cells 40 wide, a hero 30 wide at
// x 100 has his left edge at 85, in the cell starting at 80; a left hit puts him at 96, with that
// edge at 81.
void Hero::rollbackMoveX(CollisionDir dir) {
    const float w = contentSize_.width;
    const float x = getPositionX();
    const float cw = cellWidth();
    if (dir == COLLISION_LEFT)
        tmpPosX_ = static_cast<int>((x - w / 2) / cw) * cw + w / 2 + 1;
    else if (dir == COLLISION_RIGHT)
        tmpPosX_ = (static_cast<int>((x + w / 2) / cw) + 1) * cw - w / 2 - 1;
    horSpeed_ = 0;
}

void Hero::rollbackMoveY(CollisionDir dir) {
    const float h = contentSize_.height;
    const float y = getPositionY();
    const float ch = cellHeight();
    if (dir == COLLISION_BOTTOM)
        tmpPosY_ = static_cast<int>((y - h / 2) / ch) * ch + h / 2 + 1;
    else if (dir == COLLISION_TOP)
        tmpPosY_ = (static_cast<int>((y + h / 2) / ch) + 1) * ch - h / 2 - 1;
    verSpeed_ = 0;
}

// COLLISION_LEFT means the entity is on the hero's left, so he goes to its right side: centre 200,
// width 40 and a hero 30 wide give 236. Unlike the grid form, this keeps the speed.
void Hero::rollbackMoveX(CollisionDir dir, const engine::Vec2& c, const engine::Size& s) {
    const float w = contentSize_.width;
    if (dir == COLLISION_LEFT)
        tmpPosX_ = c.x + s.width / 2 + w / 2 + 1;
    else if (dir == COLLISION_RIGHT)
        tmpPosX_ = c.x - s.width / 2 - w / 2 - 1;
}

// Leaves verSpeed_ alone, so a landing on an entity also needs dealVerCollision to stop the fall
// and refill the jumps.
void Hero::rollbackMoveY(CollisionDir dir, const engine::Vec2& c, const engine::Size& s) {
    const float h = contentSize_.height;
    if (dir == COLLISION_BOTTOM)
        tmpPosY_ = c.y + s.height / 2 + h / 2 + 1;
    else if (dir == COLLISION_TOP)
        tmpPosY_ = c.y - s.height / 2 - h / 2 - 1;
}

void Hero::setHorDirection(MoveDir dir) {
    auto scheduleHold = [this] { schedule([this](float t) { dealHoldSchedule(t); }, kHoldInterval, kHoldKey); };
    if (!live_) {
        // A dead hero still takes the release of a direction, so he does not come back walking on
        // input that has ended.
        if (dir == MOVE_NONE) {
            horDirection_ = dir;
            scheduleHold();
        }
        return;
    }
    // While the fire lock holds, new directions are dropped but a release gets through, and the
    // hero can brake.
    if (dir != MOVE_NONE && fireLock_) return;
    horDirection_ = dir;
    const int facing = getFacingSign(heroIndex_);
    if (dir == MOVE_RIGHT || dir == MOVE_LEFT) {
        unschedule(kHoldKey);
        facingLeft_ = dir == MOVE_LEFT;
        // The skin's sign is its scale when facing right, so a skin with -1 is set to 1 to face
        // left.
        if (armature_) armature_->setScaleX(static_cast<float>(facingLeft_ ? -facing : facing));
    } else {
        scheduleHold();
    }
}

MoveDir Hero::getHorDirection() const {
    // While braking after a release this still gives the old direction, until the speed reaches 0.
    if (horSpeed_ > 0) return MOVE_RIGHT;
    if (horSpeed_ < 0) return MOVE_LEFT;
    return MOVE_NONE;
}

int Hero::getArmatureScaleX() const {
    if (!armature_) return facingLeft_ ? -1 : 1;
    // Multiplying by the skin's sign again cancels it: a skin with sign -1 facing right has scale
    // -1, and the result is 1.
    return static_cast<int>(armature_->getScaleX() * static_cast<float>(getFacingSign(heroIndex_)));
}

void Hero::dealHoldSchedule(float) {
    // Plays "wait" on about half of the calls, and only from the normal form's idle;
    // "normal_small" does not match.
    if (engine::Random::rand() % 2 == 0 && currentMovement() == "normal") playMovement("wait");
}

// Each call stops the hero and refills his jumps, even if the flag is unchanged, so call it on a
// change and not on every frame.
void Hero::setUnderWater(bool flag) {
    underWater_ = flag;
    horSpeed_ = 0;
    verSpeed_ = 0;
    jumpsLeft_ = flag ? kJumpsWater : kJumpsLand;
    maxHorSpeed_ = flag ? kMaxSpeedWater : kMaxSpeedLand;
}

// These use the tentative position, so collision checks see the cells the hero is about to enter.
// The cast cuts towards zero: 100 in cells of 40 gives 2, and -10 gives 0.
int Hero::getGridX() const { return static_cast<int>(tmpPosX_ / cellWidth()); }
int Hero::getGridY() const { return static_cast<int>(tmpPosY_ / cellHeight()); }
int Hero::getMinGridX() const { return static_cast<int>((tmpPosX_ - contentSize_.width / 2) / cellWidth()); }
int Hero::getMaxGridX() const { return static_cast<int>((tmpPosX_ + contentSize_.width / 2) / cellWidth()); }
int Hero::getMinGridY() const { return static_cast<int>((tmpPosY_ - contentSize_.height / 2) / cellHeight()); }
int Hero::getMaxGridY() const { return static_cast<int>((tmpPosY_ + contentSize_.height / 2) / cellHeight()); }

// Positions are centres, while the rectangle starts at its lowest x and y, hence the half sizes.
engine::Rect Hero::getBoundingRect() const {
    return {tmpPosX_ - contentSize_.width / 2, tmpPosY_ - contentSize_.height / 2, contentSize_.width,
            contentSize_.height};
}

engine::Rect Hero::getPicBoundingRect() const {
    // Without an armature the box has no size and lies at the tentative position.
    const engine::Size size = armature_ ? armature_->getContentSize() : engine::Size::ZERO;
    return {tmpPosX_ - size.width / 2, tmpPosY_ - size.height / 2, size.width, size.height};
}

engine::Rect Hero::getPropBoundingRect() const {
    if (!isAbsorbProp()) return getPicBoundingRect();
    // The square is centred on the hero, so it reaches four cells to each side: 160 units with
    // cells of 40.
    const float w = kPropSquareCells * cellWidth();
    const float h = kPropSquareCells * cellHeight();
    return {tmpPosX_ - w / 2, tmpPosY_ - h / 2, w, h};
}
