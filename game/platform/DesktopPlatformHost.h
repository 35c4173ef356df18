#pragma once
#include <functional>
#include <string>

#include "game/platform/PlatformHost.h"

namespace engine {
class Node;
}

// The answers a desktop player wants: no splash unless asked for, no
// more-games or about pages, and no advertising (there is no ad network here:
// no free-gold button, no video offers; gold comes from play alone). Toasts
// and the exit question are drawn in the game on top of the running scene.
class DesktopPlatformHost : public PlatformHost {
public:
    struct Options {
        bool showSplash = false;       // --splash
        float toastSeconds = 2.0f;
        // What "quit" does (default: ends the Director).
        std::function<void()> onQuit;
    };

    // Z order of the overlays on the running scene (above every game layer).
    static constexpr int kOverlayZ = 100000;
    // Names of the overlay nodes, so tests and the Back key can find them.
    static constexpr const char* kToastName = "desktop_toast";
    static constexpr const char* kExitViewName = "desktop_exit_view";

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
    bool isShowFreeGoldBtn() override { return false; }
    bool hasRewardAds() override { return false; }
    void showInterstitialAd() override {}
    void showRewardAd() override;

    // The buttons of the exit question, callable by tests and keys.
    static void answerExitView(bool quit);

private:
    Options options_;
};
