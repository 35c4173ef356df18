#pragma once
#include <memory>

#include "engine/resources/FontRenderer.h"

namespace engine {

// Text through the browser's canvas 2D, laid out by the engine's own line
// breaking, with the outline and colours drawn as the desktop draws them. Every
// style uses the face the page loaded as "Cloudstep" (the game font, subset
// to the game's texts), then the browser's sans-serif.
std::unique_ptr<FontRenderer> createWebFontRenderer();

}  // namespace engine
