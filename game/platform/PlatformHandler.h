#pragma once
#include <memory>
#include <string>

#include "game/platform/PlatformHost.h"

// The game's requests to the platform (display switches, splash texts,
// toasts, exit dialog, pages, ads). They go to the installed host; without one
// the desktop host answers.
class PlatformHandler {
public:
    static bool isShowSplashScene();
    static std::string getGameAgeStr();
    static std::string getCopyrightStr();
    static void showToast(const std::string& text);
    static void showExitView();
    static bool isShowMoreGameBtn();
    static void showMoreGame();
    static bool isShowAboutBtn();
    static void showAbout();
    static bool isShowFreeGoldBtn();
    static void showInterstitialAd();
    static bool hasRewardAds();
    static void showRewardAd();

    // The end of a reward ad, from any thread: the reward is handed to the
    // main thread and given there at the start of the next frame.
    static void rewardAdFinished(bool completed);

    // Replaces the host (nullptr: back to the desktop host on next use).
    static void setHost(std::unique_ptr<PlatformHost> host);
    static PlatformHost* getHost();
};
