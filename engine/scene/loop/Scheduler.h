#pragma once
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

// Timers and per-frame updates keyed by (target, key). A target is any address
// (a node, a singleton); pausing a target pauses all of its timers. Callbacks may
// schedule, unschedule or destroy anything, their own target included.
class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    // Fires after `delay`, then every `interval` seconds (0: every frame), in all
    // repeat + 1 times (REPEAT_FOREVER: until unscheduled). The callback gets the
    // time since it last fired. Scheduling an existing (target, key) again only
    // changes its interval.
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key);
    void scheduleOnce(SchedulerFunc callback, void* target, float delay, const std::string& key);

    // Every frame, before the timers; lower priority runs first.
    void scheduleUpdate(SchedulerFunc callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;
    bool isUpdateScheduled(void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Thread-safe: runs the function on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> function);

    void update(float dt);

private:
    struct Timer {
        std::string key;
        SchedulerFunc callback;
        float interval = 0;
        unsigned repeat = 0;
        float delay = 0;
        double elapsed = 0;
        bool delayDone = false;
        unsigned timesFired = 0;
        bool removed = false;
    };
    struct TargetEntry {
        void* target = nullptr;
        std::vector<std::shared_ptr<Timer>> timers;  // order of scheduling
    };
    struct UpdateEntry {
        SchedulerFunc callback;
        void* target = nullptr;
        int priority = 0;
        bool removed = false;
    };

    TargetEntry* findEntry(void* target);
    const TargetEntry* findEntry(void* target) const;
    bool hasAnything(void* target) const;

    // Targets in order of first scheduling, so every run fires timers in the same order.
    std::vector<TargetEntry> entries_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::unordered_map<void*, bool> paused_;
    float timeScale_ = 1.0f;
    std::mutex functionsMutex_;
    std::vector<std::function<void()>> functions_;
};

}  // namespace engine
