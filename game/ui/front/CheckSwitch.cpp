/*
 * Builds a two-state menu toggle from two check-box items, unticked first and ticked second, so
 * that the toggle's selected index is itself the state that stateOf reads back inside a callback.
 */
#include "game/ui/front/CheckSwitch.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/ui/front/FrontUi.h"

namespace checkswitch {

namespace {

// The check box, with the tick on it when ticked.
engine::MenuItemSprite* checkItem(bool ticked) {
    auto picture = [ticked] {
        engine::Sprite* box = frontui::createFrameSprite("check_box.png");
        if (ticked) {
            engine::Sprite* tick = frontui::createFrameSprite("check.png");
            const engine::Size& size = box->getContentSize();
            tick->setPosition(0.7f * size.width, 0.5f * size.height);
            box->addChild(tick);
        }
        return box;
    };
    // Runs picture() twice because the two looks of the item are separate nodes, and a node can
    // have only one parent.
    return engine::MenuItemSprite::create(picture(), picture());
}

}  // namespace

engine::MenuItemToggle* create(bool on, engine::MenuCallback callback,
                               const std::function<engine::Label*()>& makeCaption, float captionX) {
    engine::MenuItemSprite* off = checkItem(false);
    engine::MenuItemSprite* ticked = checkItem(true);
    if (!off || !ticked) return nullptr;
    auto* toggle = engine::MenuItemToggle::createWithCallback(std::move(callback), {off, ticked});
    if (!toggle) return nullptr;
    toggle->setSelectedIndex(on ? 1 : 0);
    const engine::Size box = off->getContentSize();
    engine::Label* caption = makeCaption ? makeCaption() : nullptr;
    if (caption) {
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        // Measured in box sizes, not points: with a box 40 wide and 40 high, a captionX of 1.5
        // puts the caption's left middle at (60, 20).
        caption->setPosition(captionX * box.width, 0.5f * box.height);
        toggle->addChild(caption);
    }
    return toggle;
}

unsigned stateOf(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    return toggle ? toggle->getSelectedIndex() : 0;
}

}  // namespace checkswitch
