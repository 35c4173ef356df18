#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// The front screens' drifting and pulsing decorations all move on one beat:
// once a screen has settled, a frame that changes the picture is never
// followed by another, so every other frame draws and copies nothing.
namespace {

TEST(DecorationBeat, FrontScreensChangeThePictureOnEveryOtherFrameAtMost) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    auto* window = dynamic_cast<engine::SdlPlatform*>(platform.get());
    ASSERT_NE(window, nullptr);
    engine::GlRenderer* renderer = window->getRenderer();
    renderer->setRetained(true, true);
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    TempDir data;
    startFreshPlayer(data.file("UserDefault.xml"));
    engine::Director* director = engine::Director::getInstance();
    for (const std::string name : {"menu", "chapter", "store"}) {
        SCOPED_TRACE(name);
        engine::Scene* scene = makeSceneForShot(name);
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        int changed = 0, inARow = 0;
        bool last = false;
        for (int i = 0; i < 240; ++i) {
            director->mainLoop(1.0f / 60.0f);
            director->drawScene();
            if (i < 120) continue;  // the screen slides in and settles
            const bool now = renderer->frameChanged();
            changed += now;
            inARow += now && last;
            last = now;
        }
        EXPECT_EQ(inARow, 0) << "frames that changed right after one that did";
        EXPECT_GT(changed, 10) << "the decorations still move";
        leaveScreen();
    }
    endFreshPlayer();
    platform->shutdown();
}

}  // namespace
