#include "game/shell/AppDelegate.h"

#include "engine/core/Log.h"
#include "engine/device/AudioEngine.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/ControlBindings.h"
#include "game/platform/PlatformHandler.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameScene.h"
#include "game/shell/MenuScene.h"
#include "game/shell/SplashScene.h"
#include "game/ui/front/SaveNotice.h"

AppDelegate::AppDelegate(engine::Platform* view) : view_(view) {}

AppDelegate::~AppDelegate() {
    // The Director outlives us; its handlers must not call back into a dead delegate.
    engine::Director::getInstance()->setBackgroundHandlers(nullptr, nullptr);
    engine::Director::getInstance()->setPauseRequestHandler(nullptr);
}

engine::PlatformConfig AppDelegate::viewConfig() {
    engine::PlatformConfig config;
    config.title = "Cloudstep";
    config.icon = "imgs/app_icon.png";
    config.width = static_cast<int>(kDesignWidth);
    config.height = static_cast<int>(kDesignHeight);
    return config;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!view_) {
        ownedView_ = engine::createNullPlatform();
        if (!ownedView_->init(viewConfig())) {
            engine::log("AppDelegate: the view could not be created");
            ownedView_.reset();
            return false;
        }
        view_ = ownedView_.get();
    }
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_HEIGHT);
    // First use of the player data: the saved progress loads here.
    GameData::getInstance()->setScreenScale(1.0f);
    director->setAnimationInterval(kFrameInterval);
    director->setBackgroundHandlers([this] { applicationDidEnterBackground(); },
                                    [this] { applicationWillEnterForeground(); });
    director->setPauseRequestHandler([] { GameScene::pauseForBackground(); });
    // A data folder that cannot be written: the player hears of it once, and plays on.
    SaveNotice::watch();
    // Every run the player finishes is kept in the data folder, off the frame that ends it.
    RunRecorder::getInstance()->setFinishedHandler(
        [](std::shared_ptr<const ReplayData> run) { ReplayStore().keepInBackground(std::move(run)); });

    engine::Scene* first = nullptr;
    if (PlatformHandler::isShowSplashScene())
        first = SplashScene::create();
    else
        first = MenuScene::create();
    if (!first) {
        engine::log("AppDelegate: the first scene could not be built");
        return false;
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (background_) return;
    background_ = true;
    // A run in play is paused: the player comes back to the pause panel.
    GameScene::pauseForBackground();
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    GameData::getInstance()->saveData();
    // The system may end a background app without a word: the saves are on disk first.
    engine::UserDefault::getInstance()->waitForWrites();
    ControlBindings::waitForAnyWrites();
    ReplayStore::waitForKeeps();
    engine::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    if (!background_) return;
    background_ = false;
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->resume();
    engine::AudioEngine::resumeAll();
}
