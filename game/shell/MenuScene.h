#pragma once
#include "game/shell/QZBaseScene.h"

class MenuLayer;

// The title screen. Entering it ends the last run for good.
class MenuScene : public QZBaseScene {
public:
    static constexpr const char* kSheet = "res/menu.plist";
    static constexpr const char* kSheetImage = "res/menu.png";
    static constexpr const char* kRainbow = "imgs/rainbow.png";
    static constexpr const char* kCommonSheet = "res/common.plist";
    static constexpr const char* kCommonImage = "res/common.png";
    static constexpr const char* kMusic = "sounds/bgm_menu.mp3";

    static MenuScene* create();
    MenuScene();
    ~MenuScene() override;
    // False (logged) when the menu's sheet is missing.
    bool init() override;
    void onEnter() override;

    MenuLayer* getMenuLayer() const { return layer_; }

private:
    MenuLayer* layer_ = nullptr;  // a child of the scene
};
