/*
 * Wraps an action so that it moves only on the ticks of one clock shared by all wrappers. Each
 * step adds its time to a backlog, and on a tick the whole backlog goes to the inner action at
 * once, so its speed over time stays the same. A clone or a reverse gets a wrapper of its own.
 */
#include "game/ui/front/BeatAction.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/loop/Director.h"

BeatAction* BeatAction::create(engine::Action* action) { return engine::makeAutoreleased<BeatAction>(action); }

bool BeatAction::init(engine::Action* action) {
    if (!action) {
        engine::log("BeatAction: no action");
        return false;
    }
    inner_ = action;
    return true;
}

BeatAction* BeatAction::clone() const { return create(inner_->clone()); }

BeatAction* BeatAction::reverse() const {
    engine::Action* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

bool BeatAction::isDone() const { return inner_->isDone(); }

void BeatAction::startWithTarget(engine::Node* target) {
    Action::startWithTarget(target);
    pending_ = 0;
    inner_->startWithTarget(target);
}

void BeatAction::stop() {
    inner_->stop();
    Action::stop();
}

void BeatAction::step(float dt) {
    if (!target_) return;
    pending_ += dt;
    if (!onBeat()) return;
    const float due = pending_;
    pending_ = 0;
    inner_->step(due);
}

bool BeatAction::onBeat() {
    // One clock for all, advanced once a frame by the frame's step.
    static unsigned frame = 0;
    static bool started = false, ticks = false;
    static double clock = 0;
    static long long beat = 0;
    const engine::Director* director = engine::Director::getInstance();
    if (started && director->getTotalFrames() == frame) return ticks;
    started = true;
    frame = director->getTotalFrames();
    // Time is added once a frame, by the first caller. At 60 frames a second the clock stands at
    // 0.5 beats, then 1.0, so every second frame ticks.
    clock += director->getDeltaTime();
    // A hair over each beat's start, so the sum's rounding never moves a tick.
    const auto now = static_cast<long long>(std::floor(clock * kBeatsPerSecond + 1e-4));
    ticks = now != beat;
    beat = now;
    return ticks;
}
