#pragma once
#include "engine/core/Math.h"

namespace engine {

// What nodes draw through. The null backend's renderer draws nothing; the SDL
// backend's batches quads for OpenGL ES 3. Drawing nodes (Sprite, LayerColor,
// DrawNode, ...) talk to the concrete interface declared by the backend.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // Whether draws produce pixels (false headless): nodes may skip work.
    virtual bool isDrawing() const = 0;
};

}  // namespace engine
