#pragma once
#include <memory>
#include <string>

#include "engine/resources/FontRenderer.h"

namespace engine {

// Text through SDL2_ttf; the system font is what fontconfig answers for the
// family and the language, asked to cover the language's script (so CJK for
// zh, ja, ko). nullptr (logged) when SDL_ttf cannot start.
std::unique_ptr<FontRenderer> createSdlFontRenderer();

// The font file fontconfig picks for a family ("" = sans-serif) and a
// language code; "" when there is none.
std::string findSystemFontFile(const std::string& family, const std::string& language);

// Puts the SDL text and sound backends in place of the headless ones (either
// may stay headless when its library cannot start), and takes them out again.
void installSdlMediaBackends();
void removeSdlMediaBackends();

}  // namespace engine
