/*
 * Manages a cairo image surface as a value type: copies duplicate the pixels, moves hand over the
 * surface and leave the source empty. Each Image holds one reference to its surface and releases
 * it on destruction or when a move replaces it. Direct pixel access is bracketed by flush before
 * touching memory and markDirty after writing, so that cairo drawing and raw access see each
 * other's results. An empty image has no surface and zero size.
 */
#include "tools/artkit/Image.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace artkit {

Image::Image(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("image size must be positive");
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface rather than null. It is released here because the
    // destructor does not run when a constructor throws.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        throw std::runtime_error("cannot create image surface");
    }
    flush();
    // Starts fully transparent, which code that skips pixels relies on.
    std::memset(cairo_image_surface_get_data(surface_), 0,
                static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * height);
    markDirty();
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(const Image& other) {
    *this = other;
}

Image& Image::operator=(const Image& other) {
    if (this == &other) return *this;
    // An empty source needs its own branch, since the sizing constructor rejects 0 x 0.
    if (other.empty()) {
        Image blank;
        *this = std::move(blank);
        return *this;
    }
    // The copy is completed in a local image first, so an exception leaves this image unchanged.
    Image copy(other.width_, other.height_);
    copy.blit(other, 0, 0, other.width_, other.height_, 0, 0);
    *this = std::move(copy);
    return *this;
}

Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Image& Image::operator=(Image&& other) noexcept {
    // Without this check a self-move would destroy the surface it is about to keep.
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Image::flush() const {
    if (surface_) cairo_surface_flush(surface_);
}

void Image::markDirty() {
    if (surface_) cairo_surface_mark_dirty(surface_);
}

std::uint32_t Image::pixel(int x, int y) const {
    flush();
    // Rows are found by cairo's stride, which may exceed 4 * width. The image must not be empty.
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_);
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
}

void Image::setPixel(int x, int y, std::uint32_t argb) {
    // Every call flushes and marks the whole surface, so blit is the cheaper way to copy blocks.
    flush();
    unsigned char* row = cairo_image_surface_get_data(surface_) +
                         static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_);
    std::memcpy(row + 4 * x, &argb, 4);
    markDirty();
}

void Image::blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    // An empty block is accepted wherever it lies, because this test comes before the range check.
    if (w <= 0 || h <= 0) return;
    // The block must fit in both images; it is never clipped, and nothing is written before the
    // throw.
    if (sx < 0 || sy < 0 || sx + w > src.width_ || sy + h > src.height_ || dx < 0 || dy < 0 ||
        dx + w > width_ || dy + h > height_)
        throw std::out_of_range("blit outside the image");
    src.flush();
    flush();
    const int ss = cairo_image_surface_get_stride(src.surface_);
    const int ds = cairo_image_surface_get_stride(surface_);
    const unsigned char* s = cairo_image_surface_get_data(src.surface_);
    unsigned char* d = cairo_image_surface_get_data(surface_);
    for (int row = 0; row < h; ++row)
        std::memmove(d + static_cast<size_t>(dy + row) * ds + 4 * dx,
                     s + static_cast<size_t>(sy + row) * ss + 4 * sx, 4 * static_cast<size_t>(w));
    markDirty();
}

void Image::writePng(const std::string& path) const {
    if (!surface_) throw std::runtime_error("cannot write an empty image: " + path);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

IntRect opaqueBounds(const Image& image) {
    // The minimums start past the far edge and the maximums at -1, so the first visible pixel sets
    // all four and maxX stays negative if there is none.
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.alpha(x, y) != 0) {
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
                if (y < minY) minY = y;
                if (y > maxY) maxY = y;
            }
    if (maxX < 0) return {};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace artkit
