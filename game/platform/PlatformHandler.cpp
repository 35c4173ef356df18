/*
 * Passes the game's platform requests to one shared host object and returns its answers directly.
 * The host is created on first use as the desktop one, unless setHost has installed another before
 * that. The result of a reward ad travels the opposite way: it enters through rewardAdFinished and
 * reaches QZGameUtils by way of the scheduler.
 */
#include "game/platform/PlatformHandler.h"

#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/platform/DesktopPlatformHost.h"
#include "game/platform/QZGameUtils.h"

namespace {

// The pointer is built on the first call, so it does not depend on the order in which other
// statics are initialised.
std::unique_ptr<PlatformHost>& host() {
    static std::unique_ptr<PlatformHost> current;
    return current;
}

}  // namespace

// Ownership stays with the shared pointer. A later setHost destroys this host, so fetch it anew
// for each request instead of keeping the result.
PlatformHost* PlatformHandler::getHost() {
    auto& current = host();
    if (!current) current = std::make_unique<DesktopPlatformHost>();
    return current.get();
}

void PlatformHandler::setHost(std::unique_ptr<PlatformHost> newHost) { host() = std::move(newHost); }

bool PlatformHandler::isShowSplashScene() { return getHost()->isShowSplashScene(); }
std::string PlatformHandler::getGameAgeStr() { return getHost()->getGameAgeStr(); }
std::string PlatformHandler::getCopyrightStr() { return getHost()->getCopyrightStr(); }
void PlatformHandler::showToast(const std::string& text) { getHost()->showToast(text); }
void PlatformHandler::showExitView() { getHost()->showExitView(); }
bool PlatformHandler::isShowMoreGameBtn() { return getHost()->isShowMoreGameBtn(); }
void PlatformHandler::showMoreGame() { getHost()->showMoreGame(); }
bool PlatformHandler::isShowAboutBtn() { return getHost()->isShowAboutBtn(); }
void PlatformHandler::showAbout() { getHost()->showAbout(); }
bool PlatformHandler::isShowFreeGoldBtn() { return getHost()->isShowFreeGoldBtn(); }
void PlatformHandler::showInterstitialAd() { getHost()->showInterstitialAd(); }
bool PlatformHandler::hasRewardAds() { return getHost()->hasRewardAds(); }
void PlatformHandler::showRewardAd() { getHost()->showRewardAd(); }

// The flag is captured by value because the function runs after this call has returned.
void PlatformHandler::rewardAdFinished(bool completed) {
    // The player data and the nodes are the main thread's alone.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [completed] { QZGameUtils::rewardHandler(completed); });
}
