/*
 * Drives a wrapped interval action through a curve. An ease takes over the inner action's
 * duration, lets its own base class count the time, and hands the inner action a reshaped progress
 * value through update(), so the inner step() is not called here. Starting and stopping are passed
 * on to the inner action, which must be set before either happens. Clones and reverses are built
 * around a new copy or reverse of the inner action, so no running state is shared.
 */
#include "engine/scene/actions/ActionEase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ease: no action");
        return false;
    }
    inner_ = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The curve is skipped at the end because pow() or cos() may round to just below 1, and actions
// such as Sequence and ScaleTo finish on t >= 1.
void ActionEase::update(float t) { inner_->update(t >= 1.0f ? 1.0f : ease(t)); }

namespace {
// NaN fails the comparison and infinity fails isfinite(). Zero must be refused because the rate is
// also used as a divisor.
bool validRate(float rate) {
    if (rate > 0 && std::isfinite(rate)) return true;
    log("ease: rate %g is not positive", static_cast<double>(rate));
    return false;
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseIn>(action, rate); }

bool EaseIn::init(ActionInterval* action, float rate) {
    if (!validRate(rate) || !initWithAction(action)) return false;
    rate_ = rate;
    return true;
}

EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }

EaseIn* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, 1.0f / rate_) : nullptr;
}

// With rate 2, halfway through the time the inner action is at 0.25.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseOut>(action, rate); }

bool EaseOut::init(ActionInterval* action, float rate) {
    if (!validRate(rate) || !initWithAction(action)) return false;
    rate_ = rate;
    return true;
}

EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }

EaseOut* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, 1.0f / rate_) : nullptr;
}

float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return makeAutoreleased<EaseSineInOut>(action); }

EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }

EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// A quarter of the way in, the inner action is at about 0.146; at half time it is at 0.5.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }

EaseSteps* EaseSteps::create(ActionInterval* action, int steps) { return makeAutoreleased<EaseSteps>(action, steps); }

bool EaseSteps::init(ActionInterval* action, int steps) {
    if (!initWithAction(action)) return false;
    // At least one step, since ease() divides by this value.
    steps_ = std::max(steps, 1);
    return true;
}

EaseSteps* EaseSteps::clone() const { return create(inner_->clone(), steps_); }

EaseSteps* EaseSteps::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, steps_) : nullptr;
}

// With 4 steps, t = 0.6 gives floor(2.4) / 4 = 0.5. The last jump to 1 comes from
// ActionEase::update().
float EaseSteps::ease(float t) const { return std::floor(t * static_cast<float>(steps_)) / static_cast<float>(steps_); }

}  // namespace engine
