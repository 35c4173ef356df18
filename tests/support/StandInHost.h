#pragma once
#include <string>

#include "game/platform/PlatformHost.h"

// What a stand-in host answers, and what it counts.
struct StandInAnswers {
    bool splash = false;
    bool moreGame = false;
    bool about = false;
    bool freeGold = true;
};
struct StandInCounts {
    int exitViews = 0;
    int interstitials = 0;
    int rewardAds = 0;
};

// The platform around the game as a test sets it up: the answers of the phone
// (or desktop) side, and a count of what the game asked of it. Counts handed
// in outlive the host, which the platform handler owns and may replace.
class StandInHost : public PlatformHost {
public:
    using Answers = StandInAnswers;
    using Counts = StandInCounts;

    explicit StandInHost(Answers answers = {}, Counts* counts = nullptr)
        : answers_(answers), counts_(counts ? counts : &own_) {}
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    const Counts& counts() const { return *counts_; }

    bool isShowSplashScene() override { return answers_.splash; }
    std::string getGameAgeStr() override { return ""; }
    std::string getCopyrightStr() override { return ""; }
    void showToast(const std::string&) override {}
    void showExitView() override { ++counts_->exitViews; }
    bool isShowMoreGameBtn() override { return answers_.moreGame; }
    void showMoreGame() override {}
    bool isShowAboutBtn() override { return answers_.about; }
    void showAbout() override {}
    bool isShowFreeGoldBtn() override { return answers_.freeGold; }
    void showInterstitialAd() override { ++counts_->interstitials; }
    void showRewardAd() override { ++counts_->rewardAds; }

private:
    Answers answers_;
    Counts own_;
    Counts* counts_;
};
