#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/actions/Action.h"

namespace engine {
class Node;
}

// An action of the front screens' decoration run on one shared beat: its
// time reaches it only on the frames where the beat ticks, so every
// decoration that moves changes the screen on the same frames and the frames
// between them draw nothing (a software rasteriser redraws whatever changes).
class BeatAction : public engine::Action {
public:
    static constexpr int kBeatsPerSecond = 30;
    // nullptr for a null action.
    [[nodiscard]] static BeatAction* create(engine::Action* action);
    bool init(engine::Action* action);
    BeatAction* clone() const override;
    BeatAction* reverse() const override;
    bool isDone() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void step(float dt) override;
    engine::Action* getInnerAction() const { return inner_.get(); }

    // Whether the beat ticks on the Director's current frame: the same answer
    // for every caller within a frame.
    static bool onBeat();

private:
    engine::RefPtr<engine::Action> inner_;
    float pending_ = 0;  // seconds not yet handed to the inner action
};
