/*
 * Provides two text nodes. Label measures its text as soon as a property that affects the size
 * changes, and leaves the pixels to updateTexture(), which draw() calls; changes that leave the
 * size alone only mark the texture as dirty. LabelAtlas has no layout step: each draw cuts one
 * quad per character out of a grid image and sends them together.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace engine {

// Label ----------------------------------------------------------------------

Label* Label::create() {
    return makeAutoreleasedWith<Label>([](Label* l) { return l->init(); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    return makeAutoreleasedWith<Label>([&](Label* l) {
        return l->initWithFont(text, fontFile, "", fontSize, dimensions, hAlign, vAlign);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return makeAutoreleasedWith<Label>([&](Label* l) {
        return l->initWithFont(text, "", fontName, fontSize, dimensions, hAlign, vAlign);
    });
}

bool Label::init() { return initWithFont("", "", "", 12, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP); }

bool Label::initWithFont(const std::string& text, const std::string& fontFile, const std::string& systemFont, float size,
                         const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    // A size of zero or less becomes 12 here, whereas setFontSize() ignores such a value and keeps
    // the old one.
    style_.fontSize = size > 0 ? size : 12;
    style_.systemFont = systemFont;
    style_.language = getCurrentLanguageCode();
    style_.hAlign = h;
    vAlign_ = v;
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    if (!fontFile.empty()) {
        style_.fontFile = FileUtils::getInstance()->fullPathForFilename(fontFile);
        // Shared by all labels. insert().second is true only the first time a name goes in, so a
        // missing font is logged once however many labels ask for it.
        static std::set<std::string> reported;
        if (style_.fontFile.empty() && reported.insert(fontFile).second)
            log("Label: font %s not found, using the system font", fontFile.c_str());
    }
    relayout();
    return true;
}

void Label::setLanguage(const std::string& code) {
    if (style_.language == code) return;
    style_.language = code;
    relayout();
}

// Measures the text and sets the content size without rendering. A fixed width takes precedence
// over maxLineWidth_ for wrapping, and each fixed dimension replaces the measured one. With
// dimensions 200 x 0, a maximum line width of 300 and text measured at 180 x 40, the text wraps at
// 200 and the node becomes 200 x 40.
void Label::relayout() {
    style_.maxLineWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    layout_ = FontRenderer::getInstance()->layout(text_, style_);
    Size size = layout_.size;
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
    textureDirty_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// The colour has no part in the measured size, so the layout stays and only the pixels are made
// again at the next draw.
void Label::setTextColor(const Color4B& color) {
    if (color == style_.textColor) return;
    style_.textColor = color;
    textureDirty_ = true;
}

// A negative size counts as 0 before the comparison, so switching off an outline that is already
// off, with the same colour, costs nothing. Other changes measure again, since the layout is made
// from the whole style.
void Label::enableOutline(const Color4B& color, int outlineSize) {
    int size = std::max(outlineSize, 0);
    if (size == style_.outlineSize && color == style_.outlineColor) return;
    style_.outlineColor = color;
    style_.outlineSize = size;
    relayout();
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == style_.fontSize) return;
    style_.fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

// Alignment moves the text inside a box whose size stays the same, so no new layout is made. The
// horizontal part also reaches the font renderer through style_; the vertical part is used only in
// draw().
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == style_.hAlign && v == vAlign_) return;
    style_.hAlign = h;
    vAlign_ = v;
    textureDirty_ = true;
}

// Renders only when something changed, and otherwise reports whether the last attempt left a
// texture.
bool Label::updateTexture() {
    if (!textureDirty_) return texture_ != nullptr;
    // Cleared before rendering, so a text that fails to render is not tried again on every frame,
    // but only after the next change.
    textureDirty_ = false;
    TextImage image;
    if (text_.empty() || !FontRenderer::getInstance()->render(text_, style_, image) || image.width <= 0 ||
        image.height <= 0) {
        texture_ = nullptr;
        return false;
    }
    // A texture that was itself made from pixels is refilled in place, which keeps the pointer
    // from getTexture() the same across text changes.
    if (texture_ && texture_->getSource() == Texture2D::Source::PIXELS) {
        texture_->updateWithRGBA(image.rgba.data(), image.width, image.height);
    } else {
        texture_ = Texture2D::createWithRGBA(image.rgba.data(), image.width, image.height);
    }
    return texture_ != nullptr;
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer->isDrawing() || text_.empty() || !updateTexture()) return;
    float iw = static_cast<float>(texture_->getPixelsWide()), ih = static_cast<float>(texture_->getPixelsHigh());
    float w = contentSize_.width, h = contentSize_.height;
    // The text block inside the box, then cut to the box.
    float hf = style_.hAlign == TextHAlignment::LEFT ? 0 : (style_.hAlign == TextHAlignment::CENTER ? 0.5f : 1);
    float vf = vAlign_ == TextVAlignment::TOP ? 0 : (vAlign_ == TextVAlignment::CENTER ? 0.5f : 1);
    // The free space is shared out by the factors. A 100 x 20 image centred both ways in a 200 x
    // 50 box gets x0 = 50, top = 35 and y0 = 15. If the image is larger than the box the free
    // space is negative and the text sticks out, which the next lines cut away.
    float x0 = (w - iw) * hf, top = h - (h - ih) * vf;
    float x1 = x0 + iw, y0 = top - ih, y1 = top;
    float cx0 = std::max(x0, 0.0f), cx1 = std::min(x1, w), cy0 = std::max(y0, 0.0f), cy1 = std::min(y1, h);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    // Texture coordinates follow the cut. An image 60 high, top aligned in a box 20 high, has y1 =
    // 20 and y0 = -40; cy0 becomes 0, so v runs from 0 to 20/60 and the top third is shown.
    float u0 = (cx0 - x0) / iw, u1 = (cx1 - x0) / iw;
    float v0 = (y1 - cy1) / ih, v1 = (y1 - cy0) / ih;  // v runs down from the top row
    // The node's colour and opacity travel in the vertices, apart from the text colour in style_,
    // so a fade needs no new rendering.
    Color4B c(displayedColor_, displayedOpacity_);
    Quad q{transformedVertex(transform, cx0, cy0, u0, v1, c), transformedVertex(transform, cx1, cy0, u1, v1, c),
           transformedVertex(transform, cx0, cy1, u0, v0, c), transformedVertex(transform, cx1, cy1, u1, v0, c)};
    renderer->drawQuads(texture_.get(), getShaderProgram(), blend_, &q, 1);
}

// LabelAtlas -----------------------------------------------------------------

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    return makeAutoreleasedWith<LabelAtlas>([&](LabelAtlas* l) {
        return l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startCharMap) {
    // Both sizes are divisors in draw(), so zero must not get past this point.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("LabelAtlas: %s: item size %dx%d is not positive", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    texture_ = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture_) return false;  // the cache has logged it
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startCharMap;
    text_.clear();
    // Comes after the item size is stored, because setString() computes the content size from it.
    setString(text);
    return true;
}

// The width counts bytes, not characters: a character that takes two bytes in UTF-8 occupies two
// cells.
void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(static_cast<float>(text_.size() * static_cast<size_t>(itemWidth_)), static_cast<float>(itemHeight_)));
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer->isDrawing() || text_.empty()) return;
    float tw = static_cast<float>(texture_->getPixelsWide()), th = static_cast<float>(texture_->getPixelsHigh());
    // Whole cells only: a strip at the right or bottom edge that is narrower than an item is left
    // out of the map.
    int columns = texture_->getPixelsWide() / itemWidth_;
    int rows = texture_->getPixelsHigh() / itemHeight_;
    if (columns <= 0 || rows <= 0) return;
    Color4B c(displayedColor_, displayedOpacity_);
    float iw = static_cast<float>(itemWidth_), ih = static_cast<float>(itemHeight_);
    quads_.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative where char is signed. With a map
        // that starts at '0' (48) and has 5 columns, '7' (55) gives index 7, which is column 2 of
        // row 1, both counted from 0.
        int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (index < 0 || index >= columns * rows) continue;
        float u0 = static_cast<float>(index % columns) * iw / tw, v0 = static_cast<float>(index / columns) * ih / th;
        float u1 = u0 + iw / tw, v1 = v0 + ih / th;
        // The position comes from i and not from the number of quads, so a skipped character still
        // takes up its width.
        float x0 = static_cast<float>(i) * iw, x1 = x0 + iw;
        quads_.push_back(Quad{transformedVertex(transform, x0, 0, u0, v1, c), transformedVertex(transform, x1, 0, u1, v1, c),
                              transformedVertex(transform, x0, ih, u0, v0, c), transformedVertex(transform, x1, ih, u1, v0, c)});
    }
    if (!quads_.empty())
        renderer->drawQuads(texture_.get(), getShaderProgram(), BlendFunc::ALPHA_NON_PREMULTIPLIED, quads_.data(), quads_.size());
}

}  // namespace engine
