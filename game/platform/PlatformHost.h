#pragma once
#include <string>

// What the game asks of the platform around it. On a phone the Java side
// answers (through JNI); on the desktop the game answers itself.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    virtual bool isShowSplashScene() = 0;
    virtual std::string getGameAgeStr() = 0;
    virtual std::string getCopyrightStr() = 0;
    virtual void showToast(const std::string& text) = 0;
    virtual void showExitView() = 0;
    virtual bool isShowMoreGameBtn() = 0;
    virtual void showMoreGame() = 0;
    virtual bool isShowAboutBtn() = 0;
    virtual void showAbout() = 0;
    virtual bool isShowFreeGoldBtn() = 0;
    virtual void showInterstitialAd() = 0;
    // Whether reward ads can be shown at all: without them the screens offer
    // no free gold and no video when gold runs short.
    virtual bool hasRewardAds() { return true; }
    // The outcome arrives later through PlatformHandler::rewardAdFinished.
    virtual void showRewardAd() = 0;
};
