/*
 * Builds a dimmed, touch-blocking layer with one panel on it, and moves that panel between a rest
 * position at 0.55 of the window height and a start position one full window height above it. init
 * must run first, since showLayer and hideLayer use the panel it makes. hideLayer ends by
 * detaching the layer from its parent, and hiding_ lets only its first call through.
 */
#include "game/ui/front/PanelLayer.h"

#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/ui/front/FocusGroup.h"

namespace {
constexpr int kShowActionTag = 0x5b1;
}

bool PanelLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180));
    if (dim) {
        dim->setPosition(0, 0);
        addChild(dim, -1);
    }
    panel_ = engine::Scale9Sprite::create("imgs/outside_bg.png");
    if (!panel_) {
        engine::log("PanelLayer: imgs/outside_bg.png is missing");
        // An empty node stands in for the missing image, so the sizing, sliding and later code can
        // use panel_ without a null check.
        panel_ = engine::Node::create();
    }
    panel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel_->setPosition(win.width / 2, win.height * 0.55f);
    addChild(panel_);

    // Modal: takes every touch so nothing below can be touched.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touchListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    setTag(kKeyBackTag);
    focus_ = FocusGroup::attachTo(this);
    return true;
}

void PanelLayer::setPanelSize(const engine::Size& size) { panel_->setContentSize(size); }

// Does nothing when the layer already has a parent, so a second call cannot restart the slide. In
// a window 720 high the panel starts at y 1116 and stops at 396.
void PanelLayer::showLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || getParent()) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    panel_->setPosition(win.width / 2, win.height * 1.55f);
    auto* show = engine::Sequence::create(engine::DelayTime::create(kShowDelay),
                                          engine::MoveTo::create(kSlideTime, engine::Vec2(win.width / 2, win.height * 0.55f)));
    show->setTag(kShowActionTag);
    panel_->runAction(show);
    scene->addChild(this, 0);
}

void PanelLayer::hideLayer() {
    if (hiding_) return;
    hiding_ = true;
    if (focus_) focus_->setEnabled(false);
    // A show slide still under way would pull the panel down against the move below, so it is
    // stopped first. The panel then leaves from wherever it had got to, still taking kSlideTime.
    panel_->stopActionByTag(kShowActionTag);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    panel_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kSlideTime, engine::Vec2(win.width / 2, win.height * 1.55f)),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
