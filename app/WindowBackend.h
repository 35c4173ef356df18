#pragma once
#include <string>

#include "engine/backend/sdl/WindowModule.h"

// The window module of this install, opened when a window or a screenshot is
// wanted (a headless run never maps it). It stays loaded after the handle
// closes: what it made (the driver, its decoders, GL textures) may outlive it.
class WindowBackend {
public:
    WindowBackend() = default;
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Opens the module beside the program; false (and why in `error`) when it
    // is missing, unloadable or of another build.
    bool open(std::string& error);
    // Only after open() succeeded.
    const engine::WindowModule& module() const { return *module_; }

    // Where the module is looked for: the install's folder for it, as seen
    // from the program's own folder (the build tree has the same layout).
    static std::string modulePath();

private:
    void* handle_ = nullptr;
    const engine::WindowModule* module_ = nullptr;
};
