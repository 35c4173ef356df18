#pragma once
#include <string>

#include "game/platform/PlatformHost.h"

// The phone's host: static methods of the Java class WQPlatformHandler,
// called through the engine's JNI helper. A missing method gives the default
// answer (logged by the helper).
class JniPlatformHost : public PlatformHost {
public:
    static constexpr const char* kClassName = "com/kolt/wqlibs/WQPlatformHandler";
    static constexpr const char* kFreeGoldFeature = "free_gold";

    bool isShowSplashScene() override;
    std::string getGameAgeStr() override;
    std::string getCopyrightStr() override;
    void showToast(const std::string& text) override;
    void showExitView() override;
    bool isShowMoreGameBtn() override;
    void showMoreGame() override;
    bool isShowAboutBtn() override;
    void showAbout() override;
    bool isShowFreeGoldBtn() override;
    void showInterstitialAd() override;
    void showRewardAd() override;
};
