/*
 * Slides a dialog panel in from above the window and out again, and removes the layer once it has
 * left. init() parks the layer off screen; a derived dialog then sets its size with setBgSize()
 * and calls showBg(), which needs the final height to find the resting place. hideBg() is the way
 * out and works once.
 */
#include "game/ui/front/BaseBgLayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/ui/front/FocusGroup.h"

namespace {
// Lets hideBg() find and stop the opening slide.
constexpr int kShowActionTag = 0x5b0;
}

bool BaseBgLayer::init() {
    if (!engine::Layer::init()) return false;
    panel_ = engine::Scale9Sprite::create("imgs/outside_bg.png");
    if (!panel_) {
        engine::log("BaseBgLayer: imgs/outside_bg.png is missing");
        // An empty node stands in, so the methods below can use panel_ without a null check.
        panel_ = engine::Node::create();
    }
    panel_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    panel_->setPosition(0, 0);
    addChild(panel_);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // In a window 768 high the bottom edge starts at 1152, which is 384 above the top.
    setPosition(win.width / 2, win.height * 1.5f);
    setTouchEnabled(true);
    setTag(kKeyBackTag);
    focus_ = FocusGroup::attachTo(this);
    return true;
}

void BaseBgLayer::setBgSize(const engine::Size& size) {
    panel_->setContentSize(size);
    getLayerRect();
}

// The panel comes to rest with its middle at 60% of the window height. With a window of 768 and a
// panel of 400, the bottom edge stops at 260.8.
void BaseBgLayer::showBg() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float panelHeight = panel_->getContentSize().height;
    auto* show = engine::Sequence::create(
        engine::DelayTime::create(kShowDelay),
        engine::MoveTo::create(kSlideTime, engine::Vec2(win.width / 2, win.height * 0.6f - panelHeight / 2)));
    show->setTag(kShowActionTag);
    runAction(show);
}

void BaseBgLayer::hideBg() {
    // A second close (Back pressed twice, OK tapped during the slide) changes nothing.
    if (hiding_) return;
    hiding_ = true;
    if (focus_) focus_->setEnabled(false);
    // A dialog closed while still opening would otherwise have two moves pulling at its position.
    stopActionByTag(kShowActionTag);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    runAction(engine::Sequence::create(engine::MoveTo::create(kSlideTime, engine::Vec2(win.width / 2, win.height * 1.5f)),
                                       engine::CallFunc::create([this] { removeSelf(); })));
}

void BaseBgLayer::removeSelf() { removeFromParentAndCleanup(true); }

// Computed afresh on each call so it follows the panel's current size. A 600 by 400 panel spans
// -300 to 300 across and 0 to 400 up.
engine::Rect BaseBgLayer::getLayerRect() {
    const engine::Size& size = panel_->getContentSize();
    panelRect_ = engine::Rect(-size.width / 2, 0, size.width, size.height);
    return panelRect_;
}

void BaseBgLayer::setTouchEnabled(bool enabled) {
    if (!enabled || touchListener_) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims touches that begin on the panel, so they do not reach what lies beneath; touches
    // outside it pass on.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 point = convertTouchToNodeSpace(touch);
        return getLayerRect().containsPoint(point);
    };
    touchListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
