#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class ActionInterval;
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

// Decorations that drift or pulse without end change the screen only when a
// player can see it: a drift steps one window pixel at a time, a pulse a few
// times a second (a software rasteriser redraws whatever changes).
constexpr int kPulseStepsPerSecond = 8;
// x put on the nearest whole window pixel.
float onWindowPixel(float x);
// MoveBy along x by dx (put on whole window pixels), in one-pixel steps.
engine::ActionInterval* pixelDrift(float seconds, float dx);
// The action in steps of an eighth of a second.
engine::ActionInterval* steppedPulse(engine::ActionInterval* action);

}  // namespace frontui
