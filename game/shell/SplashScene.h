#pragma once
#include "engine/scene/Scene.h"

// The health notice shown before the menu when the platform asks for it; it
// plays no music and gives way to the menu after kShowSeconds.
class SplashScene : public engine::Scene {
public:
    static constexpr const char* img_game_age = "res/game_age.png";
    static constexpr float kShowSeconds = 3.5f;
    static constexpr const char* kDefaultAge = "8+";
    static constexpr const char* kDefaultCopyright = "著作权人：云步游戏工作室\n本游戏为单机游戏，无需联网即可畅玩";

    static SplashScene* create();
    ~SplashScene() override;
    bool init() override;
    void onEnter() override;

    void showEndCallback();
};
