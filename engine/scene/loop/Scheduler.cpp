/*
 * Keeps timers and per-frame callbacks per target address and fires them from update(), which runs
 * posted functions first, then updates by priority, then timers. Entries are shared pointers:
 * update() walks copies of the lists, while unscheduling sets a removed flag that the walk checks,
 * so callbacks may change the lists freely. Pausing is a separate set of addresses consulted just
 * before each callback. Only the posted functions are guarded by the mutex; the rest must stay on
 * the thread that calls update().
 */
#include "engine/scene/loop/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;  // a 1 s timer stepped by 1/60 s fires on frame 60
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::findEntry(void* target) {
    for (TargetEntry& e : entries_)
        if (e.target == target) return &e;
    return nullptr;
}

const Scheduler::TargetEntry* Scheduler::findEntry(void* target) const {
    for (const TargetEntry& e : entries_)
        if (e.target == target) return &e;
    return nullptr;
}

bool Scheduler::hasAnything(void* target) const {
    if (const TargetEntry* e = findEntry(target); e && !e->timers.empty()) return true;
    return isUpdateScheduled(target);
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || !target) return;
    // The paused argument counts only for a target with nothing scheduled yet; passing false never
    // resumes a target that is already paused.
    if (!hasAnything(target) && paused_.find(target) == paused_.end() && paused) paused_[target] = true;
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entries_.push_back(TargetEntry{target, {}});
        entry = &entries_.back();
    }
    for (auto& timer : entry->timers) {
        if (timer->key == key && !timer->removed) {
            // The elapsed time is kept, so a shortened interval may already be due at the next
            // update; the new callback, repeat and delay are dropped.
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->delayDone = delay <= 0;
    entry->timers.push_back(std::move(timer));
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(SchedulerFunc callback, void* target, float delay, const std::string& key) {
    // With no delay this fires at the next update, since a zero interval is always due; repeat 0
    // makes that firing the last.
    schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
}

void Scheduler::scheduleUpdate(SchedulerFunc callback, void* target, int priority, bool paused) {
    if (!callback || !target) return;
    if (!hasAnything(target) && paused_.find(target) == paused_.end() && paused) paused_[target] = true;
    for (auto& u : updates_) {
        if (u->target == target && !u->removed) {
            // The entry keeps its old priority and place in line.
            u->callback = std::move(callback);
            return;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    // Inserting after equal priorities keeps their scheduling order: a new 0 among 0, 0, 1 goes to
    // index 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto it = updates_.begin(); it != updates_.end(); ++it) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            updates_.erase(it);
            return;
        }
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    auto& timers = entry->timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->removed = true;
            timers.erase(it);
            break;
        }
    }
    if (timers.empty()) {
        // Erasing shifts the later entries, so TargetEntry pointers must not be held across this
        // call. The pause mark stays.
        entries_.erase(entries_.begin() + (entry - entries_.data()));
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TargetEntry* entry = findEntry(target)) {
        for (auto& timer : entry->timers) timer->removed = true;
        entries_.erase(entries_.begin() + (entry - entries_.data()));
    }
    unscheduleUpdate(target);
    // Targets are bare addresses, so a mark left here would pause a new object created at the same
    // one.
    paused_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& entry : entries_)
        for (auto& timer : entry.timers) timer->removed = true;
    entries_.clear();
    // The flags stop a running update() from calling what its copies still hold; functions already
    // posted are kept.
    for (auto& u : updates_) u->removed = true;
    updates_.clear();
    paused_.clear();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry) return false;
    for (const auto& timer : entry->timers)
        if (timer->key == key && !timer->removed) return true;
    return false;
}

bool Scheduler::isUpdateScheduled(void* target) const {
    for (const auto& u : updates_)
        if (u->target == target && !u->removed) return true;
    return false;
}

void Scheduler::pauseTarget(void* target) {
    if (target) paused_[target] = true;
}

void Scheduler::resumeTarget(void* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(void* target) const { return paused_.find(target) != paused_.end(); }

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(functionsMutex_);
    functions_.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    {
        std::vector<std::function<void()>> functions;
        {
            std::lock_guard<std::mutex> lock(functionsMutex_);
            functions.swap(functions_);
        }
        // Run with the mutex free, so a function may post another without deadlock; that one waits
        // for the next update.
        for (auto& f : functions) f();
    }

    dt *= timeScale_;

    // Snapshots: callbacks may add or remove entries (their own included).
    std::vector<std::shared_ptr<UpdateEntry>> updates(updates_);
    for (auto& u : updates) {
        if (u->removed || isTargetPaused(u->target)) continue;
        SchedulerFunc callback = u->callback;  // the entry may be replaced inside
        callback(dt);
    }

    // Taken after the updates have run: a timer they schedule is stepped this frame, while one
    // scheduled by a timer callback waits for the next.
    std::vector<std::pair<void*, std::shared_ptr<Timer>>> timers;
    for (auto& entry : entries_)
        for (auto& timer : entry.timers) timers.emplace_back(entry.target, timer);

    for (auto& [target, timer] : timers) {
        // Checked per timer, so a pause made by an earlier callback holds at once; a paused timer
        // gathers no time.
        if (timer->removed || isTargetPaused(target)) continue;
        timer->elapsed += dt;
        bool fire = false;
        double passed = 0;
        if (!timer->delayDone) {
            if (timer->elapsed + kEpsilon >= timer->delay) {
                fire = true;
                passed = timer->elapsed;
                timer->elapsed -= timer->delay;
                if (timer->elapsed < 0) timer->elapsed = 0;
                timer->delayDone = true;
                // The first interval counts from this firing: with delay 1, interval 0.5 and steps
                // of 0.3, it fires at 1.2 and next at 1.8.
                if (timer->interval > 0) timer->elapsed = 0;
            }
        } else if (timer->interval <= 0) {
            fire = true;
            passed = timer->elapsed;
            timer->elapsed = 0;
        } else if (timer->elapsed + kEpsilon >= timer->interval) {
            fire = true;
            passed = timer->elapsed;
            // The excess carries over, so the rate does not drift: interval 0.5 with steps of 0.3
            // fires at 0.6 and keeps 0.1. A step spanning several intervals still fires once, the
            // rest following in later updates.
            timer->elapsed -= timer->interval;
            // Firing within kEpsilon before the interval is full leaves a tiny negative remainder.
            if (timer->elapsed < 0) timer->elapsed = 0;
        }
        if (!fire) continue;
        ++timer->timesFired;
        // Repeat 2 makes the third firing the last, as timesFired is then 3.
        bool last = timer->repeat != REPEAT_FOREVER && timer->timesFired > timer->repeat;
        if (last) {
            // Remove first, so the callback may schedule the same key again.
            std::string key = timer->key;
            SchedulerFunc callback = timer->callback;
            unschedule(key, target);
            callback(static_cast<float>(passed));
        } else {
            timer->callback(static_cast<float>(passed));
        }
    }
}

}  // namespace engine
