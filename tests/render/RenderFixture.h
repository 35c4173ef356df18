/*
 * Gives render tests a real GL window with a scene to draw and a way to read its pixels back. The
 * platform is made once for a suite and shared by its tests, while the scene, the asset folder and
 * the cached textures are set up or cleared around each test. A typical test paints pictures with
 * png(), adds nodes to scene_, calls frame() and checks single pixels with at() and near().
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "tests/support/TempDir.h"

// One GL window for the whole test program: 200 x 200 pixels showing 200 x 200
// points, so a point is a pixel. Skips when no GL ES 3 context can be made.
class RenderTest : public ::testing::Test {
public:
    static constexpr int kSize = 200;

    // The video driver has to be chosen before init, as SDL reads the variable when its video
    // starts. A failed init leaves platform_ null, which is the sign SetUp and TearDown go by.
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform_ = std::make_unique<engine::SdlPlatform>();
        engine::PlatformConfig config;
        config.width = config.height = kSize;
        config.vsync = false;
        engine::Director::getInstance()->setDesignResolutionSize(kSize, kSize, engine::ResolutionPolicy::FIXED_HEIGHT);
        if (!platform_->init(config)) platform_.reset();
    }
    // Nodes, frames and textures go before the platform, because GL objects must be deleted while
    // the context still exists.
    static void TearDownTestSuite() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        if (platform_) platform_->shutdown();
        platform_.reset();
    }

protected:
    void SetUp() override {
        if (!platform_) GTEST_SKIP() << "no OpenGL ES 3.0 context could be made (no display and no offscreen EGL)";
        oldRoot_ = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(dir_.path());
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_.get());
        engine::Director::getInstance()->mainLoop(1 / 60.f);
    }
    void TearDown() override {
        // GoogleTest runs TearDown after a skipped SetUp too. Without this return an oldRoot_ that
        // was never read would become the asset root.
        if (!platform_) return;
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
        scene_ = nullptr;
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(oldRoot_);
    }

    engine::GlRenderer* renderer() const { return platform_->getRenderer(); }

    // Draws the scene and reads the screen back (rows from the top).
    engine::Image frame() {
        engine::Director::getInstance()->drawScene();
        engine::Image image;
        EXPECT_TRUE(renderer()->readPixels(image));
        return image;
    }

    // Pixel at point (x, y), y up as in the scene.
    static engine::Image::Pixel at(const engine::Image& image, int x, int y) { return image.pixelAt(x, image.getHeight() - 1 - y); }

    // Works in int, so 0 - 3 is -3 and doesn't wrap as a byte would. The bounds count as close:
    // 252 passes for 255 at tolerance 3. Alpha isn't compared.
    static ::testing::AssertionResult near(const engine::Image::Pixel& p, int r, int g, int b, int tolerance = 3) {
        auto close = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
        if (close(p.r, r) && close(p.g, g) && close(p.b, b)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ") expected (" << r
                                             << "," << g << "," << b << ")";
    }

    // A PNG in the temporary asset root, painted by a function of (x, y), y from the top.
    template <typename F>
    void png(const std::string& name, int w, int h, F paint) {
        std::vector<unsigned char> px;
        // Goes row by row from the top, so pixel (x, y) starts at byte 4 * (y * w + x).
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                engine::Image::Pixel p = paint(x, y);
                px.insert(px.end(), {p.r, p.g, p.b, p.a});
            }
        // The name may hold a folder, as in res/sheet.png; the file is put there through TempDir
        // before saveToFile opens its path.
        dir_.write(name, "");
        ASSERT_TRUE(engine::Image(w, h, px).saveToFile(dir_.file(name)));
    }

    static inline std::unique_ptr<engine::SdlPlatform> platform_;
    TempDir dir_;
    std::string oldRoot_;
    engine::RefPtr<engine::Scene> scene_;
};
