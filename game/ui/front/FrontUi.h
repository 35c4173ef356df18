#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Node;
class Sprite;
}

// Small helpers the front-end dialogs share.
namespace frontui {

constexpr const char* kButtonSound = "sounds/effect_button.wav";

// A nine-slice of an image at the given size, anchored at its centre; an
// empty node of that size when the image is missing (logged), so layout goes on.
engine::Node* createNineSlice(const std::string& image, const engine::Size& size);

// A sprite of a sheet frame; an empty sprite when the frame is not loaded
// (logged), so a missing frame never takes a dialog down.
engine::Sprite* createFrameSprite(const std::string& frame);

// Shrinks a label evenly so it is at most maxWidth wide; a caption in a
// longer language then stays on its button and off its neighbours.
void fitWidth(engine::Node* label, float maxWidth);

// fitWidth for every label directly under a button (its caption).
void fitCaptions(engine::Node* button, float maxWidth);

}  // namespace frontui
