/*
 * Reads a PNG or JPEG file into an Image as RGBA, or returns false with a reason in error.
 */
#include "engine/backend/web/WebImageDecoder.h"

#include <cstring>
#include <memory>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

bool decodeImageWithStb(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels yields RGBA whatever the file holds; the unique_ptr frees stb's buffer
    // on each return path.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = why ? why : "cannot decode";
        return false;
    }
    std::vector<unsigned char> rgba(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
    out.reset(w, h, std::move(rgba));
    if (out.empty()) {
        error = "empty picture";
        return false;
    }
    return true;
}

}  // namespace engine
