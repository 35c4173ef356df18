#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Everything that decides how a text looks, in pixels (one point is one pixel
// at the design resolution).
struct TextStyle {
    std::string fontFile;    // full path of a TrueType file; empty: the system font
    std::string systemFont;  // family asked of the system ("" = its default for the language)
    std::string language;    // for the system font's coverage ("zh", "ja", ...)
    float fontSize = 12;
    Color4B textColor{255, 255, 255, 255};
    int outlineSize = 0;     // pixels around every glyph; 0 = none
    Color4B outlineColor{0, 0, 0, 255};
    float maxLineWidth = 0;  // wrap width; 0 = lines break only at '\n'
    TextHAlignment hAlign = TextHAlignment::LEFT;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;  // without the outline
    float lineHeight = 0;
    Size size;                      // outline included
};

// Straight (not premultiplied) RGBA, rows top to bottom.
struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Measures and rasterises text. The default estimates sizes from the font size
// and draws nothing, so layout works headless; the SDL backend installs one
// that uses SDL2_ttf and fontconfig.
class FontRenderer {
public:
    virtual ~FontRenderer() = default;
    virtual TextLayout layout(const std::string& text, const TextStyle& style) = 0;
    // false when nothing can be drawn (no font, empty text).
    virtual bool render(const std::string& text, const TextStyle& style, TextImage& out) = 0;

    static FontRenderer* getInstance();
    // nullptr restores the estimating default.
    static void setInstance(std::unique_ptr<FontRenderer> renderer);
};

// The headless default: sizes from typical proportions, no pixels.
std::unique_ptr<FontRenderer> createEstimatingFontRenderer();

// Greedy line breaking shared by every renderer: breaks at '\n', and where a
// line would pass maxWidth, after spaces or between CJK characters (any
// character when a word alone is too wide). widthOf measures one line.
std::vector<std::string> breakLines(const std::string& text, float maxWidth,
                                    const std::function<float(const std::string&)>& widthOf);

// The layout every renderer gives: the broken lines, each line's width, and the
// size of the block with the outline on every side.
TextLayout layoutLines(const std::string& text, const TextStyle& style, float lineHeight,
                       const std::function<float(const std::string&)>& widthOf);

// Splits UTF-8 into code points; malformed bytes come out as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);
// True for the scripts written without spaces (CJK ideographs, kana, hangul, full-width forms).
bool isWideCodePoint(char32_t c);

}  // namespace engine
