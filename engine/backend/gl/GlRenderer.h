#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/runtime/Renderer.h"
#include "engine/runtime/ShaderProgram.h"
#include "engine/runtime/Texture2D.h"

namespace engine {

// OpenGL ES 3.0 renderer. Needs a current GL context for init() and every
// call after it. Draws are batched: consecutive geometry with the same texture,
// program and blend goes out as one glDrawElements (batches are capped at
// 1024 quads and flushed, so a software rasteriser works while we build more).
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    // Compiles the built-in programs and makes the buffers; false (logged) on failure.
    bool init();
    // Frees every GL object it made (before the context goes).
    void shutdown();

    // Size of the default framebuffer in pixels and of the view in points.
    // The screen's drawing rectangle in pixels (from the bottom left) and the
    // points it shows.
    void setViewport(int x, int y, int pixelWidth, int pixelHeight, float pointWidth, float pointHeight);
    // The Director's place for the scene in the window and its size in points.
    void followDirectorViewport();
    int getViewportWidth() const { return viewportW_; }
    int getViewportHeight() const { return viewportH_; }

    void beginFrame() override;
    void endFrame() override;
    bool isDrawing() const override { return ready_; }
    void drawQuads(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend, const Quad* quads, size_t count) override;
    void drawTriangles(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend, const Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount) override;
    void flush() override;
    void beginClipMask(float alphaThreshold, bool inverted) override;
    void beginClipContent() override;
    void endClip() override;
    void pushRenderTarget(Texture2D* target) override;
    void popRenderTarget() override;
    void clear(const Color4F& color) override;
    bool readRenderTarget(Texture2D* target, Image& out) override;
    unsigned getDrawCalls() const override { return lastDrawCalls_; }
    // Draw calls since the frame began (also outside beginFrame/endFrame).
    unsigned getPendingDrawCalls() const { return drawCalls_; }

    // Reads the current target's pixels, rows from the top.
    bool readPixels(Image& out);
    // Waits until the GPU has drawn everything sent (benchmarks).
    void finish();
    // "OpenGL ES 3.2 Mesa ... (llvmpipe ...)": version and renderer strings.
    std::string describe() const;
    // Bits of stencil of the default framebuffer.
    int getStencilBits() const { return stencilBits_; }

    // Internal: GL objects die with their owner only while the context lives.
    static bool contextAlive();

private:
    struct ClipLevel {
        bool inverted;
    };
    unsigned textureHandle(Texture2D* texture);
    bool programFor(ShaderProgram* program);
    void setState(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend);
    void applyTarget();
    void applyStencil();

    bool ready_ = false;
    int viewportX_ = 0, viewportY_ = 0, viewportW_ = 1024, viewportH_ = 768;
    float pointsW_ = 1024, pointsH_ = 768;
    int stencilBits_ = 0;
    void invalidateGlState();
    void bindElementBuffer(unsigned buffer);

    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, quadIbo_ = 0, whiteTexture_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    // Vertices of the batch: a fixed block (no growth per sprite), vertexCount_ used.
    std::vector<Vertex> vertices_;
    size_t vertexCount_ = 0;
    // Quads alone draw with the prebuilt quad indices; indices_ is filled only
    // once triangles join the batch (indexed_).
    std::vector<uint16_t> indices_;
    bool indexed_ = false;
    // State of what is batched.
    RefPtr<Texture2D> batchTexture_;
    RefPtr<ShaderProgram> batchProgram_;
    BlendFunc batchBlend_;
    bool batchValid_ = false;
    // The program as last asked for (nullptr = default): a repeat skips resolving it.
    RefPtr<ShaderProgram> requestedProgram_;
    bool requestValid_ = false;
    // GL state as last set, so unchanged state is not sent again (reset each frame).
    unsigned glProgram_ = 0, glTexture_ = 0, glElementBuffer_ = 0;
    int glBlendOn_ = -1;
    BlendFunc glBlendFunc_;
    bool glBlendFuncValid_ = false;
    RefPtr<ShaderProgram> defaultProgram_, alphaTestProgram_;
    std::vector<RefPtr<ShaderProgram>> compiled_;  // to delete at shutdown
    float alphaThreshold_ = 1;
    bool writingMask_ = false;
    // The screen's stencil still holds an earlier frame's marks.
    bool screenStencilStale_ = true;
    std::vector<ClipLevel> clips_;
    std::vector<RefPtr<Texture2D>> targets_;
    unsigned drawCalls_ = 0, lastDrawCalls_ = 0;
};

}  // namespace engine
