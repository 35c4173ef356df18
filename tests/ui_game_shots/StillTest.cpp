#include <gtest/gtest.h>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/resources/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "game/ui/game/BlurBgLayer.h"
#include "tests/support/ShotWindow.h"

// The grey still behind the panels is taken of the run alone: a layer that
// draws itself over it (a replay's clock and buttons) is not in the picture
// as well, where its old texts would show under its new ones.
namespace {

TEST(Still, ALayerTaggedToStayOutIsNotInThePicture) {
    auto platform = openShotWindow();
    if (!platform) GTEST_SKIP() << "no OpenGL ES 3.0 context";
    auto* window = dynamic_cast<engine::SdlPlatform*>(platform.get());
    ASSERT_NE(window, nullptr);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    engine::Scene* scene = engine::Scene::create();
    ASSERT_NE(scene, nullptr);
    auto* world = engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), win.width, win.height);
    // Over the left half: what stays out of the still.
    auto* overlay = engine::LayerColor::create(engine::Color4B(40, 200, 40, 255), win.width / 2, win.height);
    overlay->setTag(BlurBgLayer::kNotInStillTag);
    scene->addChild(world, 0);
    scene->addChild(overlay, 10);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    director->drawScene();

    BlurBgLayer* still = BlurBgLayer::getInstance();
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(overlay->isVisible()) << "shown again after the still";
    // The still alone on the screen: both halves show the world.
    world->setVisible(false);
    overlay->setVisible(false);
    if (!still->getParent()) scene->addChild(still, 5);
    director->mainLoop(1.0f / 60.0f);
    director->drawScene();
    engine::Image shot;
    ASSERT_TRUE(window->getRenderer()->readPixels(shot));
    shot.flipVertically();
    const engine::Image::Pixel left = shot.pixelAt(shot.getWidth() / 4, shot.getHeight() / 2);
    const engine::Image::Pixel right = shot.pixelAt(shot.getWidth() * 3 / 4, shot.getHeight() / 2);
    EXPECT_NEAR(left.r, right.r, 2);
    EXPECT_NEAR(left.g, right.g, 2);
    EXPECT_NEAR(left.b, right.b, 2);

    BlurBgLayer::releaseInstance();
    director->reset();
    engine::AutoreleasePool::getInstance().clear();
    platform->shutdown();
}

}  // namespace
