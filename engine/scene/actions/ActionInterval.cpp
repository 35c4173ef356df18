/*
 * Implements the actions that run over time, and the wrappers that chain, combine, repeat or
 * re-time other actions. Parameters are stored by init(), the node's state is recorded by
 * startWithTarget(), and update(t) computes the node's state from that record instead of adding
 * small increments. Sequence, Spawn, Repeat and ReverseTime drive their parts with progress values
 * through update(), while RepeatForever and Speed pass seconds on through step(). An action must
 * be started before it is updated, since the recorded start values are otherwise stale or unset.
 */
#include "engine/scene/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Slack for comparing times with the end of a part. Without it, a frame that lands a rounding
// error short of the end would leave the part running for one more frame.
constexpr double kEps = ActionInterval::kTimeEpsilon;

// Works in float so that a falling value does not wrap around, then rounds to nearest: from 255 to
// 0 at t = 0.5 gives 127.5, stored as 128. The clamp keeps a t outside [0, 1] within a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// MoveBy / MoveTo -----------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return makeAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

// Both positions begin equal, so the first update sees no outside movement. The target must not be
// null, as it is read here.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last frame shifts our path with it.
    start_ += target_->getPosition() - previous_;
    target_->setPosition(start_ + delta_ * t);
    // Read back from the node, so that any adjustment made by setPosition() is not taken for an
    // outside move in the next update.
    previous_ = target_->getPosition();
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    initWithDuration(duration);
    end_ = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// The distance is known only now, because it depends on where the node stands. origin_ keeps the
// first start position, so that update() can tell whether start_ has been shifted since.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    origin_ = start_;
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    MoveBy::update(t);
    // start + (end - start) can miss end by a rounding step.
    if (target_ && t >= 1.0f && start_ == origin_) {
        // Reached only when nothing else moved the node during the run. After an outside move the
        // node ends at the shifted position, not at end_.
        target_->setPosition(end_);
        // Must follow the correction above, or a later update would count it as an outside move.
        previous_ = target_->getPosition();
    }
}

// Scale ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the exact end values, which the interpolation below could miss by a rounding step.
    if (t >= 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

// The factors are kept apart from endX_ and endY_, which startWithTarget() overwrites with
// absolute scales. clone() and reverse() must therefore read byX_ and byY_.
bool ScaleBy::init(float duration, float factorX, float factorY) {
    ScaleTo::init(duration, factorX, factorY);
    byX_ = factorX;
    byY_ = factorY;
    return true;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

// A factor of 2 reverses to 0.5. A zero factor has no inverse, so there is no reverse.
ScaleBy* ScaleBy::reverse() const {
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1.0f / byX_, 1.0f / byY_);
}

// Turns the factors into an end scale for this run: from 1.5 with factor 2 the node ends at 3.
// Each new start multiplies again, so repeated rounds go 1, 2, 4, 8.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// Rotate ---------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) { return makeAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    initWithDuration(duration);
    angle_ = degrees;
    return true;
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

// The angle is used in full, so 720 degrees makes two turns, unlike RotateTo, which takes the
// short way.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Sets an absolute angle from the recorded start. Rotation applied by others during the run is
// overwritten, not added as in MoveBy.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) { return makeAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    initWithDuration(duration);
    end_ = degrees;
    return true;
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

// From 350 to 10 degrees the difference is -340, which remainder() turns into 20. The node then
// ends at 370, the same direction as 10 but a different number.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    diff_ = std::remainder(end_ - start_, 360.0f);  // in [-180, 180]: the short way
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

// Jump -----------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, unsigned jumps) {
    initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Moves along a straight line like MoveBy and adds a vertical hop to it. The horizontal part and
// the line itself do not depend on the number of jumps.
void JumpBy::update(float t) {
    if (!target_) return;
    float hop = 0;
    // With no jumps this is a plain move. At the end the hop is left at zero, so that the landing
    // does not depend on how fmod() rounds.
    if (jumps_ > 0 && t < 1.0f) {
        // Progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, the top of the first
        // hop, and t = 0.5 gives 0, back on the line.
        float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        // A parabola that is 0 at both ends of the hop and reaches height_ in the middle, where 4
        // * 0.5 * 0.5 = 1.
        hop = height_ * 4.0f * frac * (1.0f - frac);
    }
    start_ += target_->getPosition() - previous_;
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + hop));
    // Includes the hop, so the hop is not mistaken for an outside move and start_ stays on the
    // ground line.
    previous_ = target_->getPosition();
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

// The zero delta is a placeholder: startWithTarget() works out the real one from the node's
// position.
bool JumpTo::init(float duration, const Vec2& position, float height, unsigned jumps) {
    JumpBy::init(duration, Vec2(), height, jumps);
    end_ = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// Fade -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

// Starts from the current opacity, so a fade that replaces a half-finished one continues without a
// jump.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// The pair is fixed: the reverse is a full fade out, not a return to the opacity the node had
// before.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// Tint -----------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}
TintTo* TintTo::create(float duration, const Color3B& color) { return makeAutoreleased<TintTo>(duration, color); }

bool TintTo::init(float duration, const Color3B& color) {
    initWithDuration(duration);
    to_ = color;
    return true;
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // The channels are blended separately, each rounded on its own.
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

TintBy* TintBy::create(float duration, int16_t red, int16_t green, int16_t blue) {
    return makeAutoreleased<TintBy>(duration, red, green, blue);
}

bool TintBy::init(float duration, int16_t red, int16_t green, int16_t blue) {
    initWithDuration(duration);
    dr_ = red;
    dg_ = green;
    db_ = blue;
    return true;
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum may leave the byte range, so it is rounded first and clamped after: 200 with a
    // change of 100 stops at 255 instead of wrapping to 44. lerpByte() cannot serve here, as it
    // takes its end value as a byte.
    auto channel = [t](uint8_t from, int16_t by) {
        long v = std::lround(static_cast<float>(from) + static_cast<float>(by) * t);
        return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
    };
    target_->setColor(Color3B(channel(from_.r, dr_), channel(from_.g, dg_), channel(from_.b, db_)));
}

// Blink ----------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned blinks) { return makeAutoreleased<Blink>(duration, blinks); }

bool Blink::init(float duration, unsigned blinks) {
    initWithDuration(duration);
    blinks_ = blinks;
    return true;
}

Blink* Blink::clone() const { return create(duration_, blinks_); }

// Remembered so that a node that was hidden before the blink is hidden again after it.
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Also keeps a blink count of zero away from the division below.
    if (t >= 1.0f || blinks_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink: hidden for the first half of its slice, shown for the second.
    float slice = 1.0f / static_cast<float>(blinks_);
    // Position within the current slice. With 2 blinks a slice is 0.5 long: t = 0.1 is in the
    // first half, so the node is hidden, and t = 0.3 is past 0.25, so it is shown.
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// Restores the visibility when the action is stopped in a hidden phase. After a normal end this
// sets the same value again.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// DelayTime ------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }

// Sequence -------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

// Builds ends_, where entry i is the time at which part i finishes, counted from the start of the
// sequence. Parts of 1 s and 2 s give ends of 1 and 3. The sum is kept in double so that rounding
// does not build up over many parts. One null part rejects the whole list.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("Sequence: no actions");
        return false;
    }
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("Sequence: a part is null");
            return false;
        }
        parts_.emplace_back(action);
        total += action->getDuration();
        ends_.push_back(total);
    }
    initWithDuration(static_cast<float>(total));
    return true;
}

// The parts are cloned too, because each holds the running state of its own run.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& part : parts_) copies.push_back(part->clone());
    return create(copies);
}

// Reverses each part and their order. A single part without a reverse makes the whole sequence
// irreversible.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// No part is started here. update() starts each one when its turn comes, so that it records the
// node as the part before left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Finds the part that belongs to the given time, moving current_ back or forward as needed. One
// call may finish several parts, as after a long frame, and each still gets its start, its final
// update and its stop in order.
void Sequence::update(float t) {
    if (!target_) return;
    const size_t n = parts_.size();
    const double time = static_cast<double>(t) * duration_;
    // Time running backwards (ReverseTime): rewind the part we are in and step
    // back into the previous one.
    while (current_ > 0 && t < 1.0f && time < ends_[current_ - 1] - kEps) {
        // Puts the part being left back at its beginning. Instant parts crossed backwards are
        // reached as well, and they act on any t.
        if (current_ < n && currentStarted_) parts_[current_]->update(0.0f);
        --current_;
        // Marked as started without calling startWithTarget(), so the part keeps the start values
        // it recorded on the way forward instead of taking the node's present state.
        currentStarted_ = true;
    }
    while (current_ < n) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        // Reaching t = 1 finishes all remaining parts, even if the rounded float duration falls
        // short of the last entry in ends_.
        if (t >= 1.0f || time >= ends_[current_] - kEps) {
            // The final update comes before the stop, so a part reaches its end state even when a
            // frame jumps right past it.
            part->update(1.0f);
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // With parts of 1 s and 2 s and a time of 1.5 s, the second part begins at 3 - 2 = 1 and
        // gets (1.5 - 1) / 2 = 0.25. The duration is not zero here: a zero-length part ends where
        // it begins, so the branch above has already finished it.
        double begin = ends_[current_] - part->getDuration();
        part->update(static_cast<float>(std::clamp((time - begin) / part->getDuration(), 0.0, 1.0)));
        break;
    }
}

// Only the running part needs a stop. Earlier ones were stopped on finishing, and later ones have
// not been started.
void Sequence::stop() {
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Spawn ----------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return makeAutoreleased<Spawn>(actions); }

// Lasts as long as the longest part. finished_ has one flag for each part and must stay the same
// size as parts_.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("Spawn: no actions");
        return false;
    }
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("Spawn: a part is null");
            return false;
        }
        parts_.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    finished_.assign(parts_.size(), false);
    initWithDuration(longest);
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& part : parts_) copies.push_back(part->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    // A shorter part ran at the start; reversed, it must end with the whole.
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& part : parts_) {
        FiniteTimeAction* r = part->reverse();
        if (!r) return nullptr;
        // Parts of 3 s and 1 s reverse to the 3 s part beside a 2 s delay followed by the 1 s
        // part, so both end together.
        float lead = duration_ - part->getDuration();
        if (lead > 0) r = Sequence::create(DelayTime::create(lead), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

// All parts start together and record the same state of the node, whatever their lengths.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    for (auto& part : parts_) part->startWithTarget(target);
}

void Spawn::update(float t) {
    if (!target_) return;
    const double time = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        double d = part->getDuration();
        if (t >= 1.0f || time >= d - kEps) {
            // Set before the part's last update, because that update may run a callback that stops
            // this action; stop() then skips the part.
            finished_[i] = true;
            part->update(1.0f);
            part->stop();
        } else {
            // The divisor is above zero here: a part with no length meets the condition above at
            // any time from 0 on.
            part->update(static_cast<float>(time / d));
        }
    }
}

// Finished parts were already stopped in update() and are not stopped twice.
void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!finished_[i]) parts_[i]->stop();
    ActionInterval::stop();
}

// Repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return makeAutoreleased<Repeat>(action, times); }

// Zero repeats are accepted and give a duration of zero; the inner action is then not started at
// all.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action");
        return false;
    }
    inner_ = action;
    times_ = times;
    initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// Works out how many rounds should be complete by now, finishes those still open, then places the
// inner action within the current round. With 3 rounds of 2 s and t = 0.5, the time is 3 s: one
// round is due, and the second stands at (3 - 2) / 2 = 0.5.
void Repeat::update(float t) {
    if (!target_ || completed_ >= times_) return;
    const double innerDuration = inner_->getDuration();
    const double time = static_cast<double>(t) * duration_;
    // All rounds are due at the end, and also when the inner action has no length, since dividing
    // by its duration would make no sense. An instant action thus runs all its rounds in one
    // update.
    unsigned due = times_;
    if (t < 1.0f && innerDuration > kEps)
        due = static_cast<unsigned>(std::min<double>(times_, std::floor((time + kEps) / innerDuration)));
    while (completed_ < due) {
        inner_->update(1.0f);
        inner_->stop();
        ++completed_;
        // Each round starts from where the last one left the node.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_ && innerDuration > kEps) {
        double local = (time - completed_ * innerDuration) / innerDuration;
        inner_->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    }
}

// After the last round the inner action has been stopped and not started again, so it is left
// alone.
void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// RepeatForever --------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return makeAutoreleased<RepeatForever>(action); }

// The duration is not taken from the inner action, because the total has no end.
bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action");
        return false;
    }
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// Calls the Action version, as time is counted by the inner action and not here.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Passes the frame time to the inner action and starts it again each time it ends, carrying the
// extra time over. If a 1 s action stands at 0.9 s and the frame takes 0.3 s, the next round
// starts with 0.2 s already run, so the loop keeps its rhythm.
void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // The limit on rounds bounds the work of one very long frame. Once the action is halted, the
    // inner action is not restarted on a node that has dropped it.
    for (int round = 0; round < kMaxRoundsPerStep && inner_->isDone() && !isHalted(); ++round) {
        // Must be read before the restart, as it belongs to the round that just ended.
        double over = inner_->getOvershoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length action runs once per frame, not in an endless loop.
        if (over <= 0 || inner_->getDuration() <= kEps) break;
        inner_->step(static_cast<float>(over));
    }
}

// ReverseTime ----------------------------------------------------------------

ReverseTime* ReverseTime::create(ActionInterval* action) { return makeAutoreleased<ReverseTime>(action); }

bool ReverseTime::init(ActionInterval* action) {
    if (!action) {
        log("ReverseTime: no action");
        return false;
    }
    inner_ = action;
    initWithDuration(action->getDuration());
    return true;
}

ReverseTime* ReverseTime::clone() const { return create(inner_->clone()); }
// Playing backwards twice is playing forwards, so a copy of the inner action is enough.
ActionInterval* ReverseTime::reverse() const { return inner_->clone(); }

// The inner action starts from the node's present state, although its first update will be near
// its end.
void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// A move from 0 to 100 under this wrapper jumps to about 100 in its first frame and travels back
// to 0. The inner action must therefore accept progress that falls, as Sequence does by stepping
// back through its parts.
void ReverseTime::update(float t) { inner_->update(1.0f - t); }

void ReverseTime::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Speed ----------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) { return makeAutoreleased<Speed>(action, speed); }

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed: no action");
        return false;
    }
    inner_ = action;
    setSpeed(speed);
    return true;
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

// The speed itself is kept; only the inner action is turned around.
Speed* Speed::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

// Negative and NaN speeds become 0, which holds the inner action where it is. Time cannot run
// backwards this way.
void Speed::setSpeed(float speed) { speed_ = (std::isnan(speed) || speed < 0) ? 0.0f : speed; }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Scales the frame time, so the speed can be changed in the middle of a run without a jump: at
// speed 2, a frame of 0.1 s advances the inner action by 0.2 s.
void Speed::step(float dt) { inner_->step(dt * speed_); }

}  // namespace engine
