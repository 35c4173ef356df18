#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// Whatever a backend keeps for a texture on the GPU; it frees that in its destructor.
class TextureBackendData {
public:
    virtual ~TextureBackendData() = default;
};

// An image's size and where its pixels come from. Sizes are known without a GPU
// (the PNG header is read); pixels reach the GPU only in a drawing backend,
// which loads the file itself or takes the RGBA buffer held here.
class Texture2D : public Ref {
public:
    enum class Source { FILE, PIXELS, RENDER_TARGET };

    // A PNG file by full path; nullptr when missing or not a PNG (the
    // TextureCache reports it, once per name).
    static Texture2D* createWithFile(const std::string& fullPath);
    // RGBA 8-bit, straight alpha, rows from the top (labels, tests).
    static Texture2D* createWithRGBA(const unsigned char* pixels, int width, int height);
    // An empty texture to draw into (RenderTexture); premultiplied alpha.
    static Texture2D* createRenderTarget(int width, int height);
    ~Texture2D() override;

    // Replaces the pixels (and size) of a PIXELS texture; the GPU copy follows.
    void updateWithRGBA(const unsigned char* pixels, int width, int height);

    Source getSource() const { return source_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // One point per pixel.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::string& getPath() const { return path_; }
    const std::vector<unsigned char>& getPixels() const { return pixels_; }
    // The backend drops the CPU copy after upload (file textures reload from disk).
    void releasePixels() { std::vector<unsigned char>().swap(pixels_); }
    // Bumped by updateWithRGBA so the backend knows to upload again.
    unsigned getVersion() const { return version_; }
    bool hasPremultipliedAlpha() const { return source_ == Source::RENDER_TARGET; }
    // Every pixel has full alpha: drawn at full opacity it needs no blending.
    // Known once the pixels have been seen (on creation from RGBA, or when a
    // drawing backend decodes the file).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // True when every pixel of the RGBA rows (pitch bytes apart) has alpha 255.
    static bool rowsOpaque(const unsigned char* rgba, int width, int height, size_t pitch);
    // Linear (default) or nearest filtering.
    void setAntiAlias(bool on) { antiAlias_ = on; ++version_; }
    bool isAntiAlias() const { return antiAlias_; }

    TextureBackendData* getBackendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> data) { backend_ = std::move(data); }

    // Width and height from a PNG's IHDR; false when data is not a PNG.
    static bool readPngSize(const unsigned char* data, size_t size, int& width, int& height);

private:
    Source source_ = Source::FILE;
    std::string path_;
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
    unsigned version_ = 0;
    bool antiAlias_ = true;
    bool opaque_ = false;
    std::unique_ptr<TextureBackendData> backend_;
};

}  // namespace engine
