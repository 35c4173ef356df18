#pragma once
#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/input/EventListener.h"

namespace engine {
class DrawNode;
class Touch;
}
class FocusGroup;

// A volume from 0 to 100 in steps of 10: a track with a knob. A finger or the
// mouse drags the knob (or taps where it should go); with the keys or a
// gamepad, left and right step it while it has the focus.
class VolumeSlider : public engine::Node {
public:
    static constexpr int kStep = 10;

    // Called with the new value whenever it changes.
    using Changed = std::function<void(int)>;
    static VolumeSlider* create(float width, int value, Changed changed);
    using engine::Node::init;
    bool init(float width, int value, Changed changed);
    void onEnter() override;
    void onExit() override;

    int getValue() const { return value_; }
    // Clamped and rounded to a step; the callback runs when it changes.
    void setValue(int value);
    // The slider as one entry of a focus group.
    void addTo(FocusGroup* focus);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);

private:
    void redraw();
    void setFromX(float x);

    int value_ = 0;
    float width_ = 0;
    Changed changed_;
    engine::DrawNode* drawing_ = nullptr;  // a child
    engine::RefPtr<engine::EventListener> listener_;
};
