#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class MenuItem;
class Node;
}

// Keyboard and gamepad focus for one screen or dialog.
//
// A screen makes one group (FocusGroup::attachTo(layer)) and adds its buttons;
// while the layer is on the stage the group is live, and the group that came
// on the stage last (and is not switched off) takes the keys: the arrows (the
// d-pad, the left stick) move the focus to the nearest button that way,
// Enter and Space (gamepad A) press it. A glow marks the focused button while
// keys are in use; a click or a touch hides it, the next key shows it again
// without acting. The Back key stays with the Back-key routing of the screens.
//
// Adding a button to a screen's focus is one line: getFocus()->add(button).
// Buttons that are hidden, disabled or in a disabled menu are passed over.
class FocusGroup : public engine::Node {
public:
    enum class Move { LEFT, RIGHT, UP, DOWN };
    // SPATIAL: the arrows go to the nearest button in their direction.
    // PATH: right and down go to the next button in the order added, left and
    // up to the one before (the chapter map walks its maps along the path).
    enum class Order { SPATIAL, PATH };

    // Something that is not a plain button: a row of goods, a page view.
    struct Custom {
        // The node the glow goes round; null while there is none.
        std::function<engine::Node*()> target;
        // The size of the glow (the target's content size when zero).
        engine::Size glowSize;
        // A move the entry uses itself; false lets the group move on.
        std::function<bool(Move)> move;
        std::function<void()> press;
    };

    static constexpr int kGlowZ = 100;
    static constexpr float kGlowMargin = 10;
    static constexpr const char* kGlowImage = "imgs/focus_glow.png";

    // A new group as a child of owner (live while owner is on the stage).
    static FocusGroup* attachTo(engine::Node* owner);
    static FocusGroup* create() { return engine::makeAutoreleased<FocusGroup>(); }
    FocusGroup();
    ~FocusGroup() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void add(engine::MenuItem* item);
    void addCustom(Custom custom);
    void clear();
    void setOrder(Order order) { order_ = order; }
    // The button focused first (the first added when not set or not focusable).
    void setDefault(engine::MenuItem* item);
    // For a question that spends gold: an answer (Enter, Space, pad A; Back
    // where the dialog asks takesAnswer) counts only when its key went down
    // after the group has been on the stage `settle` seconds (its slide in) and
    // a short quiet time more, and a quiet time after the last such press: a
    // key held, repeated or mashed from before answers nothing.
    void setAnswerGuard(float settle);
    // Whether the press of `key` now going on may answer (always without a guard).
    bool takesAnswer(int key) const;
    static constexpr float kAnswerQuiet = 0.4f;
    // Switched off, the group takes no keys (a dialog on its way out).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The focused entry's node (the button itself, or a custom entry's target).
    engine::Node* getFocusedNode() const;
    int getFocusedIndex() const { return current_; }
    void focusIndex(int index);
    void focusItem(const engine::MenuItem* item);
    int getEntryCount() const { return static_cast<int>(entries_.size()); }
    // The glow, while shown; null otherwise.
    engine::Node* getGlow() const;

    // What the keys do to the group (the key listener calls these).
    void move(Move direction);
    void press();

    // ---- the keys' owner ----
    // The group that takes the keys now, if any.
    static FocusGroup* current();
    // Keys in use: the glow shows. A click or a touch clears it.
    static void setKeyMode(bool on);
    static bool isKeyMode();
    // True once the player has pressed a key or a gamepad button (the help
    // then tells the keys).
    static bool wereKeysUsed();
    // Back to a player who has touched nothing and pressed nothing.
    static void forgetKeys();
    // Called when the key mode changes (the play layer fades its on-screen controls).
    static void setKeyModeListener(std::function<void(bool)> listener);
    // While set, every key and pad button (presses and releases, before any
    // meaning is given to them) goes to the hook first; true keeps it from
    // everything else. The controls page takes the next key this way.
    using CaptureHook = std::function<bool(int code, bool pressed)>;
    static void setCaptureHook(CaptureHook hook);
    static bool isCapturing();
    // Registers the game's key and touch listeners with the dispatcher (again
    // after a reset of the Director); every group and the play layer call it.
    static void ensureListening();

private:
    struct Entry {
        engine::RefPtr<engine::MenuItem> item;  // or
        Custom custom;
    };
    bool focusable(const Entry& entry) const;
    engine::Node* nodeOf(const Entry& entry) const;
    int firstFocusable() const;
    int validCurrent();
    int nearest(int from, Move direction) const;
    void placeGlow();

    std::vector<Entry> entries_;
    engine::RefPtr<engine::MenuItem> default_;
    Order order_ = Order::SPATIAL;
    int current_ = -1;
    bool enabled_ = true;
    engine::RefPtr<engine::Node> glow_;
    engine::Node* glowHost_ = nullptr;  // the node the glow is a child of
    bool guarded_ = false;
    float guardLeft_ = 0;        // until answers count
    uint64_t armedAfter_ = 0;    // presses up to this one answer nothing
    uint64_t answersSeen_ = 0;   // answer presses the guard has counted
};
