/*
 * Turns a touch point into left, right or none, moves the knob and passes the direction on to the
 * hero. Without a hero the stick still keeps its own direction.
 */
#include "game/ui/game/JoyStick.h"

#include "engine/scene/Sprite.h"
#include "game/hero/Hero.h"
#include "game/ui/front/FrontUi.h"

JoyStick* JoyStick::create() { return engine::makeAutoreleased<JoyStick>(); }

bool JoyStick::init() {
    if (!engine::Node::init()) return false;
    engine::Sprite* bg = frontui::createFrameSprite("joystickbg.png");
    bgSize_ = bg->getContentSize();
    addChild(bg);
    knob_ = frontui::createFrameSprite("joystick.png");
    addChild(knob_);
    // Lets the one opacity set on the stick fade its two pictures as well.
    setCascadeOpacityEnabled(true);
    setOpacity(kRestOpacity);
    return true;
}

void JoyStick::updateDirection(const engine::Vec2& point) { setDirection(directionAt(point)); }

MoveDir JoyStick::directionAt(const engine::Vec2& point) const {
    // The stick's children sit at its origin, so node space is centred on it.
    const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(point) : point;
    // Only x counts, and the limits are strict: 5 is still none, 5.1 is right.
    const float x = convertToNodeSpace(world).x;
    if (x > kDeadZone) return MOVE_RIGHT;
    if (x < -kDeadZone) return MOVE_LEFT;
    return MOVE_NONE;
}

void JoyStick::setDirection(MoveDir dir) {
    if (dir == MOVE_RIGHT)
        knob_->setPosition(kKnobTravel * bgSize_.width, 0);
    else if (dir == MOVE_LEFT)
        knob_->setPosition(-kKnobTravel * bgSize_.width, 0);
    else
        dir = MOVE_NONE;
    // Any value other than left or right has become `MOVE_NONE` by now.
    direction_ = dir;
    if (hero_) hero_->setHorDirection(direction_);
}

void JoyStick::setOrigin() {
    knob_->setPosition(0, 0);
    direction_ = MOVE_NONE;
    if (hero_) hero_->setHorDirection(MOVE_NONE);
    setOpacity(kRestOpacity);
}

// The reference is held until replaced. The current direction is not passed on here.
void JoyStick::setHero(Hero* hero) { hero_ = hero; }
