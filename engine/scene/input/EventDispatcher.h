#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class EventListener;
class Node;
class Touch;

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// Delivers touches and keys. Listeners bound to a node receive events in the
// node's draw order, topmost (drawn last) first, follow the node's pause state
// and go away with the node; fixed-priority listeners go by their priority
// (lower first; negative before the scene graph, positive after).
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Input from the driver: touches with their ids, locations in points.
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
    // Key codes: see KeyCode in EventListener.h; typed: see EventKeyboard. A
    // release goes only to the listeners that were listening when its key went down.
    void dispatchKey(int keyCode, bool pressed, char typed = 0);
    // A wheel turn at a place in points; modifiers are EventMouse::Modifier bits.
    void dispatchMouseScroll(const Vec2& location, float scrollX, float scrollY, int modifiers = 0);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
