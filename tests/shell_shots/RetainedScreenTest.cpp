#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// The game's own screens, frame after frame in fixed steps: the window's
// picture drawn from the changed regions alone is the picture drawn whole,
// to the pixel, and the changed regions are a small part of the screen.
namespace {

TEST(RetainedScreens, MenuAndPlayDrawnByChangedRegionsEqualThemDrawnWhole) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    auto* window = dynamic_cast<engine::SdlPlatform*>(platform.get());
    ASSERT_NE(window, nullptr);
    engine::GlRenderer* renderer = window->getRenderer();
    // Nothing is swapped here, so the screen keeps its pixels as a preserving swap does.
    renderer->setRetained(true, true);
    engine::Director* director = engine::Director::getInstance();
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    TempDir data;
    startFreshPlayer(data.file("UserDefault.xml"));

    for (const std::string name : {"menu", "game", "pause"}) {
        SCOPED_TRACE(name);
        engine::Scene* scene = makeSceneForShot(name);
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        int partialFrames = 0, frames = 0;
        long long redrawn = 0, whole = 0;
        for (int i = 0; i < 90; ++i) {
            director->mainLoop(1.0f / 60.0f);
            director->drawScene();
            engine::Image partial;
            ASSERT_TRUE(renderer->readPixels(partial));
            if (!renderer->frameChanged() || !renderer->lastFrameWhole()) ++partialFrames;
            redrawn += renderer->frameChanged() ? renderer->getRedrawnPixels() : 0;
            if (i % 3 != 0) continue;  // every third frame against the whole picture
            renderer->invalidateScreen();
            director->drawScene();
            engine::Image full;
            ASSERT_TRUE(renderer->readPixels(full));
            whole = renderer->getRedrawnPixels();
            ++frames;
            ASSERT_EQ(partial.getData().size(), full.getData().size());
            size_t differing = 0;
            for (size_t k = 0; k < full.getData().size(); ++k) differing += partial.getData()[k] != full.getData()[k];
            ASSERT_EQ(differing, 0u) << "frame " << i;
        }
        EXPECT_GT(frames, 0);
        EXPECT_GT(partialFrames, 45) << "most frames redraw only what changed, or nothing";
        EXPECT_LT(redrawn, whole * 90 / 2) << "under half of the screen's pixels drawn again on average";
        leaveScreen();
    }
    endFreshPlayer();
    platform->shutdown();
}

}  // namespace
