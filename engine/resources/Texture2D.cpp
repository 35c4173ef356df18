/*
 * Builds textures from three sources: a PNG file, of which only the header is read here, an RGBA
 * buffer, which is copied, and an empty render target. Each factory checks its input and returns
 * nullptr on bad sizes or data, so the textures it hands out have a positive width and height.
 * Only a PIXELS texture takes new pixels later, and each such change raises the version.
 */
#include "engine/resources/Texture2D.h"

#include <cstring>
#include <fstream>

#include "engine/core/RefPtr.h"

namespace engine {

Texture2D::~Texture2D() = default;

// Needs the first 24 bytes: the signature, the IHDR tag at 12, then width at 16 and height at 20.
// Both outputs stay untouched on failure.
bool Texture2D::readPngSize(const unsigned char* data, size_t size, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](size_t at) {
        // Each byte is widened before the shift, as 0x80 or more shifted by 24 would overflow an
        // int. Bytes 0, 0, 2, 0 give 512.
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    // Anything this large is a broken or hostile header, not one of our pages.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    unsigned char header[24] = {};
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header)) return nullptr;
    int w = 0, h = 0;
    if (!readPngSize(header, sizeof header, w, h)) return nullptr;
    return makeAutoreleasedWith<Texture2D>([&](Texture2D* t) {
        t->source_ = Source::FILE;
        t->path_ = fullPath;
        t->width_ = w;
        t->height_ = h;
        return true;
    });
}

Texture2D* Texture2D::createWithRGBA(const unsigned char* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    return makeAutoreleasedWith<Texture2D>([&](Texture2D* t) {
        // Must come first: updateWithRGBA ignores a texture whose source is still the default
        // FILE.
        t->source_ = Source::PIXELS;
        t->updateWithRGBA(pixels, width, height);
        return true;
    });
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    return makeAutoreleasedWith<Texture2D>([&](Texture2D* t) {
        t->source_ = Source::RENDER_TARGET;
        t->width_ = width;
        t->height_ = height;
        return true;
    });
}

void Texture2D::updateWithRGBA(const unsigned char* pixels, int width, int height) {
    if (source_ != Source::PIXELS || !pixels || width <= 0 || height <= 0) return;
    pixels_.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    width_ = width;
    height_ = height;
    opaque_ = rowsOpaque(pixels_.data(), width, height, size_t(width) * 4);
    ++version_;
}

bool Texture2D::rowsOpaque(const unsigned char* rgba, int width, int height, size_t pitch) {
    if (!rgba || width <= 0 || height <= 0) return false;
    for (int y = 0; y < height; ++y) {
        // Steps by pitch, not by width, to skip padding: 3 pixels in a 16-byte pitch leave 4 bytes
        // unread.
        const unsigned char* row = rgba + size_t(y) * pitch;
        for (int x = 0; x < width; ++x)
            if (row[size_t(x) * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace engine
