#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/actions/Action.h"

namespace engine {

// Runs an interval action through a rate curve: same duration, reshaped time.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

// t^rate: slow start (rate > 1).
class EaseIn : public ActionEase {
public:
    // nullptr for a null action or a rate that is not positive.
    [[nodiscard]] static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    EaseIn* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float rate_ = 1;
};

// t^(1/rate): slow end (rate > 1).
class EaseOut : public ActionEase {
public:
    [[nodiscard]] static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float rate_ = 1;
};

// Slow at both ends: half a sine wave.
class EaseSineInOut : public ActionEase {
public:
    [[nodiscard]] static EaseSineInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

// The inner action's time in `steps` equal jumps: a fade of idle decoration
// that changes the screen a few times a second, or a drift in whole pixels
// (as many steps as pixels moved) redrawn only when it crosses one.
class EaseSteps : public ActionEase {
public:
    // nullptr for a null action; fewer than one step counts as one.
    [[nodiscard]] static EaseSteps* create(ActionInterval* action, int steps);
    bool init(ActionInterval* action, int steps);
    EaseSteps* clone() const override;
    EaseSteps* reverse() const override;
    int getSteps() const { return steps_; }

protected:
    float ease(float t) const override;

private:
    int steps_ = 1;
};

}  // namespace engine
