#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// RGBA 8-bit pixels in memory, rows from the top.
class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<unsigned char> rgba);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<unsigned char>& getData() const { return data_; }
    std::vector<unsigned char>& getData() { return data_; }
    void reset(int width, int height, std::vector<unsigned char> rgba);
    // Pixel (x, y), y from the top; {0,0,0,0} outside.
    struct Pixel { unsigned char r = 0, g = 0, b = 0, a = 0; };
    Pixel pixelAt(int x, int y) const;
    // Swaps rows top to bottom (GL reads bottom-up).
    void flipVertically();
    // Writes a PNG (zlib-compressed, no extra dependency); false on error (logged).
    bool saveToFile(const std::string& path) const;

    // Reads a picture file (PNG, JPEG) into out. The decoder is the platform's
    // (SDL2_image on the desktop, stb_image in the browser); without one,
    // nothing decodes. On failure error says why.
    using Decoder = std::function<bool(const std::string& path, Image& out, std::string& error)>;
    static void setDecoder(Decoder decoder);
    static bool decodeFile(const std::string& path, Image& out, std::string& error);

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> data_;
};

}  // namespace engine
