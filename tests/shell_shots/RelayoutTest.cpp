#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "game/ui/front/TurnPhoneScene.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// A screen that is running when the window changes size is laid out again for
// the new size: it looks as it does when opened at that size.
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWide = 1366, kHigh = 768;  // 16:9 at the design height: 1366 points across

class Relayout : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = openShotWindow();
        if (!platform_) GTEST_SKIP() << "no OpenGL ES 3.0 context";
        engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data_.file("UserDefault.xml"));
    }
    void TearDown() override {
        if (!platform_) return;
        fresh(1024, 768);
        releaseGameSingletons();
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("");
        platform_->shutdown();
    }
    // No scene, the window at w x h.
    static void fresh(float w, float h) {
        releaseGameSingletons();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::Director::getInstance()->setFrameSize(w, h);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kStep);
    }
    static engine::Image picture() { return drawRunningScene(kWide, kHigh); }
    // Mean absolute difference per colour channel after 4 x 4 averaging (0..255).
    static double difference(const engine::Image& a, const engine::Image& b) { return blockDifference(a, b, 4); }
    // Share of the picture's 4 x 4 blocks that are black (bars, stale strips).
    static double blackShare(const engine::Image& a) {
        const int w = a.getWidth() / 4, h = a.getHeight() / 4;
        int black = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx) {
                        const size_t k = (static_cast<size_t>(4 * y + dy) * a.getWidth() + 4 * x + dx) * 4;
                        sum += a.getData()[k] + a.getData()[k + 1] + a.getData()[k + 2];
                    }
                black += sum < 16 * 3 * 8;
            }
        return w * h > 0 ? static_cast<double>(black) / (w * h) : 1;
    }
    void save(const engine::Image& image, const std::string& name) {
        image.saveToFile(shotDir("relayout_shots") + "/" + name + ".png");
    }

    std::unique_ptr<engine::Platform> platform_;
    TempDir data_;
};

// Each screen opened at 1024 x 768 and widened to 16:9 while it runs, against
// the same screen opened at 16:9 (pictures of both in relayout_shots/).
TEST_F(Relayout, AWidenedScreenLooksAsOneOpenedWide) {
    struct Case {
        const char* screen;
        double most;  // what is left: animations begun at the old size, the store's tabs spread wider
    };
    for (const Case& c : {Case{"menu", 6}, Case{"chapter", 6}, Case{"store", 8.5}, Case{"settings", 6}, Case{"help", 6},
                          Case{"prompt", 6}, Case{"editor", 6}, Case{"replays", 6}}) {
        SCOPED_TRACE(c.screen);
        fresh(1024, 768);
        engine::Director::getInstance()->runWithScene(makeSceneForShot(c.screen));
        frames(30);
        engine::Director::getInstance()->setFrameSize(kWide, kHigh);
        frames(60);
        const engine::Image widened = picture();
        fresh(kWide, kHigh);
        engine::Director::getInstance()->runWithScene(makeSceneForShot(c.screen));
        frames(90);
        const engine::Image opened = picture();
        save(widened, std::string(c.screen) + "_widened");
        save(opened, std::string(c.screen) + "_opened");
        EXPECT_LT(blackShare(widened), 0.01) << "no bars";
        EXPECT_LT(difference(widened, opened), c.most);
    }
}

// In play the controls follow the screen, but the world keeps the view its run
// started with: its rules (how far ahead the map is made, the hero's reach,
// shots leaving the screen) and so a replay of the run do not change.
TEST_F(Relayout, APlayScreenWidensItsControlsAndKeepsTheRunsView) {
    for (const char* screen : {"game", "pause"}) {
        SCOPED_TRACE(screen);
        fresh(1024, 768);
        engine::Director::getInstance()->runWithScene(makeSceneForShot(screen));
        frames(30);
        const float viewBefore = GameMapHandler::getInstance()->getViewSize().width;
        const int columnsBefore = GameMapHandler::getInstance()->getGridCountX();
        engine::Director::getInstance()->setFrameSize(kWide, kHigh);
        frames(60);
        EXPECT_NEAR(engine::Director::getInstance()->getWinSize().width, kWide, 1);
        EXPECT_EQ(GameMapHandler::getInstance()->getViewSize().width, viewBefore);
        EXPECT_EQ(GameMapHandler::getInstance()->getGridCountX(), columnsBefore);
        const engine::Image widened = picture();
        save(widened, std::string(screen) + "_widened");
        EXPECT_LT(blackShare(widened), 0.01) << "no bars";
    }
}

// A phone held upright gets the notice to turn it, over the whole frame and
// laid out for its shape, while the game stays laid out for landscape.
TEST_F(Relayout, APhoneHeldUprightIsAskedToTurnWhileTheGameKeepsItsWidth) {
    engine::Director* director = engine::Director::getInstance();
    fresh(844, 390);
    director->runWithScene(makeSceneForShot("menu"));
    director->setOverlay(TurnPhoneScene::create());
    frames(10);
    director->setFrameSize(390, 844);
    director->setOverlayShown(true);
    frames(10);
    EXPECT_NEAR(director->getWinSize().width, 1024, 1e-3) << "never narrower than the design";
    EXPECT_NEAR(director->getOverlaySize().width, 390.0f * 768 / 844, 1e-2);
    EXPECT_NEAR(director->getOverlay()->getContentSize().width, 390.0f * 768 / 844, 1e-2);
    const engine::Size size = director->getOverlaySize();
    engine::RefPtr<engine::RenderTexture> target(
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height)));
    ASSERT_TRUE(target);
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(director->getOverlay());
    target->end();
    const engine::Image notice = target->newImage();
    save(notice, "turn_phone");
    EXPECT_LT(blackShare(notice), 0.01) << "the game's sky from edge to edge";
    director->setOverlayShown(false);
    director->setOverlay(nullptr);
}

}  // namespace
