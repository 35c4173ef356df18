#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Label;
}

// Every label of the game is made here, in the font that suits the language.
// Labels have no fixed size and are aligned left and top.
class QZLabelUtils {
public:
    static constexpr const char* kFontFile = "fonts/font_fzcyt.ttf";
    static constexpr engine::Color4B WHITE{255, 255, 255, 255};
    static constexpr engine::Color4B BLACK{0, 0, 0, 255};

    // Size 32, white.
    static engine::Label* createLabel(const std::string& text);
    static engine::Label* createLabelWithFontSize(const std::string& text, float size);
    static engine::Label* createLabelWithFontSizeAndColor(const std::string& text, float size,
                                                          const engine::Color4B& color);
    // A text in the given language whatever the game's (a language's own name),
    // in the font that language uses.
    static engine::Label* createLabelInLanguage(const std::string& text, const std::string& languageCode, float size,
                                                const engine::Color4B& color);
    // An outline size of 0 or less gives no outline.
    static engine::Label* createLabelWithSizeColorAndOutline(const std::string& text, float size,
                                                             const engine::Color4B& color, int outlineSize,
                                                             const engine::Color4B& outlineColor);
};
