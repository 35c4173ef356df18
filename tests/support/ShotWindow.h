#pragma once
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/loop/Director.h"

// The window of the screenshot tests: offscreen where there is no display,
// silent sound, no vsync, the game's design resolution. Null when no OpenGL ES
// 3.0 context can be had.
inline std::unique_ptr<engine::Platform> openShotWindow() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto platform = engine::createSdlPlatform();
    engine::PlatformConfig config;
    config.vsync = false;
    engine::Director::getInstance()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    if (!platform->init(config)) return nullptr;
    return platform;
}

// Where the shots go: $CLOUDSTEP_SHOT_DIR, else `fallback`; made if missing.
inline std::string shotDir(const char* fallback) {
    const char* env = std::getenv("CLOUDSTEP_SHOT_DIR");
    const std::string dir = env ? env : fallback;
    std::filesystem::create_directories(dir);
    return dir;
}

// The running scene drawn offscreen at w x h, on black; empty when no target
// can be made.
inline engine::Image drawRunningScene(int w, int h) {
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(w, h));
    if (!target) return {};
    target->beginWithClear(0, 0, 0, 1);
    target->visitRunningScene();
    target->end();
    return target->newImage();
}

// Mean absolute difference per colour channel (0..255) after averaging
// block x block squares, so a pixel's worth of antialiasing does not count;
// 255 when the sizes differ.
inline double blockDifference(const engine::Image& a, const engine::Image& b, int block) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getWidth() < block) return 255;
    const int w = a.getWidth() / block, h = a.getHeight() / block;
    const double area = static_cast<double>(block) * block;
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                double pa = 0, pb = 0;
                for (int dy = 0; dy < block; ++dy)
                    for (int dx = 0; dx < block; ++dx) {
                        const size_t k =
                            (static_cast<size_t>(block * y + dy) * a.getWidth() + block * x + dx) * 4 + c;
                        pa += a.getData()[k];
                        pb += b.getData()[k];
                    }
                sum += std::fabs(pa - pb) / area;
            }
    return sum / (3.0 * w * h);
}
