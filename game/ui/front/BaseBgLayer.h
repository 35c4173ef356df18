#pragma once
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/ui/front/KeyBackListener.h"

class FocusGroup;

// A dialog panel that drops from above the screen into place and slides back
// up to close. The layer's origin is the middle of the panel's bottom edge;
// derived dialogs put their content relative to it.
class BaseBgLayer : public engine::Layer, public KeyBackListener {
public:
    static constexpr float kShowDelay = 0.1f;
    static constexpr float kSlideTime = 0.2f;

    bool init() override;

    virtual void showBg();
    virtual void hideBg();
    // Only switching on does anything, and only once.
    virtual void setTouchEnabled(bool enabled);
    void onKeyBackHandler() override { hideBg(); }

    void setBgSize(const engine::Size& size);
    void removeSelf();
    // The panel's area in the layer's coordinates.
    engine::Rect getLayerRect();
    engine::Node* getPanel() const { return panel_; }
    // True from hideBg() on: the dialog is leaving.
    bool isHiding() const { return hiding_; }
    // The keyboard and gamepad focus of the dialog's buttons.
    FocusGroup* getFocus() const { return focus_; }

protected:
    engine::Node* panel_ = nullptr;  // a child of the layer
    engine::Rect panelRect_;
    engine::RefPtr<engine::EventListener> touchListener_;
    bool hiding_ = false;
    FocusGroup* focus_ = nullptr;  // a child
};
