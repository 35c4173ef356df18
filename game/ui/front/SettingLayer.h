#pragma once
#include <string>
#include <vector>

#include "game/ui/front/PanelLayer.h"

namespace engine {
class MenuItemToggle;
class Ref;
}
class PlateButton;
class VolumeSlider;

// Switches sound effects and music on and off and sets their volumes, whether
// the play screen's touch controls stay shown while keys or a gamepad play,
// full screen or a window (where the window can switch), the language, and
// opens the controls page. Saves the player data when it goes.
class SettingLayer : public PanelLayer {
public:
    // Kept in the settings store: the next start opens full screen too.
    static constexpr const char* kFullscreenKey = "cloudstep_fullscreen";

    static SettingLayer* create() { return engine::makeAutoreleased<SettingLayer>(); }
    ~SettingLayer() override;
    bool init() override;

    void onSound(engine::Ref* toggle);
    void onMusic(engine::Ref* toggle);
    void onTouchControls(engine::Ref* toggle);
    void onFullscreen(engine::Ref* toggle);
    // Keeps the choice and builds the menu again in that language, with the
    // settings open on it.
    void onLanguage(const std::string& code);
    void onControls(engine::Ref* sender);
    void onClose(engine::Ref* sender);

    engine::MenuItemToggle* getSoundToggle() const { return soundToggle_; }
    engine::MenuItemToggle* getMusicToggle() const { return musicToggle_; }
    engine::MenuItemToggle* getTouchControlsToggle() const { return touchToggle_; }
    // Null where the window cannot switch (headless, the browser).
    engine::MenuItemToggle* getFullscreenToggle() const { return fullscreenToggle_; }
    VolumeSlider* getEffectSlider() const { return effectSlider_; }
    VolumeSlider* getMusicSlider() const { return musicSlider_; }
    // In the order of QZTextManager::getLanguageCodes().
    const std::vector<PlateButton*>& getLanguageButtons() const { return languageButtons_; }
    PlateButton* getControlsButton() const { return controlsButton_; }

private:
    engine::MenuItemToggle* soundToggle_ = nullptr;  // children of the panel's menu
    engine::MenuItemToggle* musicToggle_ = nullptr;
    engine::MenuItemToggle* touchToggle_ = nullptr;
    engine::MenuItemToggle* fullscreenToggle_ = nullptr;
    VolumeSlider* effectSlider_ = nullptr;  // children of the panel
    VolumeSlider* musicSlider_ = nullptr;
    std::vector<PlateButton*> languageButtons_;
    PlateButton* controlsButton_ = nullptr;
};
