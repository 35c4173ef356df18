#pragma once
#include <string>

#include "engine/resources/Image.h"

namespace engine {

// The desktop's picture decoder: SDL2_image, converted to straight RGBA.
bool decodeImageWithSdl(const std::string& path, Image& out, std::string& error);

}  // namespace engine
