#pragma once
#include <memory>
#include <string>

#include "engine/scene/loop/Platform.h"

namespace engine {

class Scene;

// What the window module (the SDL backend built as a loadable module) offers
// the program that opens it. A run without a window never loads it, nor the
// libraries it needs (SDL, its image, sound and font libraries, EGL, GLES):
// headless runs fork copies of themselves, and every library mapped makes a
// fork dearer.
struct WindowModule {
    // Bumped when the table changes: a module of another build is refused.
    static constexpr int kVersion = 1;
    int version;
    std::unique_ptr<Platform> (*createPlatform)();
    Scene* (*createEngineTestScene)();
    bool (*showErrorWindow)(const std::string& title, const std::string& text);
};

}  // namespace engine

// The module's one exported entry; its table lives as long as the module.
#define CLOUDSTEP_WINDOW_MODULE_ENTRY "cloudstep_window_module"
extern "C" const engine::WindowModule* cloudstep_window_module();
