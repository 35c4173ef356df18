#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/actions/Action.h"

namespace engine {

// Moves by a vector. Relative in every frame: whatever else moves the node
// in the meantime (another MoveBy, game code) adds up with it.
class MoveBy : public ActionInterval {
public:
    [[nodiscard]] static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_, previous_;
};

// Moves to a point; ends exactly there unless something else moved the node.
class MoveTo : public MoveBy {
public:
    [[nodiscard]] static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_, origin_;
};

class ScaleTo : public ActionInterval {
public:
    [[nodiscard]] static ScaleTo* create(float duration, float scale);
    [[nodiscard]] static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    [[nodiscard]] static ScaleBy* create(float duration, float factor);
    [[nodiscard]] static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // nullptr for a zero factor
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

// Degrees, clockwise, added to the rotation the node has when it starts.
class RotateBy : public ActionInterval {
public:
    [[nodiscard]] static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float angle_ = 0, start_ = 0;
};

// Turns the short way round to an angle (modulo 360).
class RotateTo : public ActionInterval {
public:
    [[nodiscard]] static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

// Parabolic hops; relative in every frame like MoveBy.
class JumpBy : public ActionInterval {
public:
    [[nodiscard]] static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    bool init(float duration, const Vec2& delta, float height, unsigned jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0;
    unsigned jumps_ = 1;
    Vec2 start_, previous_;
};

class JumpTo : public JumpBy {
public:
    [[nodiscard]] static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    bool init(float duration, const Vec2& position, float height, unsigned jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class FadeTo : public ActionInterval {
public:
    [[nodiscard]] static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    [[nodiscard]] static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut
};

class FadeOut : public FadeTo {
public:
    [[nodiscard]] static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn
};

class TintTo : public ActionInterval {
public:
    [[nodiscard]] static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    [[nodiscard]] static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};

// Adds signed amounts to each channel, clamped to 0..255.
class TintBy : public ActionInterval {
public:
    [[nodiscard]] static TintBy* create(float duration, int16_t red, int16_t green, int16_t blue);
    bool init(float duration, int16_t red, int16_t green, int16_t blue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

// Toggles visibility `blinks` times; the node gets its visibility back at the end.
class Blink : public ActionInterval {
public:
    [[nodiscard]] static Blink* create(float duration, unsigned blinks);
    bool init(float duration, unsigned blinks);
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned blinks_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    [[nodiscard]] static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
};

// Runs its parts one after another. Time left over when a part ends goes to the
// next part in the same frame; an instant part runs exactly once.
class Sequence : public ActionInterval {
public:
    // nullptr when empty or when a part is null.
    [[nodiscard]] static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    [[nodiscard]] static Sequence* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // The parts reversed, in reverse order; nullptr if a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> ends_;  // end time of each part
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts together; lasts as long as the longest one.
class Spawn : public ActionInterval {
public:
    [[nodiscard]] static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    [[nodiscard]] static Spawn* create(Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

// Runs an action `times` times back to back (restarted each round).
class Repeat : public ActionInterval {
public:
    [[nodiscard]] static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

// Restarts its action whenever it ends, carrying the time left over; never done.
class RepeatForever : public Action {
public:
    [[nodiscard]] static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // Rounds of a very short action run within one step at most (the rest is dropped).
    static constexpr int kMaxRoundsPerStep = 10000;

private:
    RefPtr<ActionInterval> inner_;
};

// Plays an action backwards in time.
class ReverseTime : public ActionInterval {
public:
    [[nodiscard]] static ReverseTime* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ReverseTime* clone() const override;
    ActionInterval* reverse() const override;  // the original action (cloned)
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<ActionInterval> inner_;
};

// Runs an interval action faster (speed > 1) or slower; never negative.
class Speed : public Action {
public:
    [[nodiscard]] static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override { return inner_->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    float getSpeed() const { return speed_; }
    void setSpeed(float speed);
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace engine
