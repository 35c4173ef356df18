/*
 * Loads a picture through SDL_image into the engine's Image as tightly packed four-byte pixels,
 * filling error and returning false on failure.
 */
#include "engine/backend/sdl/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {

bool decodeImageWithSdl(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, so the copy below needs no
    // swizzling.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        error = IMG_GetError();
        return false;
    }
    SDL_LockSurface(rgba);
    // Rows may be padded: copy row by row.
    const size_t row = size_t(rgba->w) * 4;
    std::vector<unsigned char> pixels(row * size_t(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + row * size_t(y), static_cast<unsigned char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), row);
    SDL_UnlockSurface(rgba);
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    out.reset(w, h, std::move(pixels));
    // A picture of no area converts without an SDL error, so it gets its own text.
    if (out.empty()) {
        error = "empty picture";
        return false;
    }
    return true;
}

}  // namespace engine
