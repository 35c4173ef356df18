#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/runtime/Director.h"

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
