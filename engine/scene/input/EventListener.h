#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

// Key codes the drivers send, written KeyCode::BACK and so on (the enumerators
// sit in their own namespace so single letters do not crowd engine's). The
// device's Back key is 6; on the desktop Escape and Backspace arrive as BACK
// too. Letters are their upper-case ASCII codes, the minus key its own.
namespace keys {
enum KeyCode : int {
    NONE = 0,
    BACK = 6,
    MENU = 7,
    ENTER = 10,
    SPACE = 11,
    TAB = 12,
    LEFT_ARROW = 20,
    RIGHT_ARROW = 21,
    UP_ARROW = 22,
    DOWN_ARROW = 23,
    MINUS = 45,
    NUM_0 = 30, NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1 = 101, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // A gamepad's buttons by where they sit, meaning nothing yet: the game
    // says what each one does. The left stick pushed past its dead zone
    // arrives as the four STICK codes, a trigger pulled as its button.
    PAD_A = 130, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_GUIDE, PAD_START, PAD_LEFT_STICK, PAD_RIGHT_STICK,
    PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER,
    PAD_STICK_LEFT, PAD_STICK_RIGHT, PAD_STICK_UP, PAD_STICK_DOWN,
    PAD_FIRST = PAD_A,
    PAD_LAST = PAD_STICK_DOWN,
};
}  // namespace keys
using keys::KeyCode;

// What a listener is told besides the touch or key. stopPropagation() keeps
// the event from every listener after this one.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, MOUSE };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// A key. Keys that mean the same to screens (Escape and Backspace are both
// BACK) still say what they would write in a text field: '\b' for Backspace,
// '_' for the minus key with Shift; 0 for nothing in particular.
class EventKeyboard : public Event {
public:
    explicit EventKeyboard(char typed = 0) : Event(Type::KEYBOARD), typed_(typed) {}
    char getTyped() const { return typed_; }

private:
    char typed_;
};

// A turn of the mouse wheel (or a two-finger swipe on a touchpad), over the
// pointer's place in points. Positive y is a turn away from the player
// (scroll up), positive x to the right; a notch is 1, touchpads send fractions.
class EventMouse : public Event {
public:
    enum Modifier : int { NO_MODIFIER = 0, CTRL = 1, SHIFT = 2, ALT = 4 };
    EventMouse(const Vec2& location, float scrollX, float scrollY, int modifiers)
        : Event(Type::MOUSE), location_(location), scrollX_(scrollX), scrollY_(scrollY), modifiers_(modifiers) {}
    const Vec2& getLocation() const { return location_; }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }
    int getModifiers() const { return modifiers_; }
    bool isCtrlDown() const { return (modifiers_ & CTRL) != 0; }

private:
    Vec2 location_;
    float scrollX_, scrollY_;
    int modifiers_;
};

// A listener registers once with the EventDispatcher, which retains it while it
// is registered. A disabled listener receives nothing.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
};

// One touch at a time. A listener whose onTouchBegan returns true claims the
// touch: its moves, end or cancel go to the claimers only. A swallowing
// claimer keeps the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    [[nodiscard]] static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;  // ids of the touches it claimed
};

// Every touch of a phase in one call (those no one-by-one listener swallowed).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    [[nodiscard]] static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

// Keys go to every keyboard listener (nothing swallows them).
class EventListenerKeyboard : public EventListener {
public:
    [[nodiscard]] static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    bool init() { return true; }

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

// Wheel turns go to every mouse listener in the order keys go, until one
// stops the event (the screen under the pointer usually does).
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    EventListenerMouse() : EventListener(Type::MOUSE) {}
    bool init() { return true; }

    std::function<void(EventMouse*)> onMouseScroll;
};

}  // namespace engine
