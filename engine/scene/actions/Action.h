#pragma once
#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something a node does over time, run by the ActionManager (Node::runAction).
// create() helpers return autoreleased objects (nullptr when the arguments make
// no action); clone() and reverse() return new autoreleased actions.
//
// Removing an action (stop-all, stop-by-tag, node cleanup) does not call stop():
// a stopped action leaves its node as it is at that moment.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // nullptr when the action has no meaningful reverse.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] (interval actions) to the target.
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Set when the ActionManager drops this action in the middle of a step (a
    // callback stopped it): RepeatForever then starts no further round.
    bool isHalted() const { return halted_; }

protected:
    Node* target_ = nullptr;          // not owned: the node removes its actions when it dies
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    friend class ActionManager;
    bool halted_ = false;
    bool managed_ = false;  // held by the ActionManager
};

// An action with a known length (zero for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds);
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0;
};

// Runs over its duration: update(t) gets elapsed / duration, clamped to [0, 1],
// and exactly 1 in the step that ends it.
class ActionInterval : public FiniteTimeAction {
public:
    // Negative or NaN durations count as zero (the action ends in its first step).
    bool initWithDuration(float seconds);
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    // Time stepped beyond the end (what a loop carries into its next round).
    double getOvershoot() const;

    // Rounding slack of the frame step: an action this close to its end is done.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    double elapsed_ = 0;  // double: summing 1/60 s steps in float drifts by frames
};

// Does its work in one go: update(1) in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace engine
