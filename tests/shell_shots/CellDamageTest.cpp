#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// Frames whose changes are many boxes are drawn again by the grid cells they
// touch: every such frame is the frame drawn whole, to the byte, on a run that
// scrolls (Right held, a jump every second) and on the menu; and a frame with
// one cell left out is caught.
namespace {

struct Outcome {
    int frames = 0, byCells = 0, differing = 0;
    long long redrawn = 0, whole = 0;
};

class CellDamage : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = openShotWindow();
        if (!platform_) GTEST_SKIP() << "no OpenGL ES 3.0 context";
        auto* window = dynamic_cast<engine::SdlPlatform*>(platform_.get());
        ASSERT_NE(window, nullptr);
        renderer_ = window->getRenderer();
        // Nothing is swapped here, so the screen keeps its pixels as a preserving swap does.
        renderer_->setRetained(true, true);
        engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data_.file("UserDefault.xml"));
    }
    void TearDown() override {
        if (!platform_) return;
        renderer_->leaveOutCellForTest(false);
        endFreshPlayer();
        platform_->shutdown();
    }

    // Plays `frames` frames of the scene; each is drawn from its changes, read,
    // then drawn whole and read again.
    Outcome play(engine::Scene* scene, int frames, bool run) {
        Outcome out;
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(scene);
        engine::EventDispatcher* events = director->getEventDispatcher();
        if (run) events->dispatchKey(engine::KeyCode::RIGHT_ARROW, true);
        for (int i = 0; i < frames; ++i) {
            if (run && i % 60 == 30) events->dispatchKey(engine::KeyCode::SPACE, true);
            if (run && i % 60 == 40) events->dispatchKey(engine::KeyCode::SPACE, false);
            director->mainLoop(1.0f / 60.0f);
            director->drawScene();
            engine::Image partial;
            EXPECT_TRUE(renderer_->readPixels(partial));
            const bool byCells = renderer_->frameChanged() && renderer_->lastFrameByCells();
            out.redrawn += renderer_->frameChanged() ? renderer_->getRedrawnPixels() : 0;
            renderer_->invalidateScreen();
            director->drawScene();
            engine::Image full;
            EXPECT_TRUE(renderer_->readPixels(full));
            out.whole += renderer_->getRedrawnPixels();
            ++out.frames;
            out.byCells += byCells;
            if (partial.getData() != full.getData()) ++out.differing;
        }
        if (run) events->dispatchKey(engine::KeyCode::RIGHT_ARROW, false);
        leaveScreen();
        return out;
    }

    std::unique_ptr<engine::Platform> platform_;
    engine::GlRenderer* renderer_ = nullptr;
    TempDir data_;
};

TEST_F(CellDamage, ScrollingRunAndMenuDrawnByCellsEqualThemDrawnWhole) {
    const Outcome menu = play(makeSceneForShot("menu"), 60, false);
    EXPECT_EQ(menu.differing, 0);
    const Outcome scroll = play(createGameSceneForMap(0), 180, true);
    EXPECT_EQ(scroll.differing, 0);
    EXPECT_GT(scroll.byCells, 30) << "a scrolling run changes many boxes a frame";
    // The cells are well under the whole window.
    EXPECT_LT(scroll.redrawn, scroll.whole * 6 / 10);
}

TEST_F(CellDamage, OneCellLeftOutIsCaught) {
    renderer_->leaveOutCellForTest(true);
    const Outcome scroll = play(createGameSceneForMap(0), 180, true);
    EXPECT_GT(scroll.byCells, 30);
    EXPECT_GT(scroll.differing, 0) << "a frame drawn without one of its cells differs from the frame drawn whole";
}

}  // namespace
