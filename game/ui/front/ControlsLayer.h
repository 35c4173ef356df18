#pragma once
#include <array>

#include "game/framework/ControlBindings.h"
#include "game/ui/front/PanelLayer.h"

namespace engine {
class Label;
}
class PlateButton;

// The controls page of the settings: every action of a run with its keys and
// its gamepad buttons. Pressing a key cell (or a button cell) waits for the
// new key (button); Escape (the pad's Back) or a touch elsewhere leaves it as
// it was. A key another action holds is refused and that action named.
// "Reset to defaults" gives back the keys the game came with.
class ControlsLayer : public PanelLayer {
public:
    static ControlsLayer* create() { return engine::makeAutoreleased<ControlsLayer>(); }
    ~ControlsLayer() override;
    bool init() override;
    void onExit() override;
    void onKeyBackHandler() override;

    // Waits for the new key (pad false) or gamepad button (pad true) of an action.
    void startCapture(int action, bool pad);
    void cancelCapture();
    bool isCapturing() const { return captureAction_ >= 0; }
    int getCaptureAction() const { return captureAction_; }
    // What a key press does while waiting (as the keys' hook calls it).
    bool onCapturedKey(int code, bool pressed);
    void onReset();

    PlateButton* getKeyCell(int action) const { return keyCells_[static_cast<size_t>(action)]; }
    PlateButton* getButtonCell(int action) const { return buttonCells_[static_cast<size_t>(action)]; }
    PlateButton* getResetButton() const { return resetButton_; }
    engine::Label* getStatusLabel() const { return status_; }

private:
    void refresh();
    void setStatus(const std::string& text);
    void endCapture();

    std::array<PlateButton*, ControlBindings::ACTION_COUNT> keyCells_{};  // children of the panel's menu
    std::array<PlateButton*, ControlBindings::ACTION_COUNT> buttonCells_{};
    PlateButton* resetButton_ = nullptr;
    engine::Label* status_ = nullptr;
    int captureAction_ = -1;
    bool capturePad_ = false;
};
