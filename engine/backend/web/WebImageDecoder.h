#pragma once
#include <string>

#include "engine/resources/Image.h"

namespace engine {

// The browser's picture decoder: stb_image (Debian's libstb-dev) on the page's files.
bool decodeImageWithStb(const std::string& path, Image& out, std::string& error);

}  // namespace engine
