/*
 * Declares the actions that take no time and act once on their node. Each is made by create(),
 * whose arguments go to init(), and does its work in update(). They define a reverse even where
 * the effect cannot be undone, because Sequence::reverse() and Spawn::reverse() return null as
 * soon as one part has none.
 */
#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/actions/Action.h"

namespace engine {

class Node;

class CallFunc : public ActionInstant {
public:
    // nullptr for an empty function.
    [[nodiscard]] static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    // A call has no opposite, so the reverse makes the same call again at its mirrored place in a
    // sequence.
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    // Not empty after a successful init(), which is why update() calls it without a check.
    std::function<void()> function_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    [[nodiscard]] static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

// The reverse is a plain Hide: the visibility the node had before is not recorded.
class Show : public ActionInstant {
public:
    [[nodiscard]] static Show* create();
    bool init() { return true; }
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;  // a Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    [[nodiscard]] static Hide* create();
    bool init() { return true; }
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;  // a Show
    void update(float t) override;
};

// Its own reverse, since a second toggle undoes the first.
class ToggleVisibility : public ActionInstant {
public:
    [[nodiscard]] static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }
    void update(float t) override;
};

// Removes the node from its parent (with cleanup by default: its actions and
// timers stop). The node may die right after; the action manager copes.
class RemoveSelf : public ActionInstant {
public:
    [[nodiscard]] static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    RemoveSelf* clone() const override { return create(cleanup_); }
    // A removal cannot be undone from here, so the reverse removes the node as well, with the same
    // cleanup setting.
    RemoveSelf* reverse() const override { return create(cleanup_); }
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// Sets the position in one go, without a path.
class Place : public ActionInstant {
public:
    [[nodiscard]] static Place* create(const Vec2& position);
    bool init(const Vec2& position) {
        position_ = position;
        return true;
    }
    Place* clone() const override { return create(position_); }
    // The earlier position is not kept, so the reverse places the node at the same spot.
    Place* reverse() const override { return create(position_); }
    void update(float t) override;

private:
    Vec2 position_;
};

}  // namespace engine
