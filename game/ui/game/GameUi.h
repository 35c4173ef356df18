#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
}

// Small pieces the three in-game panels share.
namespace gameui {

constexpr const char* kButtonSound = "sounds/effect_button.wav";
constexpr engine::Color4B kValueColor(178, 28, 8, 255);
constexpr float kValueFontSize = 34;

void playButtonSound();
// A number in the panels' value style (red with a white outline).
engine::Label* valueLabel(const std::string& text);
// A caption of the text table; an empty label when the font fails.
engine::Label* caption(const char* key, float size, const engine::Color4B& color);
// A button of sheet frames; blank pictures (logged) when a frame is missing.
engine::MenuItemSprite* frameButton(const char* normal, const char* pressed, const char* disabled = "");

}  // namespace gameui
