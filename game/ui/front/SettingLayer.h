#pragma once
#include "game/ui/front/PanelLayer.h"

namespace engine {
class MenuItemToggle;
class Ref;
}

// Switches sound effects and music on and off, and whether the play screen's
// touch controls stay shown while keys or a gamepad play. Saves the player
// data when it goes.
class SettingLayer : public PanelLayer {
public:
    static SettingLayer* create() { return engine::makeAutoreleased<SettingLayer>(); }
    ~SettingLayer() override;
    bool init() override;

    void onSound(engine::Ref* toggle);
    void onMusic(engine::Ref* toggle);
    void onTouchControls(engine::Ref* toggle);
    void onClose(engine::Ref* sender);

    engine::MenuItemToggle* getSoundToggle() const { return soundToggle_; }
    engine::MenuItemToggle* getMusicToggle() const { return musicToggle_; }
    engine::MenuItemToggle* getTouchControlsToggle() const { return touchToggle_; }

private:
    engine::MenuItemToggle* soundToggle_ = nullptr;  // children of the panel's menu
    engine::MenuItemToggle* musicToggle_ = nullptr;
    engine::MenuItemToggle* touchToggle_ = nullptr;
};
