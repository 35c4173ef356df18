/*
 * Lays out and draws label text with SDL_ttf, asking fontconfig for a font file when a style names
 * none or its own cannot be opened. Layout and drawing both go through fontFor, which opens a file
 * at the style's size and keeps it open for later calls. Drawing takes its lines and sizes from
 * layout, has SDL_ttf draw each line in white, then blends that coverage into the image in the
 * style's colours. SDL_ttf has to run before a renderer exists and until its fonts are closed, so
 * the factory starts it and the destructor stops it.
 */
#include "engine/backend/sdl/SdlFontRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/device/AudioEngine.h"

namespace engine {

namespace {

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

template <typename T, void (*Destroy)(T*)>
struct FcDeleter {
    void operator()(T* p) const { Destroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcDeleter<FcPattern, FcPatternDestroy>>;
using CharSetPtr = std::unique_ptr<FcCharSet, FcDeleter<FcCharSet, FcCharSetDestroy>>;

// fontconfig's name for a language, and a letter its font must have.
void languageHints(const std::string& lang, std::string& fcLang, FcChar32& sample) {
    // Other codes pass through unchanged with no sample letter: "de" stays "de" and sample stays
    // 0, which adds no character to the query.
    fcLang = lang;
    sample = 0;
    if (lang == "zh") fcLang = "zh-cn", sample = 0x4E2D;       // 中
    else if (lang == "ja") sample = 0x3042;                     // あ
    else if (lang == "ko") sample = 0xD55C;                     // 한
    else if (lang == "ru" || lang == "uk" || lang == "bg") sample = 0x0416;  // Ж
}

// An empty file means no font was found. The index picks one face in a collection file that holds
// several.
struct FontFace {
    std::string file;
    int index = 0;
};

// Answers are kept for the life of the program under family and language, so fontconfig is asked
// once per pair. Misses are kept too, which also limits the log line to one per pair.
FontFace matchSystemFont(const std::string& family, const std::string& language) {
    static std::map<std::string, FontFace> cache;
    std::string key = family + "\n" + language;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FontFace face;
    if (FcInit()) {
        // FcNameParse reads a whole pattern, not just a family, so "Serif:bold" also asks for a
        // weight.
        PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str())));
        if (pattern) {
            std::string fcLang;
            FcChar32 sample;
            languageHints(language, fcLang, sample);
            if (!fcLang.empty()) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(fcLang.c_str()));
            if (sample) {
                CharSetPtr chars(FcCharSetCreate());
                FcCharSetAddChar(chars.get(), sample);
                // The pattern holds its own reference to the set, so chars may be released at the
                // end of this block.
                FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
            }
            FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
            // Both substitutions must come before FcFontMatch: the first applies the user's
            // configuration, the second fills in what is still unset.
            FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
            FcDefaultSubstitute(pattern.get());
            FcResult result;
            PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
            FcChar8* file = nullptr;
            if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to match, so it is copied before match is released.
                face.file = reinterpret_cast<const char*>(file);
                int index = 0;
                if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
            }
        }
    }
    if (face.file.empty()) log("Label: fontconfig has no font for \"%s\" (%s)", family.c_str(), language.c_str());
    cache[key] = face;
    return face;
}

// Straight-alpha "over" of src (RGBA32) onto the image at (x, y), colour
// replaced by `colour` and alpha scaled by its alpha.
void composite(TextImage& dst, SDL_Surface* src, int x, int y, const Color4B& colour) {
    // Only the alpha byte of src is read. RGBA32 puts it at byte 3 on either byte order, and rows
    // are pitch bytes apart, which can be more than 4 * w.
    const auto* pixels = static_cast<const uint8_t*>(src->pixels);
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            float sa = pixels[sy * src->pitch + sx * 4 + 3] / 255.0f * colour.a / 255.0f;
            // Skipping zero coverage also keeps a above zero for the division below.
            if (sa <= 0) continue;
            uint8_t* d = &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            float da = d[3] / 255.0f;
            float a = sa + da * (1 - sa);
            const uint8_t sc[3] = {colour.r, colour.g, colour.b};
            // Dividing by a keeps the colour straight. Over an empty pixel da is 0 and a equals
            // sa, so red 255 at half alpha stays 255; over opaque black it becomes 128.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::lround((sc[k] * sa + d[k] * da * (1 - sa)) / a));
            d[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
}

class SdlFontRenderer : public FontRenderer {
public:
    SdlFontRenderer() : fallback_(createEstimatingFontRenderer()) {}
    ~SdlFontRenderer() override {
        // Fonts must be closed while SDL_ttf still runs; left to the member destructors, they
        // would close after TTF_Quit.
        fonts_.clear();
        TTF_Quit();
    }

    TextLayout layout(const std::string& text, const TextStyle& style) override {
        TTF_Font* font = fontFor(style, 0);
        if (!font) return fallback_->layout(text, style);
        // An empty line, or one SDL_ttf cannot measure, counts as zero wide.
        auto widthOf = [font](const std::string& line) {
            int w = 0, h = 0;
            if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0.0f;
            return static_cast<float>(w);
        };
        return layoutLines(text, style, static_cast<float>(TTF_FontLineSkip(font)), widthOf);
    }

    // Returns false when no font opens, the layout has no area or no line gave a surface. In the
    // last case out is already sized and fully transparent.
    bool render(const std::string& text, const TextStyle& style, TextImage& out) override {
        TTF_Font* fill = fontFor(style, 0);
        TTF_Font* outlineFont = style.outlineSize > 0 ? fontFor(style, style.outlineSize) : nullptr;
        if (!fill) return false;
        TextLayout lay = layout(text, style);
        out.width = static_cast<int>(std::ceil(lay.size.width));
        out.height = static_cast<int>(std::ceil(lay.size.height));
        if (out.width <= 0 || out.height <= 0) return false;
        out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
        int o = outlineFont ? style.outlineSize : 0;
        // The width left for the fill once the outline's margin is taken off both sides. With
        // width 100, outline 2 and a centred line of 60, inner is 96, slack 36 and shift 18; the
        // fill starts at 20 and leaves 20 on its right.
        float inner = lay.size.width - 2.0f * o;
        bool drewSomething = false;
        const SDL_Color white{255, 255, 255, 255};
        for (size_t i = 0; i < lay.lines.size(); ++i) {
            const std::string& line = lay.lines[i];
            if (line.empty()) continue;
            float slack = inner - lay.lineWidths[i];
            float shift = style.hAlign == TextHAlignment::LEFT ? 0 : (style.hAlign == TextHAlignment::CENTER ? slack / 2 : slack);
            int x = static_cast<int>(std::lround(shift));
            int y = static_cast<int>(std::lround(static_cast<float>(i) * lay.lineHeight));
            // The outline goes first so that the fill covers its middle. Its surface is larger by
            // the outline on each side, hence the fill's offset of o in both directions.
            if (outlineFont) {
                if (SurfacePtr s = rgba(TTF_RenderUTF8_Blended(outlineFont, line.c_str(), white))) {
                    composite(out, s.get(), x, y, style.outlineColor);
                    drewSomething = true;
                }
            }
            if (SurfacePtr s = rgba(TTF_RenderUTF8_Blended(fill, line.c_str(), white))) {
                composite(out, s.get(), x + o, y + o, style.textColor);
                drewSomething = true;
            }
        }
        return drewSomething;
    }

private:
    // Takes ownership of s and frees it after converting. Null, from a failed SDL_ttf call, comes
    // back as null.
    static SurfacePtr rgba(SDL_Surface* s) {
        SurfacePtr owned(s);
        if (!owned) return nullptr;
        return SurfacePtr(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    // The font of a style at its size, with an outline of `outline` pixels.
    TTF_Font* fontFor(const TextStyle& style, int outline) {
        // Rounds to whole sizes, at least 1: 23.6 opens at 24 and 0.2 at 1.
        int size = std::max(1, static_cast<int>(std::lround(style.fontSize)));
        FontFace face;
        if (!style.fontFile.empty() && !broken_.count(style.fontFile)) face.file = style.fontFile;
        else face = matchSystemFont(style.systemFont, style.language);
        if (face.file.empty()) return nullptr;
        // The outline is a setting of the open font, so each outline width gets its own entry,
        // such as "a.ttf#0@24+2" beside "a.ttf#0@24+0".
        std::string key = face.file + "#" + std::to_string(face.index) + "@" + std::to_string(size) + "+" + std::to_string(outline);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
        FontPtr font(TTF_OpenFontIndex(face.file.c_str(), size, face.index));
        if (!font) {
            if (face.file == style.fontFile) {  // a damaged game font: use the system one from now on
                log("Label: font %s cannot be opened (%s), using the system font", face.file.c_str(), TTF_GetError());
                // Must be recorded before the retry, which then skips the style's file and asks
                // fontconfig.
                broken_.insert(face.file);
                return fontFor(style, outline);
            }
            log("Label: system font %s cannot be opened: %s", face.file.c_str(), TTF_GetError());
            return nullptr;
        }
        if (outline > 0) TTF_SetFontOutline(font.get(), outline);
        TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
        // The map keeps ownership; callers borrow the pointer, which stays valid as more fonts are
        // added.
        return fonts_.emplace(key, std::move(font)).first->second.get();
    }

    std::unique_ptr<FontRenderer> fallback_;  // sizes when no font opens at all
    std::map<std::string, FontPtr> fonts_;
    std::set<std::string> broken_;
};

}  // namespace

// Shares the cache with the renderer and drops the face index.
std::string findSystemFontFile(const std::string& family, const std::string& language) {
    return matchSystemFont(family, language).file;
}

// A successful TTF_Init is paired with the TTF_Quit in the renderer's destructor.
std::unique_ptr<FontRenderer> createSdlFontRenderer() {
    if (TTF_Init() != 0) {
        log("Label: SDL_ttf cannot start: %s", TTF_GetError());
        return nullptr;
    }
    return std::make_unique<SdlFontRenderer>();
}

// Each backend is installed only if its factory returned one, so a failure of one does not hold
// back the other.
void installSdlMediaBackends() {
    if (auto fonts = createSdlFontRenderer()) FontRenderer::setInstance(std::move(fonts));
    if (auto audio = createSdlAudioBackend()) AudioEngine::setBackend(std::move(audio));
}

void removeSdlMediaBackends() {
    FontRenderer::setInstance(nullptr);
    AudioEngine::setBackend(nullptr);
}

}  // namespace engine
