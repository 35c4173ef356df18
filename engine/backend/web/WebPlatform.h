#pragma once
#include <memory>
#include <string>

#include "engine/scene/loop/Platform.h"

namespace engine {

class GlRenderer;

// The browser driver (emscripten): a WebGL 2 context on the page's #canvas,
// keyboard, mouse, touch and gamepads through html5.h, the page's visibility
// as background and foreground, and the canvas kept at the window's size times
// the device pixel ratio. F11, and the end of a touch until the browser has
// granted it once, ask for full screen; leaving it by the browser's Escape
// pauses the game. A blur lets go of the keys held and pauses, as the
// desktop's loss of focus does.
// Keys and a standard gamepad's buttons arrive as on the desktop.
class WebPlatform : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    bool init(const PlatformConfig& config) override;
    bool processEvents() override;
    float nextFrameDelta() override;
    void present() override;
    bool isHeadless() const override { return false; }
    bool saveScreenshot(const std::string& path) override;
    void shutdown() override;

    GlRenderer* getRenderer() const;

    struct Impl;  // the page's event handlers reach it

private:
    std::unique_ptr<Impl> impl_;
};

// Installs the canvas text renderer, the Web Audio backend and the stb_image
// picture decoder, and takes them out again.
void installWebMediaBackends();
void removeWebMediaBackends();

std::unique_ptr<Platform> createWebPlatform();

}  // namespace engine
