/*
 * Turns key, pad and touch events into focus moves and presses, and draws a pulsing glow on the
 * focused entry. One set of listeners and one shared state serve all the groups: onKey offers an
 * event to the capture hook, sends a pad button round again as the key it means, and gives arrows,
 * Enter and Space to the group current() picks. Groups join the shared live list in onEnter and
 * leave it in onExit, so a dialog on top takes over and hands back by itself. Presses are numbered
 * there, which lets a guarded group tell a fresh answer from an old one.
 */
#include "game/ui/front/FocusGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "game/ui/front/BeatAction.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/front/GamepadMeaning.h"

namespace {

// Before every listener of the scene graph: a key the focus uses is the focus's.
constexpr int kKeyPriority = -100;
// Ahead of the scene graph as well, so a button that claims the touch cannot keep it from ending
// the key mode.
constexpr int kTouchPriority = -100;
constexpr float kGlowPulse = 0.6f;
constexpr uint8_t kGlowDim = 150;

struct FocusState {
    std::vector<FocusGroup*> live;  // in the order they came on the stage
    bool keyMode = false;
    bool keysUsed = false;
    std::function<void(bool)> keyModeListener;
    FocusGroup::CaptureHook capture;
    engine::RefPtr<engine::EventListener> keys;
    engine::RefPtr<engine::EventListener> touches;
    // The key each held pad button was played as, so its release matches.
    std::array<int, engine::KeyCode::PAD_LAST - engine::KeyCode::PAD_FIRST + 1> padHeldAs{};
    // Every press is numbered; each key keeps the number of its last press
    // (a repeat while it is down keeps the first), for the answer guards.
    uint64_t presses = 0;
    // Counts fresh presses of Enter, Space and Back; update() compares it with answersSeen_ to
    // notice one made during the wait.
    uint64_t answerPresses = 0;
    std::unordered_map<int, uint64_t> pressOf;
    // Keys held now; a press of a key already in here is a repeat.
    std::unordered_set<int> down;
};

FocusState& state() {
    static FocusState s;
    return s;
}

bool isArrow(int code) {
    return code == engine::KeyCode::LEFT_ARROW || code == engine::KeyCode::RIGHT_ARROW ||
           code == engine::KeyCode::UP_ARROW || code == engine::KeyCode::DOWN_ARROW;
}

// Anything that is not one of the first three arrows reads as DOWN, so callers check isArrow
// first, as onKey does.
FocusGroup::Move moveOf(int code) {
    switch (code) {
        case engine::KeyCode::LEFT_ARROW: return FocusGroup::Move::LEFT;
        case engine::KeyCode::RIGHT_ARROW: return FocusGroup::Move::RIGHT;
        case engine::KeyCode::UP_ARROW: return FocusGroup::Move::UP;
        default: return FocusGroup::Move::DOWN;
    }
}

// A pad button becomes the key it means where the player is.
void onPadButton(int button, bool pressed, engine::Event* event) {
    // Other listeners must not get the raw pad code; what they get is the key dispatched below.
    event->stopPropagation();
    int& heldAs = state().padHeldAs[static_cast<size_t>(button - engine::KeyCode::PAD_FIRST)];
    int key = -1;
    if (pressed) {
        // The meaning depends on whether a group takes the keys, and the press itself can change
        // that by closing a dialog. The release therefore uses the remembered key and does not ask
        // again.
        key = gamepad::keyFor(button, FocusGroup::current() != nullptr);
        heldAs = key;
    } else {
        key = heldAs;
        heldAs = 0;
    }
    // This comes back through onKey with the translated key, so that key is numbered and offered
    // to the hook like a real one. A release whose slot holds 0 sends nothing.
    if (key > 0) engine::Director::getInstance()->getEventDispatcher()->dispatchKey(key, pressed);
}

bool isAnswerKey(int code) {
    return code == engine::KeyCode::ENTER || code == engine::KeyCode::SPACE || code == engine::KeyCode::BACK;
}

// Gives a fresh press the next number. If presses stands at 7 and Enter goes down, Enter gets 8
// and keeps it through its repeats; after a release the next press gets a new number.
void notePress(int code, bool pressed) {
    FocusState& s = state();
    if (!pressed) {
        s.down.erase(code);
        return;
    }
    if (!s.down.insert(code).second) return;  // a repeat: the same press
    s.pressOf[code] = ++s.presses;
    if (isAnswerKey(code)) ++s.answerPresses;
}

void onKey(int code, bool pressed, engine::Event* event) {
    if (pressed) state().keysUsed = true;
    notePress(code, pressed);
    if (state().capture) {
        FocusGroup::CaptureHook hook = state().capture;  // the hook may clear itself
        if (hook(code, pressed)) {
            event->stopPropagation();
            // The hook took the press, so the later release must find no key to play, even if the
            // hook is gone by then.
            if (gamepad::isPadButton(code)) state().padHeldAs[static_cast<size_t>(code - engine::KeyCode::PAD_FIRST)] = 0;
            return;
        }
    }
    if (gamepad::isPadButton(code)) {
        onPadButton(code, pressed, event);
        return;
    }
    // Releases go on to the screens: the play layer keeps count of held keys,
    // and the Back key acts on its release.
    if (!pressed) return;
    const bool pressKey = code == engine::KeyCode::ENTER || code == engine::KeyCode::SPACE;
    if (!isArrow(code) && !pressKey) return;
    FocusGroup* group = FocusGroup::current();
    if (!group) return;
    // From here the press belongs to the focus, even when it only shows the glow or the guard
    // refuses it; the screens do not see it.
    event->stopPropagation();
    // A press can take the group off the stage and drop its last other reference while it is still
    // in use here.
    engine::RefPtr<FocusGroup> keep(group);
    if (!FocusGroup::isKeyMode()) {
        // The first key after a click only shows where the focus is.
        FocusGroup::setKeyMode(true);
        return;
    }
    if (pressKey) {
        if (group->takesAnswer(code)) group->press();
    } else {
        group->move(moveOf(code));
    }
}

// World coordinates let nearest() compare entries that have different parents.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// A hidden parent leaves its children's own visible flag set, so the whole chain is checked.
bool shownOnStage(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->isRunning();
}

}  // namespace

void FocusGroup::setCaptureHook(CaptureHook hook) { state().capture = std::move(hook); }
bool FocusGroup::isCapturing() { return static_cast<bool>(state().capture); }

FocusGroup* FocusGroup::attachTo(engine::Node* owner) {
    FocusGroup* group = create();
    if (group && owner) owner->addChild(group);
    return group;
}

FocusGroup::FocusGroup() = default;

// The live list holds plain pointers, so none may outlast its group.
FocusGroup::~FocusGroup() {
    auto& live = state().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool FocusGroup::init() {
    if (!engine::Node::init()) return false;
    auto* glow = engine::Scale9Sprite::create(kGlowImage);
    // With the image missing a bare node stands in, so the rest of the class can use glow_ as
    // usual.
    if (!glow) {
        engine::log("focus: %s is missing; the focus shows as nothing", kGlowImage);
        glow_ = engine::Node::create();
    } else {
        glow_ = glow;
    }
    glow_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    glow_->setVisible(false);
    return true;
}

void FocusGroup::onEnter() {
    engine::Node::onEnter();
    ensureListening();
    auto& live = state().live;
    // Coming back on the stage moves the group to the end of the list, and it is never listed
    // twice.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
    scheduleUpdate();
}

void FocusGroup::onExit() {
    auto& live = state().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The glow is a child of the focused node, not of this group, so it would stay behind on the
    // button.
    if (glow_) glow_->removeFromParent();
    glowHost_ = nullptr;
    unscheduleUpdate();
    engine::Node::onExit();
}

void FocusGroup::update(float dt) {
    if (guarded_ && guardLeft_ > 0) {
        // An answer key pressed meanwhile (a jump mashed as the hero fell) starts the wait again.
        if (state().answerPresses != answersSeen_) {
            answersSeen_ = state().answerPresses;
            // The wait is raised to the quiet time but never shortened. With 0.2 s left an answer
            // press sets it back to 0.4 s; with 0.9 s left it stays at 0.9 s.
            guardLeft_ = std::max(guardLeft_, kAnswerQuiet);
        }
        guardLeft_ -= dt;
        // Presses numbered so far are too old to answer. If the count is 12 when the wait ends,
        // press 13 is the first that can count.
        if (guardLeft_ <= 0) armedAfter_ = state().presses;
    }
    // Repeated each frame, so the glow follows a target that was hidden, replaced or resized
    // since.
    placeGlow();
}

// Starts the wait, or starts it afresh when called again. A settle of 0.3 gives 0.7 s in all, and
// a negative one counts as 0. Answer presses made before the call do not prolong it.
void FocusGroup::setAnswerGuard(float settle) {
    guarded_ = true;
    guardLeft_ = std::max(0.0f, settle) + kAnswerQuiet;
    answersSeen_ = state().answerPresses;
}

// Compares the number of the key's last fresh press with the one noted when the wait ended. With
// armedAfter_ at 12, an Enter held since press 11 is refused however often it repeats; let go and
// pressed again as 13, it answers.
bool FocusGroup::takesAnswer(int key) const {
    if (!guarded_) return true;
    if (guardLeft_ > 0) return false;
    auto it = state().pressOf.find(key);
    return it != state().pressOf.end() && it->second > armedAfter_;
}

void FocusGroup::add(engine::MenuItem* item) {
    if (!item) return;
    Entry entry;
    entry.item = item;
    entries_.push_back(std::move(entry));
}

void FocusGroup::addCustom(Custom custom) {
    Entry entry;
    entry.custom = std::move(custom);
    entries_.push_back(std::move(entry));
}

// The focus index and the default stay, so a group refilled in the same order keeps its place;
// validCurrent() deals with an index that no longer fits. The glow is detached first, as its host
// may go away with the old entries.
void FocusGroup::clear() {
    if (glow_) glow_->removeFromParent();
    glowHost_ = nullptr;
    entries_.clear();
}

void FocusGroup::setDefault(engine::MenuItem* item) { default_ = item; }

// A custom target is asked for anew on each call, so it may change or become null between calls.
engine::Node* FocusGroup::nodeOf(const Entry& entry) const {
    if (entry.item) return entry.item.get();
    return entry.custom.target ? entry.custom.target() : nullptr;
}

bool FocusGroup::focusable(const Entry& entry) const {
    engine::Node* node = nodeOf(entry);
    if (!node || !shownOnStage(node)) return false;
    if (!entry.item) return true;
    if (!entry.item->isEnabled()) return false;
    if (auto* menu = dynamic_cast<engine::Menu*>(entry.item->getParent()); menu && !menu->isEnabled()) return false;
    return true;
}

int FocusGroup::firstFocusable() const {
    // The check for an item keeps custom entries, whose item is null, from matching a default that
    // was never set.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].item && entries_[i].item == default_ && focusable(entries_[i])) return static_cast<int>(i);
    for (size_t i = 0; i < entries_.size(); ++i)
        if (focusable(entries_[i])) return static_cast<int>(i);
    return -1;
}

// Returns an entry that can take the focus and stores it as the current one, or -1 when there is
// none. Both move() and press() start here, since a button may have been hidden or disabled since
// the last key.
int FocusGroup::validCurrent() {
    if (current_ >= 0 && current_ < getEntryCount() && focusable(entries_[static_cast<size_t>(current_)])) return current_;
    // The focused button went (hidden, disabled): its nearest neighbour takes over.
    int next = -1;
    if (current_ >= 0 && current_ < getEntryCount()) {
        for (Move m : {Move::RIGHT, Move::LEFT, Move::DOWN, Move::UP})
            if ((next = nearest(current_, m)) >= 0) break;
    }
    // Nothing focused yet, or no neighbour in any direction: begin with the default or the first
    // usable entry.
    current_ = next >= 0 ? next : firstFocusable();
    return current_;
}

// Returns the index of the best entry that way, or -1; it does not wrap round. The index from must
// be valid, though its entry may itself be unfocusable, which validCurrent() relies on.
int FocusGroup::nearest(int from, Move direction) const {
    const int count = getEntryCount();
    if (order_ == Order::PATH) {
        const int step = direction == Move::RIGHT || direction == Move::DOWN ? 1 : -1;
        for (int i = from + step; i >= 0 && i < count; i += step)
            if (focusable(entries_[static_cast<size_t>(i)])) return i;
        return -1;
    }
    engine::Node* origin = nodeOf(entries_[static_cast<size_t>(from)]);
    if (!origin) return -1;
    const engine::Vec2 at = centreOf(origin);
    engine::Vec2 axis;
    switch (direction) {
        case Move::LEFT: axis = engine::Vec2(-1, 0); break;
        case Move::RIGHT: axis = engine::Vec2(1, 0); break;
        case Move::UP: axis = engine::Vec2(0, 1); break;
        case Move::DOWN: axis = engine::Vec2(0, -1); break;
    }
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        if (i == from || !focusable(entries_[static_cast<size_t>(i)])) continue;
        const engine::Vec2 d = centreOf(nodeOf(entries_[static_cast<size_t>(i)])) - at;
        const float along = d.x * axis.x + d.y * axis.y;
        // Leaves out entries level with the origin, which a rounding difference could otherwise
        // put slightly ahead.
        if (along <= 1) continue;  // not that way
        // The distance to the side of the axis: for RIGHT it is |d.y|. An entry 100 ahead and 0
        // aside scores 100, while one 60 ahead and 30 aside scores 60 + 2 * 30 = 120 and loses.
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Straight ahead beats a little nearer but far to the side.
        const float score = along + 2 * across;
        // On a tie the entry added earlier stays.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

engine::Node* FocusGroup::getFocusedNode() const {
    if (current_ < 0 || current_ >= getEntryCount()) return nullptr;
    return nodeOf(entries_[static_cast<size_t>(current_)]);
}

// An index out of range is ignored. Whether the entry can take the focus is not checked here;
// validCurrent() moves on from it when needed.
void FocusGroup::focusIndex(int index) {
    if (index < 0 || index >= getEntryCount()) return;
    current_ = index;
    placeGlow();
}

void FocusGroup::focusItem(const engine::MenuItem* item) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].item.get() == item) focusIndex(static_cast<int>(i));
}

engine::Node* FocusGroup::getGlow() const { return glow_ && glow_->getParent() && glow_->isVisible() ? glow_.get() : nullptr; }

void FocusGroup::move(Move direction) {
    const int from = validCurrent();
    if (from < 0) return;
    const Entry& entry = entries_[static_cast<size_t>(from)];
    // A custom entry has the first say, so a row can step through its own goods and let the focus
    // leave at its end by returning false.
    if (!entry.item && entry.custom.move && entry.custom.move(direction)) {
        placeGlow();
        return;
    }
    const int to = nearest(from, direction);
    if (to >= 0) current_ = to;
    placeGlow();
}

void FocusGroup::press() {
    const int at = validCurrent();
    if (at < 0) return;
    engine::RefPtr<FocusGroup> keep(this);
    Entry entry = entries_[static_cast<size_t>(at)];  // a copy: the press may rebuild the group
    if (entry.item)
        entry.item->activate();
    else if (entry.custom.press)
        entry.custom.press();
    // The press may have taken the screen off the stage, and then the glow must not be put back.
    if (isRunning()) placeGlow();
}

void FocusGroup::placeGlow() {
    if (!glow_) return;
    const bool shown = isKeyMode() && current() == this;
    engine::Node* target = nullptr;
    engine::Size size;
    // The focus is checked only while the glow is due, so a group beneath a dialog keeps its index
    // untouched.
    if (shown && validCurrent() >= 0) {
        const Entry& entry = entries_[static_cast<size_t>(current_)];
        target = nodeOf(entry);
        size = !entry.item && entry.custom.glowSize.width > 0 ? entry.custom.glowSize : target->getContentSize();
    }
    if (!target) {
        glow_->setVisible(false);
        return;
    }
    // Moves the glow only when its host changed; doing it each frame would restart the pulse and
    // hold it at full brightness.
    if (glowHost_ != target || glow_->getParent() != target) {
        glow_->removeFromParent();
        target->addChild(glow_.get(), kGlowZ);
        glowHost_ = target;
        // Without this the old pulse would run on beside the new one.
        glow_->stopAllActions();
        glow_->setOpacity(255);
        glow_->runAction(BeatAction::create(engine::RepeatForever::create(engine::Sequence::create(
            frontui::steppedPulse(engine::FadeTo::create(kGlowPulse, kGlowDim)),
            frontui::steppedPulse(engine::FadeTo::create(kGlowPulse, 255))))));
    }
    // The place comes from the target's own size even when a custom glowSize is used, which keeps
    // the glow centred. A 200 x 60 button gets a 220 x 80 glow at (100, 30).
    const engine::Size own = target->getContentSize();
    glow_->setContentSize(engine::Size(size.width + 2 * kGlowMargin, size.height + 2 * kGlowMargin));
    glow_->setPosition(own.width / 2, own.height / 2);
    glow_->setVisible(true);
}

// Searches from the newest group back. One that is empty or switched off is passed over, and the
// keys go to the group below it.
FocusGroup* FocusGroup::current() {
    const auto& live = state().live;
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if ((*it)->isEnabled() && (*it)->isRunning() && (*it)->getEntryCount() > 0) return *it;
    return nullptr;
}

void FocusGroup::setKeyMode(bool on) {
    FocusState& s = state();
    // Each touch calls this, so the listener and the glows are bothered only by a real change.
    if (s.keyMode == on) return;
    s.keyMode = on;
    if (on) s.keysUsed = true;
    // All groups are told, since each decides for itself whether it shows the glow.
    for (FocusGroup* group : s.live) group->placeGlow();
    if (s.keyModeListener) s.keyModeListener(on);
}

bool FocusGroup::isKeyMode() { return state().keyMode; }

bool FocusGroup::wereKeysUsed() { return state().keysUsed; }

// The key mode goes first, which hides the glow and tells the listener if it was on.
void FocusGroup::forgetKeys() {
    setKeyMode(false);
    state().keysUsed = false;
}

void FocusGroup::setKeyModeListener(std::function<void(bool)> listener) { state().keyModeListener = std::move(listener); }

void FocusGroup::ensureListening() {
    FocusState& s = state();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A reset dispatcher leaves the old listener unregistered, and a new one is made; otherwise
    // repeated calls change nothing.
    if (!s.keys || !s.keys->isRegistered()) {
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [](int code, engine::Event* e) { onKey(code, true, e); };
        keys->onKeyReleased = [](int code, engine::Event* e) { onKey(code, false, e); };
        s.keys = keys;
        s.padHeldAs.fill(0);
        // Releases may have been missed without a listener. A key left in here would have its next
        // press taken for a repeat.
        s.down.clear();
        dispatcher->addEventListenerWithFixedPriority(keys, kKeyPriority);
    }
    if (!s.touches || !s.touches->isRegistered()) {
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Never claims the touch: it only notes that the player went back to pointing.
        touches->onTouchBegan = [](engine::Touch*, engine::Event*) {
            FocusGroup::setKeyMode(false);
            return false;
        };
        s.touches = touches;
        dispatcher->addEventListenerWithFixedPriority(touches, kTouchPriority);
    }
}
