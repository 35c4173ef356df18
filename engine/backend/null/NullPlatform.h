/*
 * A platform without window or sound that still runs the Director's frames. init() hands the
 * Director a pointer to the renderer held here, present() runs one scene step, and shutdown()
 * takes the pointer back if it is still this one.
 */
#pragma once
#include "engine/resources/Renderer.h"
#include "engine/scene/loop/Platform.h"

namespace engine {

// Draws nothing and plays nothing; every frame is the Director's interval long.
class NullRenderer : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    bool isDrawing() const override { return false; }
};

class NullPlatform : public Platform {
public:
    ~NullPlatform() override;
    bool init(const PlatformConfig& config) override;
    bool processEvents() override { return true; }
    float nextFrameDelta() override;
    void present() override;
    bool isHeadless() const override { return true; }
    bool saveScreenshot(const std::string&) override { return false; }
    void shutdown() override;

private:
    NullRenderer renderer_;
};

}  // namespace engine
