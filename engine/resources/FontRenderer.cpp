/*
 * Decodes UTF-8, breaks text into lines and measures the result, with an estimating renderer for
 * when no other is installed. layoutLines calls breakLines and adds up the sizes; both take the
 * width function from the caller, so a renderer with real glyphs can share the same breaking
 * rules. isWideCodePoint serves the estimate as well as the breaking. The installed renderer is a
 * single shared instance, created on first use.
 */
#include "engine/resources/FontRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Byte length of the UTF-8 sequence that starts with b (1 for a stray byte).
size_t sequenceLength(unsigned char b) {
    // The leading bits give the length: 0xE3 shifted by 4 is 0xE, so 3 bytes. A continuation byte
    // such as 0x81 matches no test and counts as 1.
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    return 1;
}

// Splits into whole UTF-8 characters, kept as byte strings.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // Clipped at the end of the text, so a cut-off sequence stays one short piece and the
        // pieces joined give the text back.
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

char32_t firstCodePoint(const std::string& ch) {
    auto cps = decodeUtf8(ch);
    return cps.empty() ? 0 : cps.front();
}

// Headless stand-in: proportions of a typical sans-serif face.
class EstimatingFontRenderer : public FontRenderer {
public:
    // Sizes below 1 are measured as 1. At size 20 a wide character takes 20 and a Latin letter 11,
    // so one of each gives 31, with a line height of 24.
    TextLayout layout(const std::string& text, const TextStyle& style) override {
        float size = std::max(style.fontSize, 1.0f);
        auto widthOf = [size](const std::string& line) {
            float w = 0;
            for (char32_t c : decodeUtf8(line)) w += isWideCodePoint(c) ? size : (c == U' ' ? 0.3f * size : 0.55f * size);
            return std::ceil(w);
        };
        return layoutLines(text, style, std::round(size * 1.2f), widthOf);
    }
    bool render(const std::string&, const TextStyle&, TextImage&) override { return false; }
};

std::unique_ptr<FontRenderer>& instance() {
    static std::unique_ptr<FontRenderer> renderer;
    return renderer;
}

}  // namespace

// Setting a null renderer brings the estimating one back at the next call. Replacing the renderer
// destroys the old one, so do not keep this pointer across setInstance.
FontRenderer* FontRenderer::getInstance() {
    auto& r = instance();
    if (!r) r = createEstimatingFontRenderer();
    return r.get();
}

std::unique_ptr<FontRenderer> createEstimatingFontRenderer() { return std::make_unique<EstimatingFontRenderer>(); }

void FontRenderer::setInstance(std::unique_ptr<FontRenderer> renderer) { instance() = std::move(renderer); }

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        size_t n = sequenceLength(b);
        // Length 1 means ASCII or a stray byte; a sequence running past the end is treated like a
        // stray byte.
        if (n == 1 || i + n > text.size()) {
            out.push_back(b < 0x80 ? b : 0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits, then each further byte adds six. For E3 81 82 the value
        // goes 0x3, 0xC1, 0x3042.
        char32_t c = b & (0xFF >> (n + 1));
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            auto cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a valid character that starts inside
        // it is still found.
        i += ok ? n : 1;
    }
    return out;
}

bool isWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

// Hangul is written with spaces between words, so it breaks like Latin text.
bool isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}

// Marks that may not begin a line (closing punctuation, small kana, the
// prolonged sound mark) and those that may not end one (opening brackets).
bool mayNotStartLine(char32_t c) {
    static constexpr char32_t kMarks[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'：', U'；', U'）', U'」', U'』',
                                          U'】', U'〕', U'〉', U'》', U'…', U'ー', U'々', U'ぁ', U'ぃ', U'ぅ', U'ぇ',
                                          U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ',
                                          U'ャ', U'ュ', U'ョ', U'・', U'～'};
    for (char32_t m : kMarks)
        if (c == m) return true;
    return false;
}

bool mayNotEndLine(char32_t c) {
    static constexpr char32_t kMarks[] = {U'（', U'「', U'『', U'【', U'〔', U'〈', U'《'};
    for (char32_t m : kMarks)
        if (c == m) return true;
    return false;
}

}  // namespace

TextLayout layoutLines(const std::string& text, const TextStyle& style, float lineHeight,
                       const std::function<float(const std::string&)>& widthOf) {
    TextLayout result;
    result.lines = breakLines(text, style.maxLineWidth, widthOf);
    result.lineHeight = lineHeight;
    float width = 0;
    for (const std::string& line : result.lines) {
        result.lineWidths.push_back(widthOf(line));
        width = std::max(width, result.lineWidths.back());
    }
    // The outline lies on both sides: two lines of height 24, the widest 31, with outline 2 give
    // 35 by 52. lineWidths stay without it.
    float outline = 2.0f * static_cast<float>(std::max(style.outlineSize, 0));
    result.size = Size(width + outline, result.lineHeight * static_cast<float>(result.lines.size()) + outline);
    return result;
}

// Each newline ends a paragraph, and each paragraph gives at least one line: empty text gives one
// empty line, "a\n" gives "a" and "". A maxWidth of 0 or less turns wrapping off.
std::vector<std::string> breakLines(const std::string& text, float maxWidth,
                                    const std::function<float(const std::string&)>& widthOf) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            // Units that may not be split: words (with their trailing spaces) and
            // single characters of the scripts without spaces, each holding the
            // marks that may not start or end a line next to it.
            std::vector<std::string> units;
            std::string word;
            bool glueNext = false;  // the last unit ends in an opening bracket
            for (const std::string& ch : characters(paragraph)) {
                const char32_t c = firstCodePoint(ch);
                if (isWideCodePoint(c) && !isHangul(c)) {
                    if (!word.empty()) units.push_back(word), word.clear();
                    // An opening bracket, the character after it and a closing bracket thus form
                    // one unit, and a full stop stays with the word or character before it.
                    if ((mayNotStartLine(c) || glueNext) && !units.empty())
                        units.back() += ch;
                    else
                        units.push_back(ch);
                    glueNext = mayNotEndLine(c);
                    continue;
                }
                if (glueNext && !units.empty() && word.empty()) {
                    word = units.back();  // a word right after an opening bracket joins it
                    units.pop_back();
                }
                glueNext = false;
                // A word ends at the first non-space after its spaces: "go on" gives "go " and
                // "on".
                if (ch != " " && !word.empty() && word.back() == ' ') units.push_back(word), word.clear();
                word += ch;
            }
            if (!word.empty()) units.push_back(word);

            std::string line;
            auto flush = [&] {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                lines.push_back(line);
                line.clear();
            };
            for (const std::string& unit : units) {
                std::string trimmed = unit;
                while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                // Measured without trailing spaces, so a space at the edge does not push a word
                // down, but added with them for the next word. With 10 per character and a limit
                // of 50, "ab cd ef" gives "ab cd" and "ef".
                if (widthOf(line + trimmed) <= maxWidth) {
                    line += unit;
                    continue;
                }
                if (!line.empty()) flush();
                if (widthOf(trimmed) <= maxWidth) {
                    line = unit;
                    continue;
                }
                for (const std::string& ch : characters(unit)) {  // a word wider than the line
                    // Flushing needs a non-empty line, so each line takes at least one character
                    // and a limit narrower than a character still ends.
                    if (!line.empty() && widthOf(line + ch) > maxWidth && ch != " ") flush();
                    if (!(line.empty() && ch == " ")) line += ch;
                }
            }
            // The rest of a split word stays open for the next unit until here; the test for no
            // units keeps blank paragraphs.
            if (!line.empty() || units.empty()) flush();
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace engine
