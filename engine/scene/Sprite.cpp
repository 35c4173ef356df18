/*
 * Shows a sprite frame, or a texture wrapped in one, as a single tinted quad. The factories and
 * init methods that take a picture lead to setSpriteFrame(SpriteFrame*), which stores the frame,
 * takes over its untrimmed size and calls updateQuad(). That caches the quad's rectangle and
 * texture coordinates, and draw() only transforms and colours them. Any new state that affects the
 * quad's shape must therefore call updateQuad() when it changes.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Gives the vertex colour for a texture's alpha convention. Premultiplied texels need red, green
// and blue scaled by the opacity too, rounded to nearest: 255 at opacity 128 gives 32767 / 255 =
// 128. Otherwise the colour stays as it is and only alpha carries the opacity.
Color4B tint(const Color3B& c, uint8_t opacity, bool premultiplied) {
    if (!premultiplied) return Color4B(c, opacity);
    auto mul = [opacity](unsigned char v) { return static_cast<unsigned char>((unsigned(v) * opacity + 127) / 255); };
    return Color4B(mul(c.r), mul(c.g), mul(c.b), opacity);
}

}  // namespace

Sprite* Sprite::create() { return makeAutoreleasedWith<Sprite>([](Sprite* s) { return s->init(); }); }
Sprite* Sprite::create(const std::string& file) {
    return makeAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeAutoreleasedWith<Sprite>([&](Sprite* s) {
        // A failed load needs no check here, since initWithTexture() refuses a null texture.
        return s->initWithTexture(TextureCache::getInstance()->addImage(file), rect);
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Sprite* Sprite::createOrPlaceholder(const std::string& file) {
    if (Sprite* s = create(file)) return s;
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getPlaceholderFrame());
}

Sprite* Sprite::createWithSpriteFrameNameOrPlaceholder(const std::string& name) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = cache->getSpriteFrameByName(name);
    return createWithSpriteFrame(frame ? frame : cache->getPlaceholderFrame());
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeAutoreleasedWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // init() is virtual, so a subclass's override runs here, before the new frame is set.
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Every frame or texture change in this class comes through here. It overwrites the content size,
// so a size set by the caller is lost. Null leaves the sprite as it was.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    setContentSize(frame->getOriginalSize());
    updateQuad();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) return;
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    // Builds a new frame instead of changing the current one, so other sprites sharing the old
    // frame keep their picture. The trim offset starts again at zero.
    setSpriteFrame(SpriteFrame::createWithTexture(texture, rect, rotated, Vec2::ZERO, untrimmedSize));
}

// The reference points into the current frame; copy the rectangle if it must outlast a frame
// change.
const Rect& Sprite::getTextureRect() const { return frame_ ? frame_->getRect() : Rect::ZERO; }

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateQuad();
}

Rect Sprite::getQuadRect() const { return quadRect_; }

// Rebuilds quadRect_ and uv_ from the frame and the flip flags. It starts from fresh values each
// time, so repeated calls do not add up flips.
void Sprite::updateQuad() {
    if (!frame_) return;
    const Rect& r = frame_->getRect();
    const Size& original = frame_->getOriginalSize();
    Vec2 offset = frame_->getOffset();
    // A flipped sprite mirrors its trim too, so it stays in place.
    if (flippedX_) offset.x = -offset.x;
    if (flippedY_) offset.y = -offset.y;
    // Centres the trimmed part in the untrimmed size, then shifts it. For 60 wide in 100 with
    // offset 10, x is 20 + 10 = 30, leaving 10 on the right; flipped, the offset is -10 and x is
    // 10, so the margins trade places.
    float x = (original.width - r.size.width) / 2 + offset.x;
    float y = (original.height - r.size.height) / 2 + offset.y;
    quadRect_ = Rect(x, y, r.size.width, r.size.height);
    frame_->texCoordsOf(Rect(Vec2::ZERO, r.size), uv_);
    // Swapping left and right coordinates mirrors the picture while the quad's corners keep their
    // order.
    if (flippedX_) {
        std::swap(uv_[0], uv_[1]);
        std::swap(uv_[2], uv_[3]);
    }
    // Swaps top and bottom; after a horizontal flip as well, this amounts to a half turn.
    if (flippedY_) {
        std::swap(uv_[0], uv_[2]);
        std::swap(uv_[1], uv_[3]);
    }
}

void Sprite::draw(Renderer* renderer, const AffineTransform& t) {
    if (!frame_ || !renderer->isDrawing() || displayedOpacity_ == 0) return;
    Texture2D* texture = frame_->getTexture();
    Color4B color = tint(displayedColor_, displayedOpacity_, texture->hasPremultipliedAlpha());
    float x0 = quadRect_.getMinX(), x1 = quadRect_.getMaxX(), y0 = quadRect_.getMinY(), y1 = quadRect_.getMaxY();
    auto corner = [&](float x, float y, const Vec2& uv) { return transformedVertex(t, x, y, uv.x, uv.y, color); };
    Quad q;
    // Node y grows upwards, so y1 is the top edge and takes the top texture coordinates.
    q.tl = corner(x0, y1, uv_[0]);
    q.tr = corner(x1, y1, uv_[1]);
    q.bl = corner(x0, y0, uv_[2]);
    q.br = corner(x1, y0, uv_[3]);
    // An opaque picture at full opacity looks the same without blending, and
    // a software rasteriser fills it much faster so.
    const bool opaque = isDrawnOpaque();
    renderer->drawQuads(texture, shaderProgram_.get(), opaque ? BlendFunc::DISABLE : blend_, &q, 1);
}

bool Sprite::isDrawnOpaque() const {
    // Replacing the pixels equals blending only for ordinary alpha blending with alpha at full
    // everywhere; additive or other blends mix with what lies behind, so they never count as
    // opaque.
    return frame_ && frame_->getTexture() && frame_->getTexture()->isOpaque() && displayedOpacity_ == 255 &&
           blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED && !frame_->getTexture()->hasPremultipliedAlpha();
}

// rect is in node space and is written only when the result is true.
bool Sprite::getOpaqueRect(Rect& rect) const {
    if (!visible_ || !isDrawnOpaque()) return false;
    rect = quadRect_;
    return true;
}

}  // namespace engine
