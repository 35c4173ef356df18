#pragma once

#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"

namespace engine {

class Touch;

// A swallowing one-by-one touch listener that hands each phase to target's
// handlers, registered at target's scene-graph priority. The handlers are
// member pointers so that they may stay private to target's class.
template <typename T>
EventListener* listenToTouches(T* target, bool (T::*began)(Touch*), void (T::*moved)(Touch*),
                               void (T::*ended)(Touch*), void (T::*cancelled)(Touch*)) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [target, began](Touch* t, Event*) { return (target->*began)(t); };
    listener->onTouchMoved = [target, moved](Touch* t, Event*) { (target->*moved)(t); };
    listener->onTouchEnded = [target, ended](Touch* t, Event*) { (target->*ended)(t); };
    listener->onTouchCancelled = [target, cancelled](Touch* t, Event*) { (target->*cancelled)(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

}  // namespace engine
