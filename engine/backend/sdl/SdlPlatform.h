#pragma once
#include <memory>
#include <string>

#include "engine/scene/loop/Platform.h"

namespace engine {

class GlRenderer;

// The desktop driver: an SDL2 window with an OpenGL ES 3.0 context, input turned
// into engine touches and key codes, and the GL renderer. With no DISPLAY and
// no WAYLAND_DISPLAY it uses SDL's offscreen driver (EGL, no window on screen).
//
// Keys: Escape, Backspace, AC Back and a controller's Back are the Back key (6);
// F11 toggles full screen. Controllers: d-pad and left stick are the arrow
// keys, A is Space (jump), X is J (shoot), B is K, LB/RB/LT are 1/2/3 (props),
// Start is Enter.
class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    bool init(const PlatformConfig& config) override;
    bool processEvents() override;
    float nextFrameDelta() override;
    void present() override;
    bool isHeadless() const override { return false; }
    // Draws the running scene into an offscreen target of the drawable size and
    // writes it as a PNG.
    bool saveScreenshot(const std::string& path) override;
    void shutdown() override;

    GlRenderer* getRenderer() const;
    void setFullscreen(bool on);
    bool isFullscreen() const;
    // Drawable size (pixels) and window size (screen coordinates) differ on high-DPI screens.
    void getDrawableSize(int& w, int& h) const;
    // Whether frames reach the window as copied regions (a software
    // rasteriser on GLX) rather than by swapping buffers.
    bool copiesRegions() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::unique_ptr<Platform> createSdlPlatform();

// A message box of its own, for what stops the game before its window opens;
// false when none could be shown (the caller has said it on stderr too).
bool showErrorWindow(const std::string& title, const std::string& text);

}  // namespace engine
