#pragma once
// An RGBA picture backed by a cairo image surface (premultiplied ARGB32 in
// memory, written to PNG with straight alpha).
#include <cairo.h>

#include <cstdint>
#include <string>

namespace artkit {

class Image {
public:
    Image() = default;
    Image(int width, int height);
    ~Image();
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return surface_ == nullptr; }
    cairo_surface_t* surface() const { return surface_; }

    // Premultiplied ARGB pixel (cairo's native layout), no bounds check.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    std::uint8_t alpha(int x, int y) const { return static_cast<std::uint8_t>(pixel(x, y) >> 24); }

    // Copies a w x h block of src at (sx, sy) to (dx, dy), replacing the pixels.
    void blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    // Throws std::runtime_error when the file cannot be written.
    void writePng(const std::string& path) const;

private:
    void flush() const;
    void markDirty();
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Smallest rectangle holding every pixel with alpha > 0 (empty image: 0 x 0).
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};
IntRect opaqueBounds(const Image& image);

}  // namespace artkit
