#pragma once
#include <functional>
#include <string>

#include "game/platform/PlatformHost.h"

namespace engine {
class Node;
}

// The answers a desktop player wants: no splash unless asked for, free gold
// shown, no more-games or about pages; toasts, the exit question and reward
// ads are drawn in the game on top of the running scene.
class DesktopPlatformHost : public PlatformHost {
public:
    struct Options {
        bool showSplash = false;       // --splash
        float adSeconds = 5.0f;        // length of the pretend reward ad
        float toastSeconds = 2.0f;
        // What "quit" does (default: ends the Director).
        std::function<void()> onQuit;
    };

    // Z order of the overlays on the running scene (above every game layer).
    static constexpr int kOverlayZ = 100000;
    // Names of the overlay nodes, so tests and the Back key can find them.
    static constexpr const char* kToastName = "desktop_toast";
    static constexpr const char* kExitViewName = "desktop_exit_view";
    static constexpr const char* kRewardAdName = "desktop_reward_ad";

    DesktopPlatformHost() = default;
    explicit DesktopPlatformHost(Options options) : options_(std::move(options)) {}

    bool isShowSplashScene() override { return options_.showSplash; }
    std::string getGameAgeStr() override { return ""; }
    std::string getCopyrightStr() override { return ""; }
    void showToast(const std::string& text) override;
    void showExitView() override;
    bool isShowMoreGameBtn() override { return false; }
    void showMoreGame() override {}
    bool isShowAboutBtn() override { return false; }
    void showAbout() override {}
    bool isShowFreeGoldBtn() override { return true; }
    void showInterstitialAd() override {}
    void showRewardAd() override;

    // The buttons of the overlays, callable by tests and keys.
    static void answerExitView(bool quit);
    static void closeRewardAd();

private:
    Options options_;
};
