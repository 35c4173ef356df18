// Hero movement: per-frame steps, jumps, landings, roll-backs, grid extents.
#include "game/hero/Hero.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Armature.h"
#include "game/hero/HeroHost.h"
#include "game/level/GameMapHandler.h"

namespace {

constexpr float kMaxSpeedLand = 350;
constexpr float kMaxSpeedWater = 250;
constexpr float kStartSpeed = 50;       // a reversal starts here, no skid
constexpr float kWalkAccel = 400;
constexpr float kBrake = 800;
constexpr float kMinStep = 1.5f;
constexpr float kGravityLand = -2500;
constexpr float kGravityWater = -1250;
constexpr float kStepLimitLand = 0.8f;  // of a cell width per frame
constexpr float kStepLimitWater = 0.4f;
constexpr float kJumpSpeed = 1200;
constexpr float kLastJumpShare = 0.8f;
constexpr float kTouchdownSpeed = -200;
constexpr int kJumpsLand = 2;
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

void Hero::setPosition(const engine::Vec2& position) {
    tmpPosX = position.x;
    tmpPosY = position.y;
    Node::setPosition(position);
}

std::string Hero::formName(const char* movement) const {
    return isSmall() ? std::string(movement) + "_small" : std::string(movement);
}

std::string Hero::currentMovement() const {
    return armature ? armature->getAnimation()->getCurrentMovementID() : std::string();
}

void Hero::playMovement(const std::string& movement) {
    if (armature) armature->getAnimation()->play(movement);
}

void Hero::horizontalMove(float dt) {
    if (!live) return;
    const float x = getPositionX();
    float step = 0;
    float accel = 0;
    switch (horDirection) {
        case MOVE_RIGHT:
            if (horSpeed < kStartSpeed) horSpeed = kStartSpeed;
            accel = kWalkAccel;
            break;
        case MOVE_LEFT:
            if (horSpeed > -kStartSpeed) horSpeed = -kStartSpeed;
            accel = -kWalkAccel;
            break;
        default:
            break;
    }
    if (horDirection == MOVE_RIGHT || horDirection == MOVE_LEFT) {
        const float old = horSpeed;
        const float now = engine::clampf(old + accel * dt, -maxHorSpeed, maxHorSpeed);
        step = (old + now) / 2 * dt;
        horSpeed = now;
    } else if (horDirection == MOVE_NONE && horSpeed != 0) {
        const float old = horSpeed;
        float now = old > 0 ? old - kBrake * dt : old + kBrake * dt;
        if ((old > 0 && now < 0) || (old < 0 && now > 0)) now = 0;
        step = (old + now) / 2 * dt;
        horSpeed = now;
    }

    // The hero's centre stays inside the window.
    const float m = host ? host->getMapPosition().x : 0.0f;
    const float windowWidth = engine::Director::getInstance()->getWinSize().width;
    if (m + x + step < 0)
        step = -x - m;
    else if (m + x + step > windowWidth)
        step = windowWidth - m - x;

    if (step != 0 && std::fabs(step) < kMinStep) step = step > 0 ? kMinStep : -kMinStep;
    tmpPosX = x + step;

    if (!jumping && !fireLock) {
        const std::string current = currentMovement();
        if (horSpeed != 0) {
            const std::string walk = formName("walk");
            if (current != walk) playMovement(walk);
        } else if (current != formName("normal") && current != formName("wait")) {
            playMovement(formName("normal"));
        }
    }
}

void Hero::verticalMove(float dt) {
    if (!live || verDirection == MOVE_NONE) return;
    const float gravity = underWater ? kGravityWater : kGravityLand;
    const float old = verSpeed;
    const float now = old + gravity * dt;
    if (old >= 0 && now <= 0 && jumping) verDirection = MOVE_DOWN;

    const float limit = (underWater ? kStepLimitWater : kStepLimitLand) * cellWidth();
    const float step = engine::clampf((now + old) / 2 * dt, -limit, limit);
    verSpeed = now;
    tmpPosY = getPositionY() + step;

    const GameMapHandler* map = GameMapHandler::getInstance();
    const float mapHeight = map->getMaxGridCountY() * map->getGridHeight();
    if (tmpPosY <= 0) {
        // Out of the bottom of the world: a life, whatever the blood.
        tmpPosY = contentSize_.height / 2;
        subLife();
    } else if (mapHeight > 0 && tmpPosY > mapHeight) {
        tmpPosY = mapHeight;
    }

    if (verDirection == MOVE_DOWN && !underWater && verSpeed < 0 && currentMovement() == formName("jump"))
        playMovement(formName("fall"));
}

void Hero::jump() {
    if (!live || jumpsLeft == 0) return;
    playEffect("sounds/effect_jump.wav");
    jumping = true;
    verDirection = MOVE_UP;
    jumpsLeft -= 1;
    float speed = kJumpSpeed * jumpFactor;
    if (jumpsLeft == 0) speed *= kLastJumpShare;
    if (underWater) {
        speed *= 0.5f;
        playMovement(formName("swim"));
    } else {
        playMovement(formName("jump"));
        if (host) host->addJumpEffect();
    }
    verSpeed = speed;
}

void Hero::customJump(float speed) {
    if (!live) return;
    jumping = true;
    verDirection = MOVE_UP;
    verSpeed = speed;
    if (underWater) {
        playMovement(formName("swim"));
    } else {
        playMovement(formName("jump"));
        if (host) host->addJumpEffect();
    }
}

void Hero::freeFalling() {
    if (!live) return;
    jumping = true;
    if (underWater) {
        verDirection = MOVE_DOWN;
    } else if (jumpsLeft == kJumpsLand) {
        // Off a ledge: only the second jump is left.
        verDirection = MOVE_DOWN;
        jumpsLeft = 1;
    }
}

void Hero::dealVerCollision(CollisionDir dir) {
    if (!live) return;
    if (dir == COLLISION_BOTTOM) {
        if (verSpeed < kTouchdownSpeed && host) host->addTouchdownEffect();
        verSpeed = 0;
        jumping = false;
        verDirection = MOVE_NONE;
        jumpsLeft = underWater ? kJumpsWater : kJumpsLand;
    } else if (dir == COLLISION_TOP) {
        // Still MOVE_UP: the next vertical step turns the hero down.
        verSpeed = 0;
    }
}

void Hero::rollbackMoveX(CollisionDir dir) {
    const float w = contentSize_.width;
    const float x = getPositionX();
    const float cw = cellWidth();
    if (dir == COLLISION_LEFT)
        tmpPosX = static_cast<int>((x - w / 2) / cw) * cw + w / 2 + 1;
    else if (dir == COLLISION_RIGHT)
        tmpPosX = (static_cast<int>((x + w / 2) / cw) + 1) * cw - w / 2 - 1;
    horSpeed = 0;
}

void Hero::rollbackMoveY(CollisionDir dir) {
    const float h = contentSize_.height;
    const float y = getPositionY();
    const float ch = cellHeight();
    if (dir == COLLISION_BOTTOM)
        tmpPosY = static_cast<int>((y - h / 2) / ch) * ch + h / 2 + 1;
    else if (dir == COLLISION_TOP)
        tmpPosY = (static_cast<int>((y + h / 2) / ch) + 1) * ch - h / 2 - 1;
    verSpeed = 0;
}

void Hero::rollbackMoveX(CollisionDir dir, const engine::Vec2& c, const engine::Size& s) {
    const float w = contentSize_.width;
    if (dir == COLLISION_LEFT)
        tmpPosX = c.x + s.width / 2 + w / 2 + 1;
    else if (dir == COLLISION_RIGHT)
        tmpPosX = c.x - s.width / 2 - w / 2 - 1;
}

void Hero::rollbackMoveY(CollisionDir dir, const engine::Vec2& c, const engine::Size& s) {
    const float h = contentSize_.height;
    if (dir == COLLISION_BOTTOM)
        tmpPosY = c.y + s.height / 2 + h / 2 + 1;
    else if (dir == COLLISION_TOP)
        tmpPosY = c.y - s.height / 2 - h / 2 - 1;
}

void Hero::setHorDirection(MoveDir dir) {
    auto scheduleHold = [this] { schedule([this](float t) { dealHoldSchedule(t); }, kHoldInterval, kHoldKey); };
    if (!live) {
        if (dir == MOVE_NONE) {
            horDirection = dir;
            scheduleHold();
        }
        return;
    }
    if (dir != MOVE_NONE && fireLock) return;
    horDirection = dir;
    const int facing = getFacingSign(heroIndex);
    if (dir == MOVE_RIGHT || dir == MOVE_LEFT) {
        unschedule(kHoldKey);
        facingLeft = dir == MOVE_LEFT;
        if (armature) armature->setScaleX(static_cast<float>(facingLeft ? -facing : facing));
    } else {
        scheduleHold();
    }
}

MoveDir Hero::getHorDirection() const {
    if (horSpeed > 0) return MOVE_RIGHT;
    if (horSpeed < 0) return MOVE_LEFT;
    return MOVE_NONE;
}

int Hero::getArmatureScaleX() const {
    if (!armature) return facingLeft ? -1 : 1;
    return static_cast<int>(armature->getScaleX() * static_cast<float>(getFacingSign(heroIndex)));
}

void Hero::dealHoldSchedule(float) {
    if (engine::Random::rand() % 2 == 0 && currentMovement() == "normal") playMovement("wait");
}

void Hero::setUnderWater(bool flag) {
    underWater = flag;
    horSpeed = 0;
    verSpeed = 0;
    jumpsLeft = flag ? kJumpsWater : kJumpsLand;
    maxHorSpeed = flag ? kMaxSpeedWater : kMaxSpeedLand;
}

int Hero::getGridX() const { return static_cast<int>(tmpPosX / cellWidth()); }
int Hero::getGridY() const { return static_cast<int>(tmpPosY / cellHeight()); }
int Hero::getMinGridX() const { return static_cast<int>((tmpPosX - contentSize_.width / 2) / cellWidth()); }
int Hero::getMaxGridX() const { return static_cast<int>((tmpPosX + contentSize_.width / 2) / cellWidth()); }
int Hero::getMinGridY() const { return static_cast<int>((tmpPosY - contentSize_.height / 2) / cellHeight()); }
int Hero::getMaxGridY() const { return static_cast<int>((tmpPosY + contentSize_.height / 2) / cellHeight()); }

engine::Rect Hero::getBoundingRect() const {
    return {tmpPosX - contentSize_.width / 2, tmpPosY - contentSize_.height / 2, contentSize_.width,
            contentSize_.height};
}

engine::Rect Hero::getPicBoundingRect() const {
    const engine::Size size = armature ? armature->getContentSize() : engine::Size::ZERO;
    return {tmpPosX - size.width / 2, tmpPosY - size.height / 2, size.width, size.height};
}

engine::Rect Hero::getPropBoundingRect() const {
    if (!isAbsorbProp()) return getPicBoundingRect();
    const float w = kPropSquareCells * cellWidth();
    const float h = kPropSquareCells * cellHeight();
    return {tmpPosX - w / 2, tmpPosY - h / 2, w, h};
}
