/*
 * Keeps the target and the clock of actions: step() adds up time and passes update() a progress
 * from 0 to 1. startWithTarget() must come first, as it resets the progress and lets an action run
 * again.
 */
#include "engine/scene/actions/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::setDuration(float seconds) {
    duration_ = (std::isnan(seconds) || seconds < 0) ? 0.0f : seconds;
}

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    elapsed_ = 0;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(0.0f, dt);
    float t = 1.0f;
    // A zero duration is already done, so it skips this division and goes straight to 1.
    if (!isDone()) t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(t);
}

// Time stepped past the end: 1.25 elapsed of 1 gives 0.25.
double ActionInterval::getOvershoot() const { return std::max(0.0, elapsed_ - duration_); }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1.0f);
}

}  // namespace engine
