#include "engine/scene/actions/ActionManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/actions/Action.h"

namespace engine {

// Targets live in a vector in order of their first action, so every run steps
// them in the same order; the hash map is only for lookups. While update() runs,
// removals only null out slots and mark entries dead; the vectors are compacted
// once the update is over. Objects are released after the containers are
// consistent again, because a release can destroy a node whose destructor calls
// back into us.
struct ActionManager::Impl {
    struct Entry {
        Node* target = nullptr;                // not retained: a node removes its actions as it dies
        std::vector<RefPtr<Action>> actions;   // order of adding; null = removed
        size_t live = 0;
        bool paused = false;
        bool dead = false;
    };

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Node*, Entry*> index;
    // Targets paused while they had no actions (their next actions start paused).
    std::unordered_set<const Node*> pausedIdle;
    int updating = 0;
    size_t deadEntries = 0;
    bool slotsDirty = false;

    Entry* find(const Node* target) const {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    // Takes the action out of its slot; the caller releases it.
    RefPtr<Action> takeSlot(Entry* e, size_t i) {
        RefPtr<Action> action = std::move(e->actions[i]);
        e->actions[i] = nullptr;
        if (action) {
            action->managed_ = false;
            if (updating) action->halted_ = true;
            --e->live;
            slotsDirty = true;
            if (e->live == 0) retire(e);
        }
        return action;
    }

    void retire(Entry* e) {
        if (e->dead) return;
        if (e->paused && e->target) pausedIdle.insert(e->target);
        e->dead = true;
        ++deadEntries;
        index.erase(e->target);
    }

    // Takes every action of the entry out; forgets its pause state too.
    std::vector<RefPtr<Action>> takeAll(Entry* e) {
        std::vector<RefPtr<Action>> taken;
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (!e->actions[i]) continue;
            taken.push_back(std::move(e->actions[i]));
            e->actions[i] = nullptr;
            taken.back()->managed_ = false;
            if (updating) taken.back()->halted_ = true;
        }
        e->live = 0;
        slotsDirty = true;
        e->paused = false;
        retire(e);
        pausedIdle.erase(e->target);
        return taken;
    }

    void compact() {
        if (updating) return;
        if (slotsDirty) {
            for (auto& e : entries) {
                if (e->dead) continue;
                auto& a = e->actions;
                a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
            }
            slotsDirty = false;
        }
        if (deadEntries) {
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e->dead; }),
                          entries.end());
            deadEntries = 0;
        }
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->managed_) {
        log("ActionManager: the action is already running");
        return;
    }
    Impl::Entry* e = impl_->find(target);
    if (!e) {
        auto entry = std::make_unique<Impl::Entry>();
        entry->target = target;
        entry->paused = paused || impl_->pausedIdle.erase(target) > 0;
        e = entry.get();
        impl_->entries.push_back(std::move(entry));
        impl_->index[target] = e;
    }
    action->halted_ = false;
    action->managed_ = true;
    e->actions.emplace_back(action);
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> taken;
    for (auto& e : impl_->entries) {
        if (e->dead) continue;
        auto some = impl_->takeAll(e.get());
        for (auto& a : some) taken.push_back(std::move(a));
    }
    impl_->pausedIdle.clear();
    impl_->compact();
    // `taken` is released here, with the containers in order.
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    std::vector<RefPtr<Action>> taken;
    if (Impl::Entry* e = impl_->find(target)) taken = impl_->takeAll(e);
    impl_->pausedIdle.erase(target);
    impl_->compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    RefPtr<Action> taken;
    if (Impl::Entry* e = impl_->find(action->getOriginalTarget())) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i].get() == action) {
                taken = impl_->takeSlot(e, i);
                break;
            }
        }
    }
    impl_->compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    RefPtr<Action> taken;
    if (Impl::Entry* e = impl_->find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] && e->actions[i]->getTag() == tag) {
                taken = impl_->takeSlot(e, i);
                break;
            }
        }
    }
    impl_->compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    std::vector<RefPtr<Action>> taken;
    if (Impl::Entry* e = impl_->find(target)) {
        for (size_t i = 0; i < e->actions.size() && !e->dead; ++i) {
            if (e->actions[i] && e->actions[i]->getTag() == tag) taken.push_back(impl_->takeSlot(e, i));
        }
    }
    impl_->compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    if (Impl::Entry* e = impl_->find(target)) {
        for (const auto& a : e->actions)
            if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Impl::Entry* e = impl_->find(target);
    return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : impl_->entries)
        if (!e->dead) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    if (Impl::Entry* e = impl_->find(target)) {
        e->paused = true;
    } else {
        impl_->pausedIdle.insert(target);
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Entry* e = impl_->find(target)) e->paused = false;
    impl_->pausedIdle.erase(target);
}

bool ActionManager::isTargetPaused(Node* target) const {
    if (Impl::Entry* e = impl_->find(target)) return e->paused;
    return impl_->pausedIdle.count(target) > 0;
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    ++m.updating;
    // Targets and actions added during this update start stepping next frame.
    const size_t entryCount = m.entries.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Impl::Entry* e = m.entries[i].get();
        if (e->dead || e->paused) continue;
        // Keeps the node alive while its actions run: an action that removes its
        // own node must not have it freed under its feet. It may die right after.
        RefPtr<Node> keep(e->target);
        const size_t actionCount = e->actions.size();
        for (size_t j = 0; j < actionCount && !e->dead && !e->paused; ++j) {
            RefPtr<Action> action = e->actions[j];
            if (!action) continue;
            action->step(dt);
            if (e->dead || e->actions[j] != action) continue;  // removed while stepping
            if (action->isDone()) {
                action->stop();
                // stop() may have removed it already (or everything).
                if (!e->dead && e->actions[j] == action) {
                    RefPtr<Action> finished = m.takeSlot(e, j);
                    finished->halted_ = false;
                }
            }
        }
    }
    --m.updating;
    m.compact();
}

}  // namespace engine
