#pragma once
#include <memory>
#include <string>

namespace engine {

struct PlatformConfig {
    std::string title = "Cloudstep";
    int width = 1024;   // window size in pixels
    int height = 768;
    bool fullscreen = false;
    // A window larger than the screen's usable area (less the window's frame)
    // is made smaller, keeping its shape.
    bool fitScreen = false;
    bool vsync = true;
    std::string icon;   // asset name of the window's icon (a PNG); "" for none
};

// A driver of the frame loop: a window with input, sound and GPU, or nothing at
// all (headless). The game never sees which.
class Platform {
public:
    virtual ~Platform() = default;
    virtual bool init(const PlatformConfig& config) = 0;
    // Feeds input to the Director's event dispatcher; false once the user closed the app.
    virtual bool processEvents() = 0;
    // Time step of the coming frame: measured in a window, fixed headless.
    virtual float nextFrameDelta() = 0;
    // Draws the running scene and shows it.
    virtual void present() = 0;
    virtual bool isHeadless() const = 0;
    // Renders the running scene into a PNG; false when this driver cannot draw.
    virtual bool saveScreenshot(const std::string& path) = 0;
    virtual void shutdown() = 0;
};

// Runs frames until the Director ends, the user quits, or maxFrames (0: no limit) pass.
// Returns the number of frames run.
unsigned long runFrameLoop(Platform& platform, unsigned long maxFrames);

std::unique_ptr<Platform> createNullPlatform();

}  // namespace engine
