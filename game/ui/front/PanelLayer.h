#pragma once
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/ui/front/KeyBackListener.h"

class FocusGroup;

// A modal panel over a dimmed screen: while it is on the stage every touch
// goes to it. The panel slides down from above the screen and back up.
class PanelLayer : public engine::Layer, public KeyBackListener {
public:
    static constexpr float kShowDelay = 0.1f;
    static constexpr float kSlideTime = 0.2f;

    bool init() override;

    void onKeyBackHandler() override { hideLayer(); }

    void setPanelSize(const engine::Size& size);
    // Adds the layer to the running scene (z 0) and slides the panel in; with
    // no running scene nothing is added.
    void showLayer();
    // Slides the panel up, then the layer leaves its parent.
    void hideLayer();

    engine::Node* getPanel() const { return panel_; }
    bool isHiding() const { return hiding_; }
    // The keyboard and gamepad focus of the panel's buttons.
    FocusGroup* getFocus() const { return focus_; }

protected:
    engine::Node* panel_ = nullptr;  // a child of the layer
    engine::RefPtr<engine::EventListener> touchListener_;
    bool hiding_ = false;
    FocusGroup* focus_ = nullptr;  // a child
};
