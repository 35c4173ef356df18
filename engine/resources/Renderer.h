#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;
class ShaderProgram;
class Image;

// One vertex as nodes hand it over: position in world points (the renderer's
// projection maps them to the current target), texture coordinates (0..1, v
// down from the top row of the image) and a colour multiplied with the texel.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// The vertex at node point (x, y) through t, with texture coordinates (u, v).
inline Vertex transformedVertex(const AffineTransform& t, float x, float y, float u, float v, const Color4B& color) {
    const Vec2 p = t.apply(Vec2(x, y));
    return Vertex{p.x, p.y, u, v, color};
}

// Two triangles: (bl, br, tl) and (tl, br, tr).
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class BlendFactor {
    ZERO,
    ONE,
    SRC_COLOR,
    ONE_MINUS_SRC_COLOR,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_COLOR,
    ONE_MINUS_DST_COLOR,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SRC_ALPHA;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // Our images carry straight alpha; render targets hold premultiplied colour.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED, ALPHA_PREMULTIPLIED, ADDITIVE, DISABLE;
};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};

// What nodes draw through. The null backend's renderer draws nothing (every
// drawing call below defaults to a no-op); the SDL backend batches for OpenGL
// ES 3: consecutive draws that share texture, program and blend state become
// one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // Whether draws produce pixels (false headless): nodes may skip work.
    virtual bool isDrawing() const = 0;

    // Geometry. texture nullptr draws solid colour (a white texel); program
    // nullptr is the default sprite program. Vertices are copied at once.
    virtual void drawQuads(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend, const Quad* quads, size_t count) {
        (void)texture; (void)program; (void)blend; (void)quads; (void)count;
    }
    // Indexed triangles; indices refer to this call's vertices.
    virtual void drawTriangles(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend, const Vertex* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) {
        (void)texture; (void)program; (void)blend; (void)vertices; (void)vertexCount; (void)indices; (void)indexCount;
    }
    // Sends what is batched to the GPU (the calls below do it themselves).
    virtual void flush() {}
    // Decodes and uploads a texture now rather than on its first draw, so a
    // scene can take that cost before its first frame.
    virtual void prepareTexture(Texture2D* texture) { (void)texture; }

    // Clipping (ClippingNode): between beginClipMask() and beginClipContent()
    // draws only mark the stencil (texels with alpha <= alphaThreshold do not
    // when alphaThreshold < 1); after it draws show only inside the mark (or
    // only outside when inverted) until endClip(). Clips nest.
    virtual void beginClipMask(float alphaThreshold, bool inverted) { (void)alphaThreshold; (void)inverted; }
    virtual void beginClipContent() {}
    virtual void endClip() {}

    // Render targets (RenderTexture): target is a texture made by
    // Texture2D::createRenderTarget. While pushed, draws go into it, with world
    // points mapped 1:1 onto its pixels (origin at its lower left).
    virtual void pushRenderTarget(Texture2D* target) { (void)target; }
    virtual void popRenderTarget() {}
    // Clears the current target (the screen when none is pushed).
    virtual void clear(const Color4F& color) { (void)color; }
    // Reads a render target back, rows from the top; false when nothing is drawn.
    virtual bool readRenderTarget(Texture2D* target, Image& out) { (void)target; (void)out; return false; }

    // Draw calls of the last finished frame.
    virtual unsigned getDrawCalls() const { return 0; }
};

}  // namespace engine
