/*
 * Turns touches and focus keys into a stepped volume and draws the result. Each input ends in
 * setValue, which rounds, redraws and reports only a real change, so the picture, the stored
 * number and the callback stay in step. The touch listener is registered only between onEnter and
 * onExit, because its handlers hold a bare pointer to the slider.
 */
#include "game/ui/front/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawNode.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"
#include "game/ui/front/FocusGroup.h"

namespace {

constexpr float kHeight = 44;     // the touch area: a finger needs more than the track
constexpr float kTrack = 12;      // thickness of the track
constexpr float kKnobRadius = 17;
constexpr engine::Color4F kEmpty(0.55f, 0.40f, 0.27f, 0.45f);
constexpr engine::Color4F kFull(0.80f, 0.20f, 0.10f, 1.0f);
constexpr engine::Color4F kKnob(1.0f, 0.86f, 0.35f, 1.0f);
constexpr engine::Color4F kKnobEdge(0.41f, 0.25f, 0.12f, 1.0f);

}  // namespace

VolumeSlider* VolumeSlider::create(float width, int value, Changed changed) {
    return engine::makeAutoreleased<VolumeSlider>(width, value, std::move(changed));
}

bool VolumeSlider::init(float width, int value, Changed changed) {
    if (!engine::Node::init()) return false;
    // At least 35 wide, so the knob's path (the width less two radii) is never under 1 and
    // setFromX cannot divide by zero.
    width_ = std::max(2 * kKnobRadius + 1, width);
    setAnchorPoint(engine::Vec2(0, 0.5f));
    setContentSize(engine::Size(width_, kHeight));
    // Clamped but not rounded, and the callback stays silent: a start value of 37 is shown as 37
    // until the first change.
    value_ = std::clamp(value, 0, 100);
    changed_ = std::move(changed);
    drawing_ = engine::DrawNode::create();
    addChild(drawing_);
    redraw();
    return true;
}

void VolumeSlider::onEnter() {
    engine::Node::onEnter();
    if (listener_) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void VolumeSlider::onExit() {
    if (listener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    engine::Node::onExit();
}

void VolumeSlider::setValue(int value) {
    // Rounds to the nearest step: 37 becomes 3.7, then 4, then 40, while 45 goes up to 50.
    value = std::clamp(static_cast<int>(std::lround(static_cast<float>(value) / kStep)) * kStep, 0, 100);
    // A drag that stays within one step ends here, so the callback is not repeated for each small
    // move.
    if (value == value_) return;
    value_ = value;
    redraw();
    if (changed_) changed_(value_);
}

void VolumeSlider::addTo(FocusGroup* focus) {
    if (!focus) return;
    FocusGroup::Custom entry;
    entry.target = [this] { return static_cast<engine::Node*>(this); };
    // Left and right count as handled even at 0 and 100, where setValue changes nothing; other
    // moves return false.
    entry.move = [this](FocusGroup::Move move) {
        if (move == FocusGroup::Move::LEFT) setValue(value_ - kStep);
        else if (move == FocusGroup::Move::RIGHT) setValue(value_ + kStep);
        else return false;
        return true;
    };
    entry.press = [] {};
    focus->addCustom(std::move(entry));
}

bool VolumeSlider::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 at = convertTouchToNodeSpace(touch);
    // A little room round the ends, so 0 and 100 are easy to reach.
    if (at.x < -kKnobRadius || at.x > width_ + kKnobRadius || at.y < 0 || at.y > kHeight) return false;
    setFromX(at.x);
    return true;
}

// There is no bounds test here: once begun, a drag may leave the slider, and setFromX clamps it to
// the ends.
void VolumeSlider::onTouchMoved(engine::Touch* touch) { setFromX(convertTouchToNodeSpace(touch).x); }

void VolumeSlider::setFromX(float x) {
    // The knob's centre travels from 17 to the width less 17. At a width of 200 that is 166
    // points, so x = 100 gives t = 0.5 and the value 50.
    const float usable = width_ - 2 * kKnobRadius;
    const float t = std::clamp((x - kKnobRadius) / usable, 0.0f, 1.0f);
    setValue(static_cast<int>(std::lround(t * 100)));
}

void VolumeSlider::redraw() {
    drawing_->clear();
    const float y = kHeight / 2, left = kKnobRadius, right = width_ - kKnobRadius;
    const float knobX = left + (right - left) * static_cast<float>(value_) / 100.0f;
    drawing_->drawSegment(engine::Vec2(left, y), engine::Vec2(right, y), kTrack / 2, kEmpty);
    if (value_ > 0) drawing_->drawSegment(engine::Vec2(left, y), engine::Vec2(knobX, y), kTrack / 2, kFull);
    // A full circle with one 3 points smaller on top leaves a rim round the knob.
    drawing_->drawSolidCircle(engine::Vec2(knobX, y), kKnobRadius, 24, kKnobEdge);
    drawing_->drawSolidCircle(engine::Vec2(knobX, y), kKnobRadius - 3, 24, kKnob);
}
