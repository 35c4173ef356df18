/*
 * Checks how the desktop host answers the game's platform calls: fixed answers about ads and
 * buttons, short toasts, and a quit question that can be answered directly, by key, by gamepad or
 * by Back. Calls go in through PlatformHandler, and the results are read from the running scene,
 * where toasts and the question appear as named children. A quit is only counted, through the
 * callback in the host's options. The fixture gives each test its own settings folder and resets
 * the process-wide singletons before and after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/platform/DesktopPlatformHost.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/GameTeardown.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/KeyBackListener.h"

namespace {

class DesktopHost : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs that happen at the same time out of each
        // other's settings.
        dir_ = std::filesystem::temp_directory_path() /
               ("cloudstep_platform_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir_.string() + "/");  // the settings store, also after a reset
        files->clearSearchPaths();
        files->addSearchPath(CLOUDSTEP_TEST_DATA);
        // Comes after the writable path is set, so the settings store is opened again in the new
        // folder.
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("en");
        releaseGameSingletons();
        // With no host set, the handler falls back to its default, so tests that install none get
        // the desktop host.
        PlatformHandler::setHost(nullptr);
        director()->runWithScene(engine::Scene::create());
        frames(1);
    }

    void TearDown() override {
        PlatformHandler::setHost(nullptr);
        releaseGameSingletons();
        engine::UserDefault::resetInstance();
        auto* files = engine::FileUtils::getInstance();
        files->clearSearchPaths();
        files->setWritablePath("");
        engine::setCurrentLanguageOverride("");
        std::error_code ignored;
        // This overload reports trouble through the error code instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::filesystem::remove_all(dir_, ignored);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Node* overlay(const char* name) { return director()->getRunningScene()->getChildByName(name); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60);
    }
    // Returns the text of the first label directly under the toast, or an empty string when there
    // is no toast.
    static std::string toastText() {
        engine::Node* toast = overlay(DesktopPlatformHost::kToastName);
        if (!toast) return {};
        for (engine::Node* child : toast->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return {};
    }
    // Drops both the game data and the settings held in memory, so the amount comes from what was
    // stored and not from a live object.
    static int savedGold() {
        GameData::releaseInstance();
        engine::UserDefault::resetInstance();
        return GameData::getInstance()->getPlayerGold();
    }

    std::filesystem::path dir_;
};

TEST_F(DesktopHost, IsTheDefaultAndAnswersAsADesktopPlayerWants) {
    EXPECT_NE(dynamic_cast<DesktopPlatformHost*>(PlatformHandler::getHost()), nullptr);
    EXPECT_FALSE(PlatformHandler::isShowSplashScene());
    EXPECT_FALSE(PlatformHandler::isShowFreeGoldBtn());
    EXPECT_FALSE(PlatformHandler::hasRewardAds());
    EXPECT_FALSE(PlatformHandler::isShowMoreGameBtn());
    EXPECT_FALSE(PlatformHandler::isShowAboutBtn());
    EXPECT_EQ(PlatformHandler::getGameAgeStr(), "");

    DesktopPlatformHost::Options splash;
    splash.showSplash = true;  // --splash
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>(splash));
    EXPECT_TRUE(PlatformHandler::isShowSplashScene());
}

TEST_F(DesktopHost, ToastShowsBrieflyAtTheBottom) {
    PlatformHandler::showToast("Saved");
    engine::Node* toast = overlay(DesktopPlatformHost::kToastName);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toastText(), "Saved");
    // In the lowest quarter of the window; y grows upwards.
    EXPECT_LT(toast->getPositionY(), director()->getWinSize().height / 4);
    PlatformHandler::showToast("Again");  // replaces the first
    // After this frame the overlay found by name has to be the new toast, not the one it replaces.
    frames(1);
    EXPECT_EQ(toastText(), "Again");
    frames(150);  // 2.5 s
    EXPECT_EQ(overlay(DesktopPlatformHost::kToastName), nullptr);
}

// No ad network on a desktop: asking for a reward ad shows nothing and pays nothing.
TEST_F(DesktopHost, ShowsNoAdvertisingAndGrantsNoGold) {
    const int before = GameData::getInstance()->getPlayerGold();
    const size_t children = director()->getRunningScene()->getChildrenCount();
    PlatformHandler::showRewardAd();
    // Six seconds, so a reward or an overlay that came with a delay would show up too.
    frames(60 * 6);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), children);
    EXPECT_EQ(GameData::getInstance()->getPlayerGold(), before);
    EXPECT_EQ(savedGold(), before);
}

TEST_F(DesktopHost, ExitViewAsksBeforeQuitting) {
    int quits = 0;
    DesktopPlatformHost::Options options;
    options.onQuit = [&] { ++quits; };
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>(options));
    PlatformHandler::showExitView();
    PlatformHandler::showExitView();  // one question at a time
    // The scene had no children, so a count of 1 proves that the second call added no further
    // question.
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 1u);
    DesktopPlatformHost::answerExitView(false);
    EXPECT_EQ(overlay(DesktopPlatformHost::kExitViewName), nullptr);
    EXPECT_EQ(quits, 0);
    PlatformHandler::showExitView();
    DesktopPlatformHost::answerExitView(true);
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHost, TheExitQuestionIsAnsweredByKeysAndGamepad) {
    int quits = 0;
    DesktopPlatformHost::Options options;
    options.onQuit = [&] { ++quits; };
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>(options));
    // Key mode is shared by the whole process, so the test ends by forgetting it again.
    FocusGroup::setKeyMode(true);
    // A full key press, down and up, and then two frames so the focus and the question can react
    // before the next step.
    auto press = [](int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
        frames(2);
    };
    // Right goes to "no", Enter answers it; the focus starts on "yes".
    PlatformHandler::showExitView();
    frames(2);
    press(engine::KeyCode::RIGHT_ARROW);
    press(engine::KeyCode::ENTER);
    EXPECT_EQ(overlay(DesktopPlatformHost::kExitViewName), nullptr);
    EXPECT_EQ(quits, 0);
    PlatformHandler::showExitView();
    frames(2);
    // No arrow key this time: the new question has its focus on "yes" again, whatever was chosen
    // in the last one.
    press(engine::KeyCode::PAD_A);
    EXPECT_EQ(quits, 1);
    FocusGroup::forgetKeys();
}

}  // namespace

namespace {

// Every label under `node` drawn in its own colour: the dark veil and plate
// behind them must not tint them too.
void expectLabelsInTheirOwnColour(engine::Node* node, int& labels) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            ++labels;
            // The displayed colour and opacity include what is passed down from parent nodes, so
            // they equal the label's own values only if nothing above tints or fades it.
            const engine::Color3B own = label->getColor(), shown = label->getDisplayedColor();
            EXPECT_TRUE(own.r == shown.r && own.g == shown.g && own.b == shown.b) << label->getString();
            EXPECT_EQ(label->getDisplayedOpacity(), label->getOpacity()) << label->getString();
        }
        // Goes down through every child, labels included, and adds to the same counter at each
        // level.
        expectLabelsInTheirOwnColour(child, labels);
    }
}

TEST_F(DesktopHost, OverlayTextsAreNotDarkenedByTheirBackdrop) {
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>());
    for (const char* name : {DesktopPlatformHost::kExitViewName, DesktopPlatformHost::kToastName}) {
        SCOPED_TRACE(name);
        if (name == DesktopPlatformHost::kExitViewName) PlatformHandler::showExitView();
        if (name == DesktopPlatformHost::kToastName) PlatformHandler::showToast("Saved");
        frames(1);
        engine::Node* view = overlay(name);
        ASSERT_NE(view, nullptr);
        int labels = 0;
        expectLabelsInTheirOwnColour(view, labels);
        // Without this the test would pass on an overlay in which no label was found.
        EXPECT_GT(labels, 0);
    }
}

}  // namespace


namespace {

// The Back key goes to the question on top of the screen first: it answers
// no, and never reaches the screen's own action.
TEST_F(DesktopHost, BackAnswersNo) {
    int quits = 0, screenBacks = 0;
    DesktopPlatformHost::Options options;
    options.onQuit = [&] { ++quits; };
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>(options));
    // True means something on top took the key; false means the screen's own action ran.
    const auto back = [&] { return routeKeyBack([&] { ++screenBacks; }); };

    PlatformHandler::showExitView();
    EXPECT_TRUE(back());
    EXPECT_EQ(overlay(DesktopPlatformHost::kExitViewName), nullptr);
    EXPECT_EQ(quits, 0);

    EXPECT_FALSE(back());  // nothing on top now: the screen's Back
    EXPECT_EQ(screenBacks, 1);
}

}  // namespace
