/*
 * Keeps RGBA pixels consistent with their dimensions, hands file decoding to an installed callback
 * and encodes PNG files itself. Pixels enter through reset(), which accepts only a buffer of
 * exactly width * height * 4 bytes, and pixelAt(), flipVertically() and saveToFile() compute their
 * offsets from that. Saving builds the whole PNG in memory before it opens the file, so a
 * compression failure does not touch the disk.
 */
#include "engine/resources/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <zlib.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A function-local static is constructed on first use, so a decoder can be installed even during
// static initialisation elsewhere.
Image::Decoder& decoderSlot() {
    static Image::Decoder decoder;
    return decoder;
}
}  // namespace

void Image::setDecoder(Decoder decoder) { decoderSlot() = std::move(decoder); }

bool Image::decodeFile(const std::string& path, Image& out, std::string& error) {
    // Calling an empty std::function throws, so an unset decoder is turned into an ordinary
    // failure here.
    if (!decoderSlot()) {
        error = "no picture decoder installed";
        return false;
    }
    return decoderSlot()(path, out, error);
}

Image::Image(int width, int height, std::vector<unsigned char> rgba) { reset(width, height, std::move(rgba)); }

void Image::reset(int width, int height, std::vector<unsigned char> rgba) {
    // A mismatch leaves an empty image instead of throwing; 2 x 3 pixels need 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        width_ = height_ = 0;
        data_.clear();
        return;
    }
    width_ = width;
    height_ = height;
    data_ = std::move(rgba);
}

Image::Pixel Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // In an image 10 wide, (3, 2) is pixel 23 and starts at byte 92.
    const unsigned char* p = &data_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::flipVertically() {
    size_t row = size_t(width_) * 4;
    // With 5 rows, 0 and 1 trade places with 4 and 3, and the middle one stays.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(data_.begin() + std::ptrdiff_t(size_t(y) * row), data_.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         data_.begin() + std::ptrdiff_t(size_t(height_ - 1 - y) * row));
}

namespace {

// PNG stores integers most significant byte first: 258 becomes 0, 0, 1, 2.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    // The CRC covers the type and the data but not the length, so start is taken after the length
    // is written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    put32(out, static_cast<uint32_t>(crc));
}

struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};

}  // namespace

bool Image::saveToFile(const std::string& path) const {
    if (empty()) {
        log("Image: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    // Filter type 0 for every row: simple, and zlib still packs flat areas well.
    size_t row = size_t(width_) * 4;
    std::vector<unsigned char> raw;
    raw.reserve((row + 1) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), data_.begin() + std::ptrdiff_t(size_t(y) * row), data_.begin() + std::ptrdiff_t(size_t(y + 1) * row));
    }
    // packedSize is the buffer's capacity going into compress2 and the real length coming out,
    // which is why IDAT is given packedSize and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        log("Image: compressing \"%s\" failed", path.c_str());
        return false;
    }
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<uint32_t>(width_));
    put32(ihdr, static_cast<uint32_t>(height_));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", ihdr.data(), ihdr.size());
    chunk(png, "IDAT", packed.data(), packedSize);
    chunk(png, "IEND", nullptr, 0);

    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) {
        log("Image: writing \"%s\" failed", path.c_str());
        return false;
    }
    // Buffered bytes may fail to reach the disk only at the close, so its result counts; release()
    // keeps FileCloser from closing again.
    return std::fclose(f.release()) == 0;
}

}  // namespace engine
