#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/resources/Renderer.h"
#include "engine/resources/ShaderProgram.h"
#include "engine/resources/Texture2D.h"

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
    void prepareTexture(Texture2D* texture) override;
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

    // A box of window pixels, from the bottom left, x1 and y1 past the end.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        long long area() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
    };
    // Retained frames (the desktop window): a frame's draws to the screen are
    // kept and compared with the frame on screen, and only what differs is
    // drawn again, each region under a scissor. `preserved`: the screen keeps
    // its pixels across a swap, so a frame redraws only its changed regions;
    // otherwise a changed frame is drawn whole. Either way a frame identical
    // to the last one draws nothing (frameChanged() false: skip the swap).
    void setRetained(bool on, bool preserved);
    bool isRetained() const { return retained_; }
    bool isPreserved() const { return preserved_; }
    // The next frame is drawn whole (the window was exposed, resized, restored).
    void invalidateScreen() { redrawAll_ = true; }
    // Whether the last frame put new pixels on the screen.
    bool frameChanged() const { return frameChanged_; }
    // The platform swapped the screen's buffers.
    void afterSwap();
    // Where the last frame drew again: its boxes, or the whole screen.
    bool lastFrameWhole() const { return lastWhole_; }
    const std::vector<PixelBox>& getRedrawnBoxes() const { return damage_; }
    // Whether the last frame's changes were many boxes, drawn by grid cells.
    bool lastFrameByCells() const { return byCells_; }
    // Pixels the last frame drew again (the viewport's area when drawn whole).
    long long getRedrawnPixels() const { return redrawnPixels_; }

    // Internal: GL objects die with their owner only while the context lives.
    static bool contextAlive();

    // Merges boxes that are cheaper drawn as one (each box is one more pass
    // over the frame's draws), at most `maxBoxes` left. Many boxes (a scrolling
    // world, particles) become the grid cells they touch instead, as runs of
    // cells along each row (rows with the same run joined), at most
    // kMaxCellBoxes of them. `leaveOutCell` drops one touched cell: only
    // for a test to show that a frame comparison catches a missing cell.
    static void mergeBoxes(std::vector<PixelBox>& boxes, size_t maxBoxes, bool leaveOutCell = false);
    static constexpr int kCellSize = 64;
    static constexpr size_t kManyBoxes = 64;
    static constexpr size_t kMaxCellBoxes = 24;
    // Test only: every frame drawn by cells leaves one of its cells out.
    void leaveOutCellForTest(bool on) { leaveOutCell_ = on; }

private:
    struct ClipLevel {
        bool inverted;
    };
    // One step of a retained frame.
    struct FrameCommand {
        enum class Kind : unsigned char { DRAW, CLIP_MASK, CLIP_CONTENT, CLIP_END, CLEAR };
        Kind kind = Kind::DRAW;
        bool inverted = false;   // CLIP_MASK
        float threshold = 1;     // DRAW (mask drawing), CLIP_MASK
        unsigned program = 0;    // DRAW: GL program and texture,
        unsigned texture = 0;
        unsigned long long content = 0;  // and which upload of the texture's pixels
        BlendFunc blend;
        Color4F color;           // CLEAR
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // no indices: quads
        bool sameState(const FrameCommand& o) const;
    };
    struct RecordedFrame {
        std::vector<FrameCommand> commands;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        int viewport[4] = {0, 0, 0, 0};
        float points[2] = {0, 0};
        void clear();
    };
    bool deferring() const { return recording_ && targets_.empty(); }
    void noteScreenDrawn();
    void submit(unsigned program, unsigned texture, const BlendFunc& blend, float threshold, const Vertex* vertices,
                size_t vertexCount, const uint16_t* indices, size_t indexCount);
    void applyDrawState(unsigned program, unsigned texture, const BlendFunc& blend, float threshold);
    // Points the vertex attributes at vertex firstVertex of the bound buffer.
    void pointVerticesAt(size_t firstVertex);
    void presentRecorded();
    // Adds the boxes where the frames differ; false when they differ in structure.
    bool diffFrames(const RecordedFrame& before, const RecordedFrame& now, std::vector<PixelBox>& out) const;
    void addBox(const RecordedFrame& frame, const Vertex* vertices, size_t count, std::vector<PixelBox>& out) const;
    // The window pixels the vertices may cover (empty when none).
    static PixelBox boxOf(const RecordedFrame& frame, const Vertex* vertices, size_t count);
    // Whether a draw reaches the box, and for quads the run of them that does.
    static bool reaches(const RecordedFrame& frame, const FrameCommand& c, const PixelBox& box, size_t& firstQuad, size_t& quads);
    void diffDraws(const RecordedFrame& before, const FrameCommand& a, const RecordedFrame& now, const FrameCommand& b,
                   std::vector<PixelBox>& out) const;
    void replay(const RecordedFrame& frame, const std::vector<PixelBox>* boxes);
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
    size_t attribVertex_ = 0;  // where the vertex attributes point in vbo_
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
    RefPtr<ShaderProgram> defaultProgram_, alphaTestProgram_, colorProgram_;
    std::vector<RefPtr<ShaderProgram>> compiled_;  // to delete at shutdown
    float alphaThreshold_ = 1;
    bool writingMask_ = false;
    // The screen's stencil still holds an earlier frame's marks.
    bool screenStencilStale_ = true;
    std::vector<ClipLevel> clips_;
    std::vector<RefPtr<Texture2D>> targets_;
    unsigned drawCalls_ = 0, lastDrawCalls_ = 0;

    bool retained_ = false, preserved_ = false;
    bool recording_ = false, replaying_ = false;
    bool redrawAll_ = true, frameChanged_ = true, backStale_ = false, lastWhole_ = true;
    long long redrawnPixels_ = 0;
    RecordedFrame frame_, shown_;
    // Textures of the recorded frame and of the one on screen (a redraw may need them).
    std::vector<RefPtr<Texture2D>> frameTextures_, shownTextures_;
    std::vector<PixelBox> damage_;
    bool leaveOutCell_ = false;
    bool byCells_ = false;
};

}  // namespace engine
