/*
 * Delivers touches, key presses and mouse scrolls to registered listeners, front to back. Each
 * dispatch takes a snapshot of the matching listeners in delivery order, then checks every one
 * again right before calling it, because an earlier callback may have removed, paused or disabled
 * it. The snapshot and the lookup tables share the same registration objects, so a flag set
 * through one is seen through the others. Touches carry state between phases through the claims
 * kept in the one-by-one listeners, and keys through a record of who was there at the press.
 */
#include "engine/scene/input/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"

namespace engine {

namespace {

// One listener's place in the dispatcher. Adding a listener again makes a new registration, so
// records of the old one do not match it. Only registrations with a node can be paused.
struct Registration {
    RefPtr<EventListener> listener;
    Node* node = nullptr;  // scene-graph listeners; not retained (the node removes us as it dies)
    int priority = 0;      // fixed-priority listeners
    uint64_t order = 0;    // order of adding
    bool paused = false;
    bool removed = false;
};
using RegPtr = std::shared_ptr<Registration>;

bool isTouchType(EventListener::Type type) {
    return type == EventListener::Type::TOUCH_ONE_BY_ONE || type == EventListener::Type::TOUCH_ALL_AT_ONCE;
}

// Children with z < 0, the node, then the rest: the order Node::visit draws in.
// Invisible nodes are walked too, since their listeners still receive.
void walkDrawOrder(Node* node, std::vector<Node*>& out) {
    // The split below needs the children in rising z order: the first loop stops at the first z of
    // 0 or more. Children with z -1, 0 and 2 come out as -1, the node, 0, 2.
    node->sortAllChildren();
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walkDrawOrder(kids[i], out);
    out.push_back(node);
    for (; i < kids.size(); ++i) walkDrawOrder(kids[i], out);
}

}  // namespace

// Registrations are shared pointers so a dispatch can hold its own list while
// callbacks add and remove listeners: additions wait for the next event, and a
// removed listener is skipped at once (its node may be gone).
struct EventDispatcher::Impl {
    std::vector<RegPtr> regs;  // order of adding
    // The same registrations as in regs, grouped by node. A node has an entry only while it has
    // listeners, so finding the key is enough to know that there are some.
    std::unordered_map<const Node*, std::vector<RegPtr>> byNode;
    // Nodes paused by call, with or without listeners, so that listeners added later start paused
    // too. The pointers serve as keys and are not followed.
    std::unordered_set<const Node*> pausedNodes;
    uint64_t nextOrder = 0;
    // The listeners each held key went down in front of. Its release goes to
    // them alone: a key whose press changed the screen must not act again on
    // the new screen when it comes up.
    std::unordered_map<int, std::vector<std::weak_ptr<Registration>>> keyDownTo;

    static bool active(const Registration& r) { return !r.removed && !r.paused && r.listener->isEnabled(); }

    // The callers have checked that the listener is not null and not registered yet. A null node
    // means fixed priority.
    void add(EventListener* listener, Node* node, int priority) {
        auto reg = std::make_shared<Registration>();
        reg->listener = listener;
        reg->node = node;
        reg->priority = priority;
        reg->order = nextOrder++;
        if (node) {
            // A listener added to a node that is not running starts paused as well, though the
            // node does not enter pausedNodes; resumeEventListenersForTarget() lifts both kinds of
            // pause.
            reg->paused = pausedNodes.count(node) > 0 || !node->isRunning();
            byNode[node].push_back(reg);
        }
        listener->registered_ = true;
        regs.push_back(std::move(reg));
    }

    // Unhooks the registration; the caller keeps `reg` alive until the
    // containers are consistent (a listener's release can destroy a node).
    void unhook(const RegPtr& reg) {
        // A dispatch in progress may still have this registration in its list, and this flag is
        // what makes it skip the entry. regs is left alone here because removeWhere() is walking
        // it.
        reg->removed = true;
        reg->listener->registered_ = false;
        // Claims must not outlive the registration, or a listener added again would receive moves
        // of a touch it claimed in its earlier life.
        if (reg->listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(reg->listener.get())->claimed_.clear();
        if (reg->node) {
            auto it = byNode.find(reg->node);
            if (it != byNode.end()) {
                auto& v = it->second;
                v.erase(std::remove(v.begin(), v.end(), reg), v.end());
                if (v.empty()) byNode.erase(it);
            }
        }
    }

    void removeWhere(const std::function<bool(const Registration&)>& match) {
        // Holds the registrations beyond the erase below. Their release may run a node's
        // destructor that removes more listeners, and by then regs is no longer being walked or
        // changed.
        std::vector<RegPtr> gone;
        for (const auto& reg : regs) {
            if (match(*reg)) {
                unhook(reg);
                gone.push_back(reg);
            }
        }
        if (gone.empty()) return;
        regs.erase(std::remove_if(regs.begin(), regs.end(), [](const RegPtr& r) { return r->removed; }), regs.end());
        // `gone` is released here.
    }

    // Listeners of the wanted types in delivery order: fixed priority < 0,
    // then the scene graph topmost first, then fixed priority > 0.
    std::vector<RegPtr> ordered(bool touches, EventListener::Type other = EventListener::Type::KEYBOARD) const {
        // The second parameter counts only when touches is false; both touch types are always
        // collected together and told apart by dispatchTouches().
        auto wanted = [touches, other](const Registration& r) {
            EventListener::Type type = r.listener->getType();
            return touches ? isTouchType(type) : type == other;
        };
        std::vector<RegPtr> fixed;
        bool anySceneGraph = false;
        for (const auto& reg : regs) {
            if (!wanted(*reg)) continue;
            if (reg->node) {
                anySceneGraph = true;
            } else {
                fixed.push_back(reg);
            }
        }
        // The sort is stable and regs is in order of adding, so equal priorities keep that order.
        // Priorities 5, -1, 5 give -1, then the scene graph, then the two fives as they were
        // added.
        std::stable_sort(fixed.begin(), fixed.end(),
                         [](const RegPtr& a, const RegPtr& b) { return a->priority < b->priority; });
        std::vector<RegPtr> out;
        auto firstPositive = std::find_if(fixed.begin(), fixed.end(), [](const RegPtr& r) { return r->priority > 0; });
        out.insert(out.end(), fixed.begin(), firstPositive);

        Scene* scene = Director::getInstance()->getRunningScene();
        // The walk visits and sorts the whole scene, so it is done only when a wanted listener
        // hangs on a node. Nodes outside the running scene are not reached, and their listeners
        // get nothing.
        if (anySceneGraph && scene) {
            std::vector<Node*> drawn;
            walkDrawOrder(scene, drawn);
            // Last drawn is topmost, hence the reverse walk. Listeners of the same node stay in
            // order of adding.
            for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
                auto found = byNode.find(*it);
                if (found == byNode.end()) continue;
                for (const RegPtr& r : found->second)
                    if (wanted(*r)) out.push_back(r);
            }
        }
        out.insert(out.end(), firstPositive, fixed.end());
        return out;
    }

    // Goes through regs and not a dispatch list, so it also clears claims of listeners that are
    // paused, disabled or not in the running scene.
    void dropClaims(int touchId) {
        for (const auto& reg : regs) {
            if (reg->listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(reg->listener.get())->claimed_;
            claimed.erase(std::remove(claimed.begin(), claimed.end(), touchId), claimed.end());
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

// Also clears the registered mark on the listeners, so those that outlive the dispatcher can be
// registered again.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    impl_->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // ordered() splits the fixed listeners at the first priority above 0, so a 0 would land in
    // front of the scene graph together with the negative ones.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's; use a non-zero priority");
        return;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is already registered");
        return;
    }
    impl_->add(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    impl_->removeWhere([listener](const Registration& r) { return r.listener.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // Forgets the pause even if there are no listeners, since a later node at the same address
    // would otherwise start out paused.
    impl_->pausedNodes.erase(target);
    if (impl_->byNode.count(target))
        impl_->removeWhere([target](const Registration& r) { return r.node == target; });
    if (recursive) {
        // Walks a copy, because releasing a listener can run code that changes the children.
        RefVector<Node> kids(target->getChildren());
        for (Node* child : kids) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    impl_->removeWhere([](const Registration&) { return true; });
    impl_->pausedNodes.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    impl_->pausedNodes.insert(target);
    auto it = impl_->byNode.find(target);
    if (it != impl_->byNode.end())
        for (const RegPtr& r : it->second) r->paused = true;
    // No copy of the children is needed here: pausing only sets flags and runs no callbacks.
    if (recursive)
        for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    impl_->pausedNodes.erase(target);
    auto it = impl_->byNode.find(target);
    if (it != impl_->byNode.end())
        for (const RegPtr& r : it->second) r->paused = false;
    if (recursive)
        for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
}

// Works in two rounds. Each touch is first offered to the one-by-one listeners; those that nobody
// swallowed then go together to the all-at-once listeners. If touches 1 and 2 begin and 1 is
// swallowed, onTouchesBegan gets only 2.
void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (!enabled_ || touches.empty() || impl_->regs.empty()) return;
    RefVector<Touch> held;  // a callback must not free a touch we still hand out
    for (Touch* t : touches)
        if (t) held.pushBack(t);
    if (held.empty()) return;
    const std::vector<RegPtr> list = impl_->ordered(true);
    const bool ending = phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;

    // One event serves the whole call, so stopping it ends delivery for the remaining touches and
    // for the all-at-once listeners too.
    Event event(Event::Type::TOUCH);
    std::vector<Touch*> rest;  // touches no one-by-one listener swallowed
    for (Touch* touch : held) {
        const int id = touch->getId();
        if (phase == TouchPhase::BEGAN) impl_->dropClaims(id);  // a stale claim must not catch a new touch
        bool swallowed = false;
        for (const RegPtr& reg : list) {
            if (reg->listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE || !Impl::active(*reg)) continue;
            RefPtr<EventListener> keep = reg->listener;
            auto* l = static_cast<EventListenerTouchOneByOne*>(keep.get());
            event.setCurrentTarget(reg->node);
            if (phase == TouchPhase::BEGAN) {
                auto began = l->onTouchBegan;  // copies: a callback may replace its own function
                bool claimed = began && began(touch, &event);
                // A listener that removed itself in the callback gets no claim, since unhook() has
                // already cleared its list. Its answer still counts for swallowing.
                if (claimed && !reg->removed && !l->hasClaimed(id)) l->claimed_.push_back(id);
                swallowed = claimed && l->isSwallowTouches();
            } else {
                // Later phases reach only listeners that claimed the touch when it began. Several
                // can hold a claim on one touch if those in front do not swallow.
                if (!l->hasClaimed(id)) continue;
                // The claim goes before the handler runs, so if the handler dispatches the end of
                // the same touch again, this listener is not called twice.
                if (ending) l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), id), l->claimed_.end());
                auto handler = phase == TouchPhase::MOVED   ? l->onTouchMoved
                               : phase == TouchPhase::ENDED ? l->onTouchEnded
                                                            : l->onTouchCancelled;
                if (handler) handler(touch, &event);
                swallowed = l->isSwallowTouches();
            }
            if (swallowed || event.isStopped()) break;
        }
        // Listeners behind a swallowing one, and inactive ones, were not reached above and may
        // still hold a claim. This comes before the stop check so that a stopped event clears them
        // too.
        if (ending) impl_->dropClaims(id);
        if (event.isStopped()) return;
        if (!swallowed) rest.push_back(touch);
    }
    if (rest.empty()) return;

    for (const RegPtr& reg : list) {
        if (reg->listener->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE || !Impl::active(*reg)) continue;
        RefPtr<EventListener> keep = reg->listener;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(keep.get());
        auto handler = phase == TouchPhase::BEGAN   ? l->onTouchesBegan
                       : phase == TouchPhase::MOVED ? l->onTouchesMoved
                       : phase == TouchPhase::ENDED ? l->onTouchesEnded
                                                    : l->onTouchesCancelled;
        event.setCurrentTarget(reg->node);
        if (handler) handler(rest, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed, char typed) {
    if (!enabled_ || impl_->regs.empty()) return;
    std::vector<RegPtr> list = impl_->ordered(false);
    if (pressed) {
        auto& to = impl_->keyDownTo[keyCode];
        to.clear();
        // Recorded before any callback runs. A listener that the press does not reach because the
        // event was stopped therefore still gets the release.
        for (const RegPtr& reg : list)
            if (Impl::active(*reg)) to.push_back(reg);
    } else if (auto down = impl_->keyDownTo.find(keyCode); down != impl_->keyDownTo.end()) {
        // Registrations released since the press no longer lock and drop out. If none is left, the
        // release reaches nobody; it does not fall back to all listeners.
        std::unordered_set<const Registration*> sawPress;
        for (const auto& weak : down->second)
            if (RegPtr reg = weak.lock()) sawPress.insert(reg.get());
        impl_->keyDownTo.erase(down);
        list.erase(std::remove_if(list.begin(), list.end(), [&](const RegPtr& r) { return !sawPress.count(r.get()); }),
                   list.end());
    }
    // A release without its press (the key was down before we listened) goes to all.
    EventKeyboard event(typed);
    for (const RegPtr& reg : list) {
        if (!Impl::active(*reg)) continue;
        RefPtr<EventListener> keep = reg->listener;
        // The cast relies on ordered(false) letting through keyboard listeners only.
        auto* l = static_cast<EventListenerKeyboard*>(keep.get());
        auto handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        event.setCurrentTarget(reg->node);
        if (handler) handler(keyCode, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchMouseScroll(const Vec2& location, float scrollX, float scrollY, int modifiers) {
    if (!enabled_ || impl_->regs.empty()) return;
    const std::vector<RegPtr> list = impl_->ordered(false, EventListener::Type::MOUSE);
    EventMouse event(location, scrollX, scrollY, modifiers);
    for (const RegPtr& reg : list) {
        if (!Impl::active(*reg)) continue;
        RefPtr<EventListener> keep = reg->listener;
        // A copy, so the callback may replace or clear its own function while it runs.
        auto handler = static_cast<EventListenerMouse*>(keep.get())->onMouseScroll;
        event.setCurrentTarget(reg->node);
        if (handler) handler(&event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
