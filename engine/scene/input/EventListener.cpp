/*
 * Makes the four kinds of listener as autoreleased objects, so a listener that nothing has
 * retained, by registering it or otherwise, goes away when the pool is next cleared.
 */
#include "engine/scene/input/EventListener.h"

#include <algorithm>

#include "engine/core/RefPtr.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

// A linear search; an unclaimed id gives false.
bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return makeAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return makeAutoreleased<EventListenerKeyboard>(); }

EventListenerMouse* EventListenerMouse::create() { return makeAutoreleased<EventListenerMouse>(); }

}  // namespace engine
