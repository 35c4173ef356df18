#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resources/FontRenderer.h"
#include "engine/resources/Renderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A text in a TrueType file or the system font, with text colour, outline,
// wrap width and alignment. Its content size is measured at once, also
// headless (estimated there), so layout code can rely on it; the pixels are
// made by the FontRenderer when the label is first drawn after a change.
// The anchor is the centre. A font file that cannot be found falls back to
// the system font (logged once per file).
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // fontName "" is the system's default font for the current language.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return style_.textColor; }
    // outlineSize <= 0 switches the outline off.
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void disableOutline() { enableOutline(style_.outlineColor, 0); }
    int getOutlineSize() const { return style_.outlineSize; }
    const Color4B& getOutlineColor() const { return style_.outlineColor; }

    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    // Full path of the font file in use; "" for the system font.
    const std::string& getFontFile() const { return style_.fontFile; }
    bool isSystemFont() const { return style_.fontFile.empty(); }
    const std::string& getSystemFontName() const { return style_.systemFont; }
    // The language the system font is chosen for (the current one at first):
    // a text in another language than the game's, such as a language's own name.
    void setLanguage(const std::string& code);
    const std::string& getLanguage() const { return style_.language; }

    // A box of fixed size (0 in a direction: as large as the text). A width
    // wraps the text; text taller than a height is cut off at the box.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    // Wraps at this width without fixing the box (0: no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(style_.hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }
    const TextLayout& getTextLayout() const { return layout_; }
    // The rendered text; nullptr headless or before the first draw.
    Texture2D* getTexture() const { return texture_.get(); }
    // Renders now if needed; false when the font renderer drew nothing.
    bool updateTexture();

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    bool initWithFont(const std::string& text, const std::string& fontFile, const std::string& systemFont, float size,
                      const Size& dimensions, TextHAlignment h, TextVAlignment v);
    void relayout();

    std::string text_;
    TextStyle style_;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextLayout layout_;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// Digits (or any run of characters) drawn from a character-map image: items
// of itemWidth x itemHeight pixels, left to right and top to bottom, the first
// being startCharMap. Characters outside the map leave a gap.
class LabelAtlas : public Node {
public:
    // nullptr when the image cannot be loaded or the item size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_.get(); }
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
    std::vector<Quad> quads_;
};

}  // namespace engine
