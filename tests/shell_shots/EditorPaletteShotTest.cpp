#include <gtest/gtest.h>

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
#include "game/editor/EditorLayer.h"
#include "game/editor/EditorSession.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// Zoomed in, the piece (its start box and jump arc among it) passes under the
// editor's palette: none of it may show through.
namespace {

TEST(EditorShots, AZoomedPieceNeverShowsThroughThePalette) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    auto* window = dynamic_cast<engine::SdlPlatform*>(platform.get());
    ASSERT_NE(window, nullptr);
    engine::Director* director = engine::Director::getInstance();
    engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
    TempDir data;
    engine::FileUtils::getInstance()->setWritablePath(data.path() + "/");
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    engine::setCurrentLanguageOverride("en");
    QZTextManager::getInstance()->loadQZStringData();

    // The bosses' group: two items, the rest of the palette empty.
    engine::Scene* scene = makeSceneForShot("editor:bosses");
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    // Zoomed in at the cursor: the start and its arc go left, under the palette.
    for (int i = 0; i < 6; ++i) {
        director->getEventDispatcher()->dispatchKey(engine::KeyCode::E, true);
        director->getEventDispatcher()->dispatchKey(engine::KeyCode::E, false);
        director->mainLoop(1.0f / 60.0f);
    }
    ASSERT_GT(EditorSession::getInstance()->zoom, 1.5f);
    // And the wheel takes the piece further left: the start box under the palette too.
    const float startX = EditorSession::getInstance()->scroll.x;
    director->getEventDispatcher()->dispatchMouseScroll(engine::Vec2(600, 400), 2, 0);
    director->mainLoop(1.0f / 60.0f);
    ASSERT_LT(EditorSession::getInstance()->scroll.x, startX - 60);
    director->drawScene();
    engine::Image shot;
    ASSERT_TRUE(window->getRenderer()->readPixels(shot));
    // The empty part of the palette, between its items and its key hints, is one colour.
    const float scale = static_cast<float>(shot.getHeight()) / director->getWinSize().height;
    const int x0 = static_cast<int>(8 * scale), x1 = static_cast<int>((EditorLayer::kPaletteWidth - 8) * scale);
    const int y0 = static_cast<int>(260 * scale), y1 = static_cast<int>(620 * scale);
    const engine::Image::Pixel first = shot.pixelAt(x0, y0);
    int differing = 0;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3) {
            const engine::Image::Pixel p = shot.pixelAt(x, y);
            differing += p.r != first.r || p.g != first.g || p.b != first.b;
        }
    EXPECT_EQ(differing, 0) << "the piece shows through the palette";
    // And that colour is the palette's own, not a blend with the sky.
    EXPECT_EQ(first.r, 255);
    EXPECT_NEAR(first.g, 242, 1);
    EXPECT_NEAR(first.b, 209, 1);

    releaseGameSingletons();
    director->reset();
    engine::AutoreleasePool::getInstance().clear();
    engine::UserDefault::resetInstance();
    engine::setCurrentLanguageOverride("");
    engine::FileUtils::getInstance()->setWritablePath("");
    platform->shutdown();
}

}  // namespace
