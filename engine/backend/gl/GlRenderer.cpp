/*
 * Batches sprite quads and triangles into shared vertex arrays and draws them through OpenGL ES 3,
 * with nested stencil clips and offscreen targets. The draw methods append to the current batch; a
 * change of texture, program or blend makes setState() flush it, and flush() either submits it at
 * once or records it in frame_. In retained mode endFrame() compares the recorded frame with
 * shown_ and replays only the pixel boxes that differ, or the whole frame. Binds are skipped by
 * comparing with shadow fields, so invalidateGlState() must run wherever outside GL calls may have
 * intervened. init() has to succeed first, and clips and targets close in reverse order of
 * opening.
 */
#include "engine/backend/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderCache.h"
#include "engine/scene/loop/Director.h"

namespace engine {

namespace {

// GL objects made under one context must not be freed under another (tests
// make several contexts one after the other), so each carries its generation.
bool gAlive = false;
// Raised by each init(), so the first context is generation 1 and a GlTexture still at its initial
// 0 does not match it.
unsigned gGeneration = 0;
constexpr int kMaxClipLevels = 8;  // one stencil bit per nested clip
// Also the size of the fixed index buffer made in init(): 1024 quads are 4096 vertices and 6144
// indices. A draw of quads alone must stay within it, which drawQuads() sees to.
constexpr size_t kMaxBatchQuads = 1024;
constexpr size_t kMaxBatchVertices = 0x10000;  // what 16-bit indices reach
// Retained frames: at most this many scissored passes over a frame's draws; past
// this share of the viewport a frame is drawn whole in one pass.
constexpr size_t kMaxDamageBoxes = 6;
constexpr double kWholeShare = 0.6;
// What one more pass costs, in pixels of fill: boxes closer than that merge.
constexpr long long kPassCost = 24 * 1024;
// Each upload of a texture's pixels (and each use as a render target) gets the
// next number, so a retained frame sees new pixels under an unchanged name.
unsigned long long gContentSerial = 0;

// Indices of quads first..first+count-1 of a batch, as two triangles each.
void appendQuadIndices(std::vector<uint16_t>& out, size_t firstVertex, size_t count) {
    // Quad 2 of a batch starting at vertex 0 has base 8 and yields 8, 9, 10 and 10, 9, 11: bottom
    // left, bottom right, top left, then top left, bottom right, top right.
    for (size_t i = 0; i < count; ++i) {
        auto base = static_cast<uint16_t>(firstVertex + i * 4);
        out.insert(out.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2), uint16_t(base + 1),
                               uint16_t(base + 3)});
    }
}

// The GL side of a Texture2D, stored on it as backend data. It owns its GL objects and frees them
// with itself, provided their context is still the current generation.
struct GlTexture : TextureBackendData {
    GLuint texture = 0, framebuffer = 0, depthStencil = 0;
    // The texture's version at the last upload; textureHandle() uploads again once the two differ.
    unsigned version = 0;
    unsigned generation = 0;
    // Taken from gContentSerial. Recorded draws carry it, so two frames can be told apart even
    // when the GL name stays the same.
    unsigned long long content = 0;
    // Remembers a failed upload for this version, so the white texture is used without another
    // attempt at each draw.
    bool failed = false;
    ~GlTexture() override {
        // GL reuses small numbers as names, so deleting one from an earlier context could destroy
        // an unrelated object of the present one.
        if (!gAlive || generation != gGeneration) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
        if (texture) glDeleteTextures(1, &texture);
    }
};

// Uniform locations of a linked program and the values it holds. The starting values are ones no
// real draw sends, so the first draw sets each uniform.
struct ProgramInfo {
    // A location stays -1 when the linked program has no such active uniform, and applyDrawState()
    // then skips it.
    GLint mvp = -1, texture = -1, alphaThreshold = -1;
    // Uniform values as last sent: a program keeps them between draws.
    float mvpW = -1, mvpH = -1, threshold = -2;
    // The sampler is pointed at texture unit 0 just once, since that is the unit
    // invalidateGlState() makes active.
    bool textureSet = false;
};
// Keyed by GL program name. programFor() also takes a handle that is absent here as not built yet,
// so shutdown() must erase what it deletes.
std::unordered_map<GLuint, ProgramInfo> gPrograms;

// Draws clip masks: a discarded pixel writes no stencil, so the mask takes the shape of the
// picture's alpha. Alpha equal to the threshold is dropped as well, so a threshold of 0 still
// removes fully transparent pixels.
const char* kAlphaTestFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 v_texCoord;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alphaThreshold;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 c = texture(u_texture, v_texCoord) * v_color;\n"
    "    if (c.a <= u_alphaThreshold) discard;\n"
    "    fragColor = c;\n"
    "}\n";

// Plain colour (a layer, the sky): the sprite shader times white, without the
// texture fetch that a software rasteriser pays for at every pixel.
const char* kColorFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec4 v_color;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = v_color;\n"
    "}\n";

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::ZERO: return GL_ZERO;
        case BlendFactor::ONE: return GL_ONE;
        case BlendFactor::SRC_COLOR: return GL_SRC_COLOR;
        case BlendFactor::ONE_MINUS_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SRC_ALPHA: return GL_SRC_ALPHA;
        case BlendFactor::ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DST_COLOR: return GL_DST_COLOR;
        case BlendFactor::ONE_MINUS_DST_COLOR: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DST_ALPHA: return GL_DST_ALPHA;
        case BlendFactor::ONE_MINUS_DST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    }
    // Reached only by a value outside the cases above, which then counts as ONE.
    return GL_ONE;
}

// Returns a shader the caller must delete, or 0 once the error is logged and the failed shader
// deleted.
GLuint compileShader(GLenum type, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log("GlRenderer: %s shader of \"%s\" does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            name.c_str(), info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Program id, 0 (logged) on failure.
GLuint buildProgram(const ShaderProgram& sp) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, sp.getVertexSource(), sp.getName());
    // The fragment shader is not tried after a vertex failure, so on the error path below at most
    // vs is left to delete.
    GLuint fs = vs ? compileShader(GL_FRAGMENT_SHADER, sp.getFragmentSource(), sp.getName()) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Fixed locations so one vertex layout serves every program.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glBindAttribLocation(program, 2, "a_color");
    // Attribute locations take effect at the next link, so the binds above have to precede it.
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; it lives on until the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
        log("GlRenderer: program \"%s\" does not link: %s", sp.getName().c_str(), info);
        glDeleteProgram(program);
        return 0;
    }
    ProgramInfo pi;
    pi.mvp = glGetUniformLocation(program, "u_MVPMatrix");
    pi.texture = glGetUniformLocation(program, "u_texture");
    pi.alphaThreshold = glGetUniformLocation(program, "u_alphaThreshold");
    // Assigning a fresh entry also overwrites one left under a reused name, whose cached uniform
    // values would be wrong for the new program.
    gPrograms[program] = pi;
    return program;
}

}  // namespace

// One flag for the whole process, not for this renderer: init() sets it and shutdown() clears it.
bool GlRenderer::contextAlive() { return gAlive; }

GlRenderer::GlRenderer() = default;

// The GL context must still be current here unless shutdown() was called earlier, in which case
// the second call returns at once.
GlRenderer::~GlRenderer() { shutdown(); }

// Needs a current GL context. A repeated call returns true without doing anything; if a built-in
// program fails, ready_ stays false and the drawing methods return early.
bool GlRenderer::init() {
    if (ready_) return true;
    gAlive = true;
    // From here on, backend data made under an earlier context counts as stale and is replaced on
    // next use.
    ++gGeneration;
    GLint stencil = 0;
    // GL_STENCIL_BITS is answered for the bound framebuffer, so the screen's must be bound before
    // asking.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    stencilBits_ = stencil;
    if (stencilBits_ < 8) log("GlRenderer: only %d stencil bits; clipping may fail", stencilBits_);

    defaultProgram_ = ShaderProgram::createWithSources("builtin-sprite", ShaderCache::builtinVertexSource(),
                                                       ShaderCache::builtinFragmentSource());
    alphaTestProgram_ = ShaderProgram::createWithSources("builtin-alpha-test", ShaderCache::builtinVertexSource(), kAlphaTestFragment);
    colorProgram_ = ShaderProgram::createWithSources("builtin-color", ShaderCache::builtinVertexSource(), kColorFragment);
    // Built now rather than at first use, because setState() falls back on these when another
    // program cannot be built.
    if (!programFor(defaultProgram_.get()) || !programFor(alphaTestProgram_.get()) || !programFor(colorProgram_.get())) {
        log("GlRenderer: the built-in programs failed; nothing can be drawn");
        gAlive = false;
        return false;
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &quadIbo_);
    // The element buffer binding and the attribute layout below belong to the bound vertex array,
    // so it has to be bound before them.
    glBindVertexArray(vao_);
    // A batch of quads alone draws with these, made once.
    std::vector<uint16_t> quadIndices;
    appendQuadIndices(quadIndices, 0, kMaxBatchQuads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)), quadIndices.data(),
                 GL_STATIC_DRAW);
    // glVertexAttribPointer() captures the buffer bound to GL_ARRAY_BUFFER at the call, so vbo_
    // must be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 128 as about 0.502.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));

    // Sampling white leaves the vertex colour unchanged, so this texture serves draws without a
    // texture and those whose upload failed.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Sized once and written by position: vertexCount_, not the vector's size, tells how many
    // entries are in use.
    vertices_.resize(kMaxBatchVertices);
    vertexCount_ = 0;
    indices_.reserve(6 * 8192);
    indexed_ = false;
    // The setup above bound objects without going through the shadow fields, so they are reset to
    // match nothing.
    invalidateGlState();
    ready_ = true;
    return true;
}

// Makes the next draw set everything again: 0 is no object bound here and -1 is neither on nor
// off. Uniform values and attribVertex_ are kept, as they belong to program and vertex array
// objects rather than to the context's bindings.
void GlRenderer::invalidateGlState() {
    glProgram_ = glTexture_ = glElementBuffer_ = 0;
    glBlendOn_ = -1;
    glBlendFuncValid_ = false;
    glActiveTexture(GL_TEXTURE0);
}

// vao_ must be bound already, or the buffer would attach to another vertex array while
// glElementBuffer_ claims otherwise.
void GlRenderer::bindElementBuffer(unsigned buffer) {
    if (glElementBuffer_ == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);  // state of the bound vertex array
    glElementBuffer_ = buffer;
}

// Textures and programs are let go while gAlive is still true, so a texture that dies here can
// free its GL objects. One that dies later sees the flag down and leaves GL alone.
void GlRenderer::shutdown() {
    if (!ready_) return;
    batchTexture_ = nullptr;
    batchProgram_ = nullptr;
    batchValid_ = false;
    requestedProgram_ = nullptr;
    requestValid_ = false;
    vertexCount_ = 0;
    indices_.clear();
    indexed_ = false;
    targets_.clear();
    clips_.clear();
    recording_ = replaying_ = false;
    redrawAll_ = true;
    frame_.clear();
    shown_.clear();
    frameTextures_.clear();
    shownTextures_.clear();
    for (auto& program : compiled_) {
        // With handle and failure flag reset, the same ShaderProgram can be built again under a
        // later context.
        if (program->getHandle()) {
            gPrograms.erase(program->getHandle());
            glDeleteProgram(program->getHandle());
        }
        program->setHandle(0);
        program->setCompileFailed(false);
    }
    compiled_.clear();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &vao_);
    whiteTexture_ = vbo_ = ibo_ = quadIbo_ = vao_ = 0;
    vboBytes_ = iboBytes_ = 0;
    // init() points the attributes of the next vertex array at vertex 0, and this has to agree
    // with it.
    attribVertex_ = 0;
    gAlive = false;
    ready_ = false;
}

// Takes pixel and point sizes from the director. Their ratio is the scale: a view 960 pixels wide
// over 480 points draws each point two pixels wide.
void GlRenderer::followDirectorViewport() {
    const Director* director = Director::getInstance();
    if (director->isOverlayShown()) {
        // The overlay covers the whole frame.
        const Size frame = director->getFrameSize(), points = director->getOverlaySize();
        setViewport(0, 0, static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)),
                    points.width, points.height);
        return;
    }
    const Rect view = director->getViewportRect();
    const Size points = director->getWinSize();
    setViewport(static_cast<int>(std::lround(view.origin.x)), static_cast<int>(std::lround(view.origin.y)),
                static_cast<int>(std::lround(view.size.width)), static_cast<int>(std::lround(view.size.height)),
                points.width, points.height);
}

// Pixel and point sizes are checked separately, and a size that is not positive keeps the last
// good one, because applyDrawState() and boxOf() divide by the points. The values reach GL only at
// the next applyTarget().
void GlRenderer::setViewport(int x, int y, int pixelWidth, int pixelHeight, float pointWidth, float pointHeight) {
    if (pixelWidth > 0 && pixelHeight > 0) {
        viewportX_ = x;
        viewportY_ = y;
        viewportW_ = pixelWidth;
        viewportH_ = pixelHeight;
    }
    if (pointWidth > 0 && pointHeight > 0) {
        pointsW_ = pointWidth;
        pointsH_ = pointHeight;
    }
}

// Starts from no targets and no clips, even if the previous frame left some open. A retained frame
// only sets up recording here; otherwise the screen is cleared right away.
void GlRenderer::beginFrame() {
    if (!ready_) return;
    drawCalls_ = 0;
    targets_.clear();
    clips_.clear();
    // Other code may have used the context between frames, so no binding from the last one is
    // relied on.
    invalidateGlState();
    applyTarget();
    if (retained_) {
        // Drawn at endFrame, where it is compared with the frame on screen.
        recording_ = true;
        frame_.clear();
        frameTextures_.clear();
        // The frame keeps the sizes it was recorded with: boxOf() scales by them, and
        // presentRecorded() redraws everything when they differ from those of shown_.
        frame_.viewport[0] = viewportX_;
        frame_.viewport[1] = viewportY_;
        frame_.viewport[2] = viewportW_;
        frame_.viewport[3] = viewportH_;
        frame_.points[0] = pointsW_;
        frame_.points[1] = pointsH_;
        return;
    }
    glStencilMask(0xff);
    glClearColor(0, 0, 0, 1);
    // The stencil is cleared only when a clip first needs it (applyStencil):
    // clearing it alone costs a software rasteriser about as much as the colour.
    glClear(GL_COLOR_BUFFER_BIT);
    screenStencilStale_ = true;
    // A clip left open by the last frame would otherwise go on cutting this one's draws.
    glDisable(GL_STENCIL_TEST);
}

void GlRenderer::endFrame() {
    if (!ready_) return;
    // The last batch has to go out before recording_ is dropped, so that it still joins the
    // recorded frame.
    flush();
    if (recording_) {
        recording_ = false;
        presentRecorded();
    } else {
        // Without retention the frame was drawn directly, so it is reported as changed and fully
        // redrawn.
        frameChanged_ = true;
        lastWhole_ = true;
        redrawnPixels_ = static_cast<long long>(viewportW_) * viewportH_;
    }
    // Counts flushed batches. For a retained frame these are the recorded draws, however many
    // passes the replay made of them.
    lastDrawCalls_ = drawCalls_;
}

// Builds a program on first use and returns whether it can draw. A failure is marked on the
// program, so it is compiled and logged once rather than at each draw.
bool GlRenderer::programFor(ShaderProgram* program) {
    if (!program || program->compileFailed()) return false;
    if (program->getHandle() == 0 || !gPrograms.count(program->getHandle())) {
        GLuint id = buildProgram(*program);
        if (!id) {
            program->setCompileFailed(true);
            return false;
        }
        program->setHandle(id);
        compiled_.push_back(program);
    }
    return true;
}

// Returns the GL name to draw with, uploading first when the context or the texture's version has
// changed. An upload binds the texture and can rebind the framebuffer, so flush() calls this
// before it sets any draw state.
unsigned GlRenderer::textureHandle(Texture2D* texture) {
    if (!texture) return whiteTexture_;
    // Gives null both for a texture without backend data and for data of another type; either way
    // new data is made below.
    auto* data = dynamic_cast<GlTexture*>(texture->getBackendData());
    if (data && data->generation == gGeneration && data->version == texture->getVersion())
        return data->failed ? whiteTexture_ : data->texture;
    // Data from an older context is replaced whole. Its destructor sees the other generation and
    // leaves the old names alone.
    if (!data || data->generation != gGeneration) {
        auto fresh = std::make_unique<GlTexture>();
        fresh->generation = gGeneration;
        data = fresh.get();
        texture->setBackendData(std::move(fresh));
    }
    if (!data->texture) glGenTextures(1, &data->texture);
    glBindTexture(GL_TEXTURE_2D, data->texture);
    // The bind above went directly to GL, so the shadow field has to follow or applyDrawState()
    // might skip a bind it needs.
    glTexture_ = data->texture;
    GLint filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping keeps linear filtering from blending in pixels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    bool ok = true;
    switch (texture->getSource()) {
        case Texture2D::Source::FILE: {
            Image picture;
            std::string error;
            if (!Image::decodeFile(texture->getPath(), picture, error)) {
                log("GlRenderer: cannot decode \"%s\": %s", texture->getPath().c_str(), error.c_str());
                ok = false;
                break;
            }
            // For a file the pixels are first seen here, so this is where its opacity can be
            // worked out.
            texture->setOpaque(Texture2D::rowsOpaque(picture.getData().data(), picture.getWidth(), picture.getHeight(),
                                                     static_cast<size_t>(picture.getWidth()) * 4));
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.getWidth(), picture.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         picture.getData().data());
            break;
        }
        case Texture2D::Source::PIXELS:
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->getPixels().data());
            break;
        case Texture2D::Source::RENDER_TARGET:
            // Made once for each context. A later version change leaves the framebuffer, and what
            // has been drawn into it, as they are.
            if (!data->framebuffer) {
                // Null pixels only reserve storage, which starts with undefined contents; hence
                // the clear to transparent below.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
                glGenFramebuffers(1, &data->framebuffer);
                glGenRenderbuffers(1, &data->depthStencil);
                glBindRenderbuffer(GL_RENDERBUFFER, data->depthStencil);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->getPixelsWide(), texture->getPixelsHigh());
                glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, data->texture, 0);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, data->depthStencil);
                if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                    log("GlRenderer: render target %d x %d is incomplete", texture->getPixelsWide(), texture->getPixelsHigh());
                    ok = false;
                } else {
                    glClearColor(0, 0, 0, 0);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                // Making the target bound its own framebuffer, so the one being drawn to is put
                // back. pushRenderTarget() has not pushed the new target yet at this point.
                applyTarget();
            }
            break;
    }
    // Stored after a failure too, so a picture that cannot be decoded is not read again until its
    // version changes.
    data->version = texture->getVersion();
    data->content = ++gContentSerial;
    data->failed = !ok;
    return ok ? data->texture : whiteTexture_;
}

// Settles which program really draws, then ends the batch if texture, program or blend differs
// from it. The requested program is kept apart from the resolved one so that repeated requests
// skip the work.
void GlRenderer::setState(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend) {
    // The same request as the last one within a batch: nothing to resolve.
    if (requestValid_ && batchValid_ && batchTexture_.get() == texture && requestedProgram_.get() == program &&
        batchBlend_ == blend)
        return;
    requestedProgram_ = program;
    requestValid_ = true;
    // A threshold of 1 or more lets the mask cover the full geometry. Below that alpha has to be
    // tested, so even a program the caller chose gives way.
    if (writingMask_ && alphaThreshold_ < 1) program = alphaTestProgram_.get();
    if (!program) program = ShaderCache::getInstance()->getDefaultProgram();
    if (!programFor(program)) program = defaultProgram_.get();
    // Only the plain sprite programs are exchanged. A custom or alpha-test program without a
    // texture stays, and samples the white one.
    if (!texture && (program == defaultProgram_.get() || program == ShaderCache::getInstance()->getDefaultProgram()))
        program = colorProgram_.get();
    if (batchValid_ && batchTexture_.get() == texture && batchProgram_.get() == program && batchBlend_ == blend) return;
    // The pending vertices belong to the old state, so they must go out before the batch fields
    // are overwritten.
    flush();
    requestValid_ = true;  // flush() forgets the request
    batchTexture_ = texture;
    batchProgram_ = program;
    batchBlend_ = blend;
    batchValid_ = true;
}

// Copies the quads into the batch, splitting them where it is full, so the caller's array is not
// needed after the return.
void GlRenderer::drawQuads(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend, const Quad* quads, size_t count) {
    if (!ready_ || !quads || count == 0) return;
    setState(texture, program, blend);
    constexpr size_t kMaxQuadVertices = kMaxBatchQuads * 4;
    while (count > 0) {
        // A software rasteriser (llvmpipe) starts on a batch only once it is
        // flushed: capping batches lets it draw while the next one is built.
        if (vertexCount_ + 4 > kMaxQuadVertices) {
            const bool deferred = deferring();
            flush();
            // A recorded batch has issued no GL commands, so there is nothing to push out.
            if (!deferred) glFlush();
        }
        // The check above leaves room for at least one quad, so the subtraction cannot wrap. With
        // 4000 vertices in the batch, 96 / 4 = 24 of 100 quads fit and the other 76 open the next
        // batch.
        size_t n = std::min(count, (kMaxQuadVertices - vertexCount_) / 4);
        // Once triangles have joined, the batch draws from its own indices and later quads need
        // theirs too.
        if (indexed_) appendQuadIndices(indices_, vertexCount_, n);
        Vertex* out = vertices_.data() + vertexCount_;
        for (size_t i = 0; i < n; ++i, out += 4) {
            // This corner order is what appendQuadIndices() assumes for vertices 0 to 3 of a quad.
            out[0] = quads[i].bl;
            out[1] = quads[i].br;
            out[2] = quads[i].tl;
            out[3] = quads[i].tr;
        }
        vertexCount_ += n * 4;
        quads += n;
        count -= n;
    }
}

// Adds a mesh to the batch, which may already hold quads, and switches it to explicit indices.
// Incomplete trailing triangles and those with an index out of range are left out.
void GlRenderer::drawTriangles(Texture2D* texture, ShaderProgram* program, const BlendFunc& blend, const Vertex* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (!ready_ || !vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    if (vertexCount > 0x10000) return;  // cannot be indexed by 16 bits
    setState(texture, program, blend);
    // A mesh is never split. After the flush the batch is empty, so even the largest mesh allowed
    // above, 65536 vertices, fits.
    if (vertexCount_ + vertexCount > kMaxBatchVertices) flush();
    if (!indexed_) {
        // Quads so far drew without indices: give them theirs.
        appendQuadIndices(indices_, 0, vertexCount_ / 4);
        indexed_ = true;
    }
    // Taken after the possible flush: the mesh's indices start at 0 and must be shifted past the
    // vertices already batched.
    auto base = static_cast<uint16_t>(vertexCount_);
    std::copy(vertices, vertices + vertexCount, vertices_.data() + vertexCount_);
    vertexCount_ += vertexCount;
    // Drops one or two indices that make no triangle: 8 become 6.
    indexCount -= indexCount % 3;
    for (size_t i = 0; i < indexCount; ++i) {
        // An index past the vertices would read garbage on the GPU.
        if (indices[i] >= vertexCount) {
            // Removes the whole triangle. At i = 4, its second corner, one index was already
            // pushed and is taken back; i moves to 5 and the loop's increment to 6, the start of
            // the next triangle.
            indices_.resize(indices_.size() - i % 3);
            i += 2 - i % 3;
            continue;
        }
        indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    }
}

// Uploads ahead of time what the first draw with this texture would otherwise have to upload.
void GlRenderer::prepareTexture(Texture2D* texture) {
    if (!ready_ || !texture) return;
    // Binding it must not change what a pending batch draws with.
    flush();
    textureHandle(texture);
}

// Ends the batch by recording it or submitting it, and empties the arrays. The batch's texture,
// program and blend remain valid, so drawing with the same state simply goes on. Anything that
// changes clips, targets or the threshold must call this first.
void GlRenderer::flush() {
    requestValid_ = false;
    // An indexed batch can hold vertices but no indices, when each of its triangles was left out;
    // it is dropped like an empty one.
    if (!ready_ || vertexCount_ == 0 || !batchValid_ || (indexed_ && indices_.empty())) {
        vertexCount_ = 0;
        indices_.clear();
        indexed_ = false;
        return;
    }
    ShaderProgram* program = batchProgram_.get();
    const GLuint id = program->getHandle();
    // The upload happens now even for a recorded draw, because the command keeps only the GL name
    // and the content serial.
    const GLuint texture = textureHandle(batchTexture_.get());
    if (deferring()) {
        FrameCommand c;
        c.kind = FrameCommand::Kind::DRAW;
        c.program = id;
        c.texture = texture;
        auto* data = batchTexture_ ? dynamic_cast<GlTexture*>(batchTexture_->getBackendData()) : nullptr;
        // 0 stands for no texture; real serials begin at 1.
        c.content = data ? data->content : 0;
        c.blend = batchBlend_;
        c.threshold = alphaThreshold_;
        // The indices stay relative to this batch's first vertex, so they fit in 16 bits however
        // long the frame grows; replay() moves the vertex pointers instead.
        c.firstVertex = frame_.vertices.size();
        c.vertexCount = vertexCount_;
        frame_.vertices.insert(frame_.vertices.end(), vertices_.begin(), vertices_.begin() + static_cast<long>(vertexCount_));
        // Without these fields set the draw consists of quads alone: an indexCount of 0 is how
        // diffDraws(), reaches() and replay() recognise it.
        if (indexed_) {
            c.firstIndex = frame_.indices.size();
            c.indexCount = indices_.size();
            frame_.indices.insert(frame_.indices.end(), indices_.begin(), indices_.end());
        }
        frame_.commands.push_back(c);
        // Commands hold bare GL names, so the textures are kept in a list that is swapped along
        // with the frame.
        if (batchTexture_) frameTextures_.push_back(batchTexture_);
    } else {
        if (targets_.empty()) noteScreenDrawn();
        submit(id, texture, batchBlend_, alphaThreshold_, vertices_.data(), vertexCount_, indexed_ ? indices_.data() : nullptr,
               indexed_ ? indices_.size() : 0);
    }
    ++drawCalls_;
    vertexCount_ = 0;
    indices_.clear();
    indexed_ = false;
}

// replay() comes through here too when it plays a clear. The replaying_ test keeps it from
// discarding the frame it is putting on screen.
void GlRenderer::noteScreenDrawn() {
    // Drawn outside a retained frame: the frame on record no longer says what is on screen.
    if (retained_ && !replaying_) redrawAll_ = true;
}

// Draws one batch directly, replacing the buffers' contents. Null indices mean quads alone, drawn
// with the fixed index buffer.
void GlRenderer::submit(unsigned id, unsigned texture, const BlendFunc& blend, float threshold, const Vertex* vertices,
                        size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    applyDrawState(id, texture, blend, threshold);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    // A replay may have left the attributes at a later vertex, while this batch starts at the
    // front of the buffer.
    pointVerticesAt(0);
    if (indices) {
        bindElementBuffer(ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), indices, GL_STREAM_DRAW);
    } else {
        bindElementBuffer(quadIbo_);
        // Each 4 vertices make 6 indices: 40 vertices are 10 quads and 60 indices.
        indexCount = vertexCount / 4 * 6;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
}

// Moves the attribute offsets so that index 0 means firstVertex, which lets 16-bit indices reach
// any part of a long buffer. Both vao_ and vbo_ must be bound, since the pointers capture them.
void GlRenderer::pointVerticesAt(size_t firstVertex) {
    if (attribVertex_ == firstVertex) return;
    const size_t base = firstVertex * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(base + offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(base + offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(base + offsetof(Vertex, color)));
    attribVertex_ = firstVertex;
}

// Brings GL to the state a draw needs, sending only what differs from the shadow fields and from
// the program's own uniform values.
void GlRenderer::applyDrawState(unsigned id, unsigned texture, const BlendFunc& blend, float threshold) {
    ProgramInfo& pi = gPrograms[id];
    // The screen is laid out in points, a render target in its own pixels.
    float w = pointsW_, h = pointsH_;
    if (!targets_.empty()) {
        w = static_cast<float>(targets_.back()->getPixelsWide());
        h = static_cast<float>(targets_.back()->getPixelsHigh());
    }
    if (glProgram_ != id) {
        glUseProgram(id);
        glProgram_ = id;
    }
    if (pi.mvp >= 0 && (pi.mvpW != w || pi.mvpH != h)) {
        // Stored by columns, it maps 0..w and 0..h to -1..1 with y upwards. For w = 480, x = 0
        // becomes -1, 240 becomes 0 and 480 becomes 1.
        const float mvp[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(pi.mvp, 1, GL_FALSE, mvp);
        pi.mvpW = w;
        pi.mvpH = h;
    }
    if (pi.texture >= 0 && !pi.textureSet) {
        glUniform1i(pi.texture, 0);
        pi.textureSet = true;
    }
    if (pi.alphaThreshold >= 0 && pi.threshold != threshold) {
        glUniform1f(pi.alphaThreshold, threshold);
        pi.threshold = threshold;
    }
    if (glTexture_ != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexture_ = texture;
    }
    // With blending off the factors do not matter, so the last ones stay cached for the next
    // blended draw.
    const int blendOn = blend == BlendFunc::DISABLE ? 0 : 1;
    if (glBlendOn_ != blendOn) {
        if (blendOn) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        glBlendOn_ = blendOn;
    }
    if (blendOn && (!glBlendFuncValid_ || glBlendFunc_ != blend)) {
        // Alpha always composes as coverage, so render targets end up premultiplied.
        glBlendFuncSeparate(glFactor(blend.src), glFactor(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBlendFunc_ = blend;
        glBlendFuncValid_ = true;
    }
}

// Derives the stencil test, write masks and colour mask from clips_ and writingMask_. It must
// follow a change to either, except while recording, when replay() does it later.
void GlRenderer::applyStencil() {
    // With no stencil buffer, clips have no effect and everything is drawn unclipped. The masks
    // are opened because a mask phase may have closed them.
    if (clips_.empty() || stencilBits_ <= 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    if (targets_.empty() && screenStencilStale_) {
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        screenStencilStale_ = false;
    }
    glEnable(GL_STENCIL_TEST);
    int levels = static_cast<int>(clips_.size());
    if (levels > kMaxClipLevels) levels = kMaxClipLevels;
    GLuint mask = 0, ref = 0;
    for (int i = 0; i < levels; ++i) {
        // Level i owns bit i; an inverted clip wants its bit clear. Normal, inverted, normal gives
        // mask 7 and ref 5.
        mask |= 1u << i;
        if (!clips_[static_cast<size_t>(i)].inverted) ref |= 1u << i;
    }
    if (writingMask_) {
        // The new level's bit is set wherever the stencil node draws, inside the parents' clip.
        GLuint bit = 1u << (levels - 1);
        // For a second normal clip inside a first, bit is 2 and both parent values are 1. The test
        // passes where the parent's bit is set; GL_REPLACE then writes the reference 3, of which
        // the write mask lets only bit 2 through.
        GLuint parentMask = mask & ~bit, parentRef = ref & ~bit;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(bit);
        glStencilFunc(GL_EQUAL, bit | parentRef, parentMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Content must not alter the masks it is tested against.
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, ref, mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

// Opens a clip. What is drawn until beginClipContent() forms the mask, what follows up to
// endClip() is cut by it, and clips may nest.
void GlRenderer::beginClipMask(float alphaThreshold, bool inverted) {
    if (!ready_) return;
    flush();
    // While recording, only the command is stored and the clip stack tracked. replay() calls this
    // method again to do the GL work.
    const bool deferred = deferring();
    if (deferred) {
        FrameCommand c;
        c.kind = FrameCommand::Kind::CLIP_MASK;
        c.threshold = alphaThreshold;
        c.inverted = inverted;
        frame_.commands.push_back(c);
    }
    clips_.push_back({inverted});
    if (clips_.size() > static_cast<size_t>(kMaxClipLevels) && !replaying_)
        log("GlRenderer: clips nest deeper than %d", kMaxClipLevels);
    writingMask_ = true;
    alphaThreshold_ = alphaThreshold;
    // writingMask_ affects which program setState() picks, so the next draw has to resolve it
    // again.
    batchValid_ = false;
    if (deferred) return;
    size_t level = std::min(clips_.size(), static_cast<size_t>(kMaxClipLevels)) - 1;
    // Start the level empty.
    glStencilMask(1u << level);
    glClearStencil(0);
    // glClear() obeys the stencil write mask set above, so only this level's bit is emptied and
    // the outer clips keep theirs.
    glClear(GL_STENCIL_BUFFER_BIT);
    applyStencil();
}

void GlRenderer::beginClipContent() {
    if (!ready_ || clips_.empty()) return;
    // The pending batch is still part of the mask and needs the threshold and stencil state in
    // force so far.
    flush();
    writingMask_ = false;
    alphaThreshold_ = 1;
    batchValid_ = false;
    if (deferring()) {
        FrameCommand c;
        c.kind = FrameCommand::Kind::CLIP_CONTENT;
        frame_.commands.push_back(c);
        return;
    }
    applyStencil();
}

void GlRenderer::endClip() {
    if (!ready_ || clips_.empty()) return;
    flush();
    writingMask_ = false;
    alphaThreshold_ = 1;
    // The closed level's bits stay in the buffer, but applyStencil() no longer tests them, and the
    // next clip at that depth clears them first.
    clips_.pop_back();
    batchValid_ = false;
    if (deferring()) {
        FrameCommand c;
        c.kind = FrameCommand::Kind::CLIP_END;
        frame_.commands.push_back(c);
        return;
    }
    applyStencil();
}

void GlRenderer::applyTarget() {
    if (targets_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(viewportX_, viewportY_, viewportW_, viewportH_);
        return;
    }
    Texture2D* target = targets_.back().get();
    auto* data = dynamic_cast<GlTexture*>(target->getBackendData());
    glBindFramebuffer(GL_FRAMEBUFFER, data ? data->framebuffer : 0);
    glViewport(0, 0, target->getPixelsWide(), target->getPixelsHigh());
}

// Redirects drawing until popRenderTarget(). A target that is of the wrong kind or cannot be made
// is not pushed, and drawing goes on where it was.
void GlRenderer::pushRenderTarget(Texture2D* target) {
    if (!ready_ || !target || target->getSource() != Texture2D::Source::RENDER_TARGET) return;
    // Must come before the push, so that pending draws land in the previous target.
    flush();
    batchValid_ = false;
    textureHandle(target);  // makes the framebuffer
    auto* data = dynamic_cast<GlTexture*>(target->getBackendData());
    if (!data || data->failed) return;
    data->content = ++gContentSerial;  // what is drawn now changes its pixels
    targets_.push_back(target);
    applyTarget();
    // A target has its own stencil: clipping starts afresh inside it.
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::popRenderTarget() {
    if (!ready_ || targets_.empty()) return;
    flush();
    batchValid_ = false;
    targets_.pop_back();
    applyTarget();
    // Clips opened before the push are still in clips_; this puts their test back into force.
    applyStencil();
}

// Clears colour and stencil of the current target, or records the clear when the frame is being
// recorded.
void GlRenderer::clear(const Color4F& color) {
    if (!ready_) return;
    flush();
    if (deferring()) {
        FrameCommand c;
        c.kind = FrameCommand::Kind::CLEAR;
        c.color = color;
        frame_.commands.push_back(c);
        return;
    }
    if (targets_.empty()) noteScreenDrawn();
    // glClear() honours the colour and stencil write masks, which a clip may have closed. They are
    // opened here and applyStencil() restores them afterwards.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (targets_.empty()) screenStencilStale_ = false;
    applyStencil();
}

// Reads the current target, or the viewport's part of the screen when no target is pushed.
bool GlRenderer::readPixels(Image& out) {
    if (!ready_) return false;
    flush();
    // The back buffer after a swap that does not preserve it: draw the frame on screen again.
    if (targets_.empty() && backStale_ && !recording_) replay(shown_, nullptr);
    int x = viewportX_, y = viewportY_, w = viewportW_, h = viewportH_;
    if (!targets_.empty()) {
        x = y = 0;
        w = targets_.back()->getPixelsWide();
        h = targets_.back()->getPixelsHigh();
    }
    // Widened before multiplying, so that large sizes do not overflow int.
    std::vector<unsigned char> data(size_t(w) * size_t(h) * 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    out.reset(w, h, std::move(data));
    // glReadPixels() delivers the bottom row first.
    out.flipVertically();
    return !out.empty();
}

// Blocks until GL has completed the commands issued so far. Draws being recorded are not among
// them; they go out in endFrame().
void GlRenderer::finish() {
    if (!ready_) return;
    flush();
    glFinish();
}

std::string GlRenderer::describe() const {
    if (!ready_) return "no GL context";
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + "), " + std::to_string(stencilBits_) + " stencil bits" +
           (retained_ ? (preserved_ ? ", redraws what changes" : ", redraws changed frames whole") : "");
}

bool GlRenderer::readRenderTarget(Texture2D* target, Image& out) {
    if (!ready_ || !target || target->getSource() != Texture2D::Source::RENDER_TARGET) return false;
    pushRenderTarget(target);
    // The push may have been refused. Then there is nothing to pop, and reading would return some
    // other target's pixels.
    if (targets_.empty() || targets_.back().get() != target) return false;
    bool ok = readPixels(out);
    popRenderTarget();
    return ok;
}

// ---- Retained frames ----

void GlRenderer::RecordedFrame::clear() {
    // clear() keeps the vectors' capacity, so later frames can refill them without allocating.
    // Viewport and points are left for beginFrame() to overwrite.
    commands.clear();
    vertices.clear();
    indices.clear();
}

// Compares everything about a command except its geometry, which diffDraws() examines afterwards.
bool GlRenderer::FrameCommand::sameState(const FrameCommand& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::DRAW:
            return program == o.program && texture == o.texture && content == o.content && blend == o.blend &&
                   threshold == o.threshold;
        case Kind::CLIP_MASK:
            return threshold == o.threshold && inverted == o.inverted;
        case Kind::CLEAR:
            return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a;
        case Kind::CLIP_CONTENT:
        case Kind::CLIP_END:
            return true;
    }
    return false;
}

// Changing the mode discards the record of the screen, so the next frame is drawn whole. Boxes are
// used only if the back buffer keeps its contents across swaps, which the caller states through
// preserved.
void GlRenderer::setRetained(bool on, bool preserved) {
    retained_ = on;
    preserved_ = on && preserved;
    recording_ = false;
    redrawAll_ = true;
    frameChanged_ = true;
    shown_.clear();
    frame_.clear();
    frameTextures_.clear();
}

// To be called after each buffer swap, so that the next frame or readPixels() knows the back
// buffer must be filled again.
void GlRenderer::afterSwap() {
    // Without a preserved swap the back buffer holds nothing we know of.
    if (retained_ && !preserved_) backStale_ = true;
}

// Draws that fall wholly outside the viewport give an empty box and are left out, as they change
// no pixel.
void GlRenderer::addBox(const RecordedFrame& frame, const Vertex* vertices, size_t count, std::vector<PixelBox>& out) const {
    const PixelBox b = boxOf(frame, vertices, count);
    if (b.x1 > b.x0 && b.y1 > b.y0) out.push_back(b);
}

// Screen pixels that some vertices can touch, with x1 and y1 exclusive, clipped to the viewport.
// At two pixels per point and origin 0, x from 10 to 20.25 gives floor(20) - 1 = 19 and ceil(40.5)
// + 1 = 42.
GlRenderer::PixelBox GlRenderer::boxOf(const RecordedFrame& frame, const Vertex* vertices, size_t count) {
    if (count == 0) return PixelBox{};
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    const float sx = static_cast<float>(frame.viewport[2]) / frame.points[0];
    const float sy = static_cast<float>(frame.viewport[3]) / frame.points[1];
    // A pixel is drawn when its centre is inside: a pixel of margin is plenty.
    const auto lo = [](float v, int origin, float scale) {
        const float p = std::floor(v * scale) - 1 + static_cast<float>(origin);
        // Converting a float outside int's range is undefined, so far-off coordinates are limited
        // to a million either way first.
        return p < -1e6f ? -1000000 : static_cast<int>(std::min(p, 1e6f));
    };
    const auto hi = [](float v, int origin, float scale) {
        const float p = std::ceil(v * scale) + 1 + static_cast<float>(origin);
        return p > 1e6f ? 1000000 : static_cast<int>(std::max(p, -1e6f));
    };
    PixelBox b;
    b.x0 = std::max(lo(minX, frame.viewport[0], sx), frame.viewport[0]);
    b.y0 = std::max(lo(minY, frame.viewport[1], sy), frame.viewport[1]);
    b.x1 = std::min(hi(maxX, frame.viewport[0], sx), frame.viewport[0] + frame.viewport[2]);
    b.y1 = std::min(hi(maxY, frame.viewport[1], sy), frame.viewport[1] + frame.viewport[3]);
    // NaN coordinates fail every comparison: such a draw may land anywhere.
    if (!(minX == minX && maxX == maxX && minY == minY && maxY == maxY)) {
        b.x0 = frame.viewport[0];
        b.y0 = frame.viewport[1];
        b.x1 = b.x0 + frame.viewport[2];
        b.y1 = b.y0 + frame.viewport[3];
    }
    return b;
}

// Adds boxes for what differs between two draws already known to share their state.
void GlRenderer::diffDraws(const RecordedFrame& before, const FrameCommand& a, const RecordedFrame& now, const FrameCommand& b,
                           std::vector<PixelBox>& out) const {
    const Vertex* va = before.vertices.data() + a.firstVertex;
    const Vertex* vb = now.vertices.data() + b.firstVertex;
    if (a.indexCount == 0 && b.indexCount == 0) {
        // Quads in the same order: only those that moved or changed, and any past the shorter list.
        const size_t qa = a.vertexCount / 4, qb = b.vertexCount / 4, common = std::min(qa, qb);
        for (size_t q = 0; q < common; ++q) {
            if (std::memcmp(va + q * 4, vb + q * 4, 4 * sizeof(Vertex)) == 0) continue;
            // Both places count: the old one has to show what lay beneath, the new one has to show
            // the quad.
            addBox(before, va + q * 4, 4, out);
            addBox(now, vb + q * 4, 4, out);
        }
        // At most one of these two loops runs. With 10 quads before and 12 now, quads 10 and 11 of
        // the new draw are added.
        for (size_t q = common; q < qa; ++q) addBox(before, va + q * 4, 4, out);
        for (size_t q = common; q < qb; ++q) addBox(now, vb + q * 4, 4, out);
        return;
    }
    // Indexed triangles are not compared one by one: any difference damages the whole draw, before
    // and after.
    const bool same = a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
                      std::memcmp(va, vb, a.vertexCount * sizeof(Vertex)) == 0 &&
                      (a.indexCount == 0 || std::memcmp(before.indices.data() + a.firstIndex, now.indices.data() + b.firstIndex,
                                                        a.indexCount * sizeof(uint16_t)) == 0);
    if (same) return;
    addBox(before, va, a.vertexCount, out);
    addBox(now, vb, b.vertexCount, out);
}

// Pairs equal commands from both ends, so something inserted in the middle does not put all later
// draws out of step. With A, B, C before and A, X, B, C now, head is 1, tail is 2 and only X is
// left over. False means boxes cannot describe the change, and out may then be partly filled.
bool GlRenderer::diffFrames(const RecordedFrame& before, const RecordedFrame& now, std::vector<PixelBox>& out) const {
    // A pixel outside every box below meets the same draws, in the same order,
    // with the same state, in both frames, so it keeps its colour.
    const auto& a = before.commands;
    const auto& b = now.commands;
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head].sameState(b[head])) ++head;
    // Head is subtracted so that no command is paired twice.
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail].sameState(b[b.size() - 1 - tail])) ++tail;
    for (size_t i = 0; i < head; ++i)
        if (a[i].kind == FrameCommand::Kind::DRAW) diffDraws(before, a[i], now, b[i], out);
    for (size_t i = 0; i < tail; ++i) {
        const FrameCommand& ca = a[a.size() - 1 - i];
        if (ca.kind == FrameCommand::Kind::DRAW) diffDraws(before, ca, now, b[b.size() - 1 - i], out);
    }
    // What lies between: draws only count by where they fall; a clip or a
    // clear there changes what the rest means.
    for (size_t i = head; i < a.size() - tail; ++i) {
        if (a[i].kind != FrameCommand::Kind::DRAW) return false;
        addBox(before, before.vertices.data() + a[i].firstVertex, a[i].vertexCount, out);
    }
    for (size_t i = head; i < b.size() - tail; ++i) {
        if (b[i].kind != FrameCommand::Kind::DRAW) return false;
        addBox(now, now.vertices.data() + b[i].firstVertex, b[i].vertexCount, out);
    }
    return true;
}

namespace {

using PixelBox = GlRenderer::PixelBox;

// An empty box still stretches the result by its corners, which is why addBox() does not let any
// through.
PixelBox unite(const PixelBox& p, const PixelBox& q) {
    return PixelBox{std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
}

// Division rounds toward zero, so pixel must not lie below origin; callers pass the lowest corner
// of all boxes.
int cellOf(int pixel, int origin) { return (pixel - origin) / GlRenderer::kCellSize; }

// The cells of a grid (from the boxes' lower left) that the boxes touch, as
// runs along each row of cells clipped to the boxes' bounds; a run the same as
// the one in the row below extends that one.
void cellRuns(std::vector<PixelBox>& boxes, bool leaveOutCell) {
    // Needs at least one box; mergeBoxes() returns early on an empty list.
    PixelBox all = boxes[0];
    for (const PixelBox& b : boxes) all = unite(all, b);
    // x1 and y1 are exclusive, so the last pixel decides. If cells were 32 pixels, bounds 0..64
    // would end in cell 1 and give 2 columns, not 3.
    const int cols = cellOf(all.x1 - 1, all.x0) + 1, rows = cellOf(all.y1 - 1, all.y0) + 1;
    std::vector<unsigned char> marked(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    for (const PixelBox& b : boxes) {
        if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
        for (int r = cellOf(b.y0, all.y0); r <= cellOf(b.y1 - 1, all.y0); ++r)
            for (int c = cellOf(b.x0, all.x0); c <= cellOf(b.x1 - 1, all.x0); ++c)
                marked[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = 1;
    }
    if (leaveOutCell) {
        // The middle one of the touched cells: one with something to show.
        const auto touched = static_cast<size_t>(std::count(marked.begin(), marked.end(), 1));
        // seen rises only at touched cells: of 9, the one with four before it is unmarked and so
        // is not redrawn.
        for (size_t k = 0, seen = 0; k < marked.size(); ++k)
            if (marked[k] && seen++ == touched / 2) {
                marked[k] = 0;
                break;
            }
    }
    constexpr int cell = GlRenderer::kCellSize;
    boxes.clear();
    std::vector<PixelBox> open, next;  // runs that reach the top of the row below, and of this row
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = marked.data() + static_cast<size_t>(r) * static_cast<size_t>(cols);
        // The last row and column may stick out past the bounds and are cut back to them.
        const int y0 = all.y0 + r * cell, y1 = std::min(y0 + cell, all.y1);
        next.clear();
        for (int c = 0; c < cols;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && row[end]) ++end;
            PixelBox run{all.x0 + c * cell, y0, std::min(all.x0 + end * cell, all.x1), y1};
            for (PixelBox& o : open)
                if (o.x0 == run.x0 && o.x1 == run.x1 && o.y1 == y0) {
                    // The run grows downwards over the one below. That one becomes empty, so the
                    // loop after the row does not store it a second time.
                    run.y0 = o.y0;
                    o.y1 = o.y0;  // taken over by the run
                    break;
                }
            next.push_back(run);
            c = end;
        }
        // A run that nothing above continued is finished.
        for (const PixelBox& o : open)
            if (o.y1 > o.y0) boxes.push_back(o);
        open.swap(next);
    }
    // Runs that reach the top row have no row above to close them.
    boxes.insert(boxes.end(), open.begin(), open.end());
}

}  // namespace

// Reduces the damage to few boxes that still cover all of it, weighing extra fill against the cost
// of another pass.
void GlRenderer::mergeBoxes(std::vector<PixelBox>& boxes, size_t maxBoxes, bool leaveOutCell) {
    if (boxes.empty()) return;
    // The search below looks at each pair for each merge, which grows too slow with many boxes;
    // the grid lowers their number first, and more of them may then remain.
    if (boxes.size() > kManyBoxes) {
        cellRuns(boxes, leaveOutCell);
        maxBoxes = std::max(maxBoxes, kMaxCellBoxes);
    }
    if (maxBoxes == 0) maxBoxes = 1;
    for (;;) {
        // The pair whose union adds the least area over the two.
        size_t bi = 0, bj = 0;
        long long best = 0;
        bool found = false;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                // Overlap makes this negative: 0..100 and 50..150, both 100 high, give 15000 -
                // 20000 = -5000. Two 10 x 10 boxes at x 0 and 90 give 1000 - 200 = 800, less than
                // a pass, so they merge.
                const long long extra = unite(boxes[i], boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (!found || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                    found = true;
                }
            }
        if (!found) return;
        // Over the limit, even a costly merge is made; within it, only one that costs no more than
        // a pass.
        if (boxes.size() <= maxBoxes && best > kPassCost) return;
        boxes[bi] = unite(boxes[bi], boxes[bj]);
        // bj is greater than bi, so removing it does not move the merged box.
        boxes.erase(boxes.begin() + static_cast<long>(bj));
    }
}

// Chooses between drawing nothing, redrawing some boxes and redrawing the whole viewport, then
// makes the recorded frame the one on screen.
void GlRenderer::presentRecorded() {
    const RecordedFrame& f = frame_;
    bool whole = redrawAll_ || backStale_ || std::memcmp(f.viewport, shown_.viewport, sizeof f.viewport) != 0 ||
                 f.points[0] != shown_.points[0] || f.points[1] != shown_.points[1];
    damage_.clear();
    if (!whole && !diffFrames(shown_, frame_, damage_)) whole = true;
    if (!whole && damage_.empty()) {
        // The same picture as on screen: nothing to draw, nothing to swap.
        frameChanged_ = false;
        redrawnPixels_ = 0;
        frameTextures_.clear();
        return;
    }
    const long long viewportArea = static_cast<long long>(f.viewport[2]) * f.viewport[3];
    byCells_ = false;
    // A partial redraw relies on the rest of the back buffer still showing the last frame. Without
    // that, any change costs a whole frame.
    if (!whole && preserved_) {
        byCells_ = damage_.size() > kManyBoxes;
        mergeBoxes(damage_, kMaxDamageBoxes, leaveOutCell_);
        long long area = 0;
        // Overlapping boxes count twice, just as they are drawn twice.
        for (const PixelBox& b : damage_) area += b.area();
        // In a viewport of 1000 x 1000, boxes totalling 700000 pixels exceed 600000 and the frame
        // is drawn whole.
        whole = static_cast<double>(area) > kWholeShare * static_cast<double>(viewportArea);
        redrawnPixels_ = area;
    } else {
        whole = true;
    }
    if (whole) {
        redrawnPixels_ = viewportArea;
        byCells_ = false;
    }
    lastWhole_ = whole;
    replay(frame_, whole ? nullptr : &damage_);
    frameChanged_ = true;
    redrawAll_ = false;
    // Swapping reuses both frames' storage. f refers to frame_, so after this it no longer names
    // the frame just drawn.
    std::swap(shown_, frame_);
    frame_.clear();
    // The textures of the frame on screen stay listed, because readPixels() may replay it; those
    // of the frame before it are dropped.
    std::swap(shownTextures_, frameTextures_);
    frameTextures_.clear();
}

// Tells whether a draw touches a box and, for quads, which run of them to draw. For an indexed
// draw firstQuad and quads are left untouched.
bool GlRenderer::reaches(const RecordedFrame& frame, const FrameCommand& c, const PixelBox& box, size_t& firstQuad,
                         size_t& quads) {
    // Upper edges are exclusive, so boxes 0..10 and 10..20 do not meet.
    const auto meets = [&box](const PixelBox& b) {
        return b.x1 > b.x0 && b.y1 > b.y0 && b.x0 < box.x1 && box.x0 < b.x1 && b.y0 < box.y1 && box.y0 < b.y1;
    };
    const Vertex* v = frame.vertices.data() + c.firstVertex;
    if (c.indexCount) return meets(boxOf(frame, v, c.vertexCount));
    // Quads: the run from the first to the last that meets the box.
    const size_t total = c.vertexCount / 4;
    size_t first = total, last = 0;
    for (size_t q = 0; q < total; ++q) {
        if (!meets(boxOf(frame, v + q * 4, 4))) continue;
        if (first == total) first = q;
        last = q;
    }
    if (first == total) return false;
    firstQuad = first;
    // If only quads 3 and 7 meet the box, the run is 3 to 7, five quads. Those between are drawn
    // as well and cut by the scissor, which keeps it to one draw in the original order.
    quads = last - first + 1;
    return true;
}

// Draws a recorded frame to the screen, once whole when boxes is null, or once for each box under
// a scissor. It resets targets, clips and batch state, so pending vertices must be flushed before
// the call.
void GlRenderer::replay(const RecordedFrame& frame, const std::vector<PixelBox>* boxes) {
    replaying_ = true;
    invalidateGlState();
    targets_.clear();
    applyTarget();
    // The frame's vertices and indices go up once; every pass draws from them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(Vertex)), frame.vertices.data(),
                 GL_STREAM_DRAW);
    if (!frame.indices.empty()) {
        bindElementBuffer(ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.indices.size() * sizeof(uint16_t)),
                     frame.indices.data(), GL_STREAM_DRAW);
    }
    const size_t passes = boxes ? boxes->size() : 1;
    for (size_t p = 0; p < passes; ++p) {
        if (boxes) {
            const PixelBox& b = (*boxes)[p];
            glEnable(GL_SCISSOR_TEST);
            // Boxes already include the viewport's origin, so they serve as window coordinates
            // unchanged.
            glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        }
        // Each pass plays the full command list, which begins with no clip open.
        clips_.clear();
        writingMask_ = false;
        alphaThreshold_ = 1;
        batchValid_ = false;
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xff);
        glClearColor(0, 0, 0, 1);
        // A clip clears the stencil (inside the scissor) when it first needs it.
        glClear(GL_COLOR_BUFFER_BIT);
        screenStencilStale_ = true;
        for (const FrameCommand& c : frame.commands) {
            switch (c.kind) {
                case FrameCommand::Kind::DRAW: {
                    // Only what reaches the box: each draw costs a software
                    // rasteriser its vertices and setup even where the scissor cuts it.
                    size_t firstQuad = 0, quads = c.vertexCount / 4;
                    // Only draws are skipped. Clip and clear commands run in every pass, since
                    // later draws depend on them.
                    if (boxes && !reaches(frame, c, (*boxes)[p], firstQuad, quads)) break;
                    applyDrawState(c.program, c.texture, c.blend, c.threshold);
                    pointVerticesAt(c.firstVertex);
                    // In the fixed buffer quad 3 begins at index 18, which is byte 36.
                    bindElementBuffer(c.indexCount ? ibo_ : quadIbo_);
                    if (c.indexCount)
                        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                                       reinterpret_cast<void*>(c.firstIndex * sizeof(uint16_t)));
                    else
                        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                                       reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint16_t)));
                    break;
                }
                // recording_ is already off, so these methods carry out the GL work now instead of
                // recording it again.
                case FrameCommand::Kind::CLIP_MASK: beginClipMask(c.threshold, c.inverted); break;
                case FrameCommand::Kind::CLIP_CONTENT: beginClipContent(); break;
                case FrameCommand::Kind::CLIP_END: endClip(); break;
                case FrameCommand::Kind::CLEAR: clear(c.color); break;
            }
        }
    }
    // A frame may end with a clip still open, and its state must not leak into later drawing.
    clips_.clear();
    writingMask_ = false;
    alphaThreshold_ = 1;
    batchValid_ = false;
    applyStencil();
    // Left on, the scissor would also cut later draws and clears.
    if (boxes) glDisable(GL_SCISSOR_TEST);
    replaying_ = false;
    // Only a whole replay fills the entire viewport, so a partial one does not make a stale back
    // buffer valid.
    if (!boxes) backStale_ = false;
}

}  // namespace engine
