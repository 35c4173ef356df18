#include "engine/backend/web/WebFontRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// One 2D context for measuring and drawing; the page's font must have loaded
// before the first text (the page waits for it).
// In engine/backend/web/WebLibrary.js.
extern "C" {
double cs_text_measure(const char* font, const char* text);
void cs_text_metrics(const char* font, double* ascent, double* descent);
void cs_text_begin(int width, int height);
void cs_text_line(const char* font, const char* text, double x, double baseline, int outline, int fill, int stroke);
void cs_text_end(unsigned char* out, int width, int height);
}

// Ascent and descent of the face at this size (its own box, not the glyphs').

// One line at (x, baseline); the outline is a round stroke `outline` pixels
// wide on each side, under the fill.

int packColour(const Color4B& c) {
    // Red lands in the top byte and alpha in the lowest: 255, 127, 0, 255 becomes 0xFF7F00FF.
    // Widening to uint32_t first keeps a red of 128 or more from overflowing a signed shift.
    return static_cast<int>((uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | uint32_t(c.a));
}

class WebFontRenderer : public FontRenderer {
public:
    TextLayout layout(const std::string& text, const TextStyle& style) override {
        const std::string font = cssFont(style);
        auto widthOf = [&font](const std::string& line) {
            return line.empty() ? 0.0f : static_cast<float>(cs_text_measure(font.c_str(), line.c_str()));
        };
        const Metrics& m = metrics(font);
        // Rounding up makes the line height whole pixels: 18.4 + 4.9 gives 24.
        return layoutLines(text, style, std::ceil(m.ascent + m.descent), widthOf);
    }

    bool render(const std::string& text, const TextStyle& style, TextImage& out) override {
        const std::string font = cssFont(style);
        TextLayout lay = layout(text, style);
        out.width = static_cast<int>(std::ceil(lay.size.width));
        out.height = static_cast<int>(std::ceil(lay.size.height));
        if (out.width <= 0 || out.height <= 0) return false;
        const Metrics& m = metrics(font);
        const int o = std::max(0, style.outlineSize);
        const float inner = lay.size.width - 2.0f * o;
        cs_text_begin(out.width, out.height);
        bool drewSomething = false;
        for (size_t i = 0; i < lay.lines.size(); ++i) {
            const std::string& line = lay.lines[i];
            if (line.empty()) continue;
            const float slack = inner - lay.lineWidths[i];
            const float shift = style.hAlign == TextHAlignment::LEFT ? 0 : (style.hAlign == TextHAlignment::CENTER ? slack / 2 : slack);
            const double x = std::lround(shift) + o;
            const double baseline = std::lround(static_cast<float>(i) * lay.lineHeight) + o + m.ascent;
            cs_text_line(font.c_str(), line.c_str(), x, baseline, o, packColour(style.textColor), packColour(style.outlineColor));
            drewSomething = true;
        }
        // Only empty lines: the caller gets false and rgba stays untouched, though width and
        // height are already set.
        if (!drewSomething) return false;
        out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
        cs_text_end(out.rgba.data(), out.width, out.height);
        return true;
    }

private:
    struct Metrics {
        double ascent = 0, descent = 0;
    };

    static std::string cssFont(const TextStyle& style) {
        const int px = std::max(1, static_cast<int>(std::lround(style.fontSize)));
        // The game font's two faces (the second writes zh, ja and ko), then the browser's.
        return std::to_string(px) + "px Cloudstep, 'Cloudstep CJK', sans-serif";
    }

    // The first measurement of a font string stays for the renderer's lifetime. The returned
    // reference survives later insertions, because map nodes do not move.
    const Metrics& metrics(const std::string& font) {
        auto it = metrics_.find(font);
        if (it != metrics_.end()) return it->second;
        Metrics m;
        cs_text_metrics(font.c_str(), &m.ascent, &m.descent);
        return metrics_.emplace(font, m).first->second;
    }

    std::map<std::string, Metrics> metrics_;
};

}  // namespace

std::unique_ptr<FontRenderer> createWebFontRenderer() { return std::make_unique<WebFontRenderer>(); }

}  // namespace engine
