/*
 * Carries out the one-shot actions: calling a function, changing visibility, placing a node or
 * removing it from its parent. The update() overrides ignore their progress argument, so every
 * call performs the effect again, whatever t is. The actions that change a node do nothing without
 * a target, while the callback actions rely on init() having refused an empty function.
 */
#include "engine/scene/actions/ActionInstant.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return makeAutoreleased<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
    if (!function) {
        log("CallFunc: empty function");
        return false;
    }
    function_ = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float t) {
    (void)t;
    // A copy: the call may drop the last reference to this action.
    std::function<void()> function = function_;
    function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return makeAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    if (!function) {
        log("CallFuncN: empty function");
        return false;
    }
    function_ = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

void CallFuncN::update(float t) {
    (void)t;
    // Copied for the same reason as in CallFunc::update().
    std::function<void(Node*)> function = function_;
    // The target is passed on unchecked, so the callback receives null when the action has none.
    function(target_);
}

Show* Show::create() { return makeAutoreleased<Show>(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float t) {
    (void)t;
    // Reads the visibility at the moment it runs, so two toggles in a row cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }
void RemoveSelf::update(float t) {
    (void)t;
    // Nothing may follow this call: the removal can destroy the node and release this action with
    // it.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }
void Place::update(float t) {
    (void)t;
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
