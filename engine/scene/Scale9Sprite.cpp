/*
 * Stretches one sprite frame to the node's content size by cutting it into a 3 x 3 grid and
 * drawing up to nine quads. The factories all end in init(), which stores the insets and the
 * frame. draw() recomputes the grid from the current frame, insets and content size each time, so
 * the setters need no rebuild step.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return makeAutoreleased<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    return true;
}

// The content size goes back to the frame's own size, so a preferred size has to be set again
// after changing the frame. A null frame is ignored and the old one stays.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    setContentSize(frame->getRect().size);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }

Rect Scale9Sprite::effectiveInsets() const {
    Size s = getOriginalSize();
    // One empty side is enough to drop both insets for the middle third: a 30 x 60 frame gives a
    // centre of 10 x 20 at (10, 20).
    if (capInsets_.size.width <= 0 || capInsets_.size.height <= 0)
        return Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
    // Keep the centre inside the frame whatever the caller passed.
    float x0 = clampf(capInsets_.getMinX(), 0, s.width), x1 = clampf(capInsets_.getMaxX(), x0, s.width);
    float y0 = clampf(capInsets_.getMinY(), 0, s.height), y1 = clampf(capInsets_.getMaxY(), y0, s.height);
    // Each far edge was clamped from its near edge up, so the size is never negative: on a 30 wide
    // frame, x 20 with width 40 becomes x 20 with width 10.
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& t) {
    if (!frame_ || !renderer->isDrawing() || displayedOpacity_ == 0) return;
    Size src = getOriginalSize();
    Rect in = effectiveInsets();
    // Frame columns/rows (y down in the frame) and their places in node space (y up).
    float fx[4] = {0, in.getMinX(), in.getMaxX(), src.width};
    float fy[4] = {0, in.getMinY(), in.getMaxY(), src.height};
    float left = fx[1], right = src.width - fx[2], top = fy[1], bottom = src.height - fy[2];
    float w = contentSize_.width, h = contentSize_.height;
    // Smaller than the corners: shrink the corners in proportion.
    float sx = (left + right) > w && (left + right) > 0 ? w / (left + right) : 1;
    // Width and height shrink independently. With left and right corners of 10 each and a width of
    // 10, sx is 0.5, the corners become 5 wide and the middle column vanishes.
    float sy = (top + bottom) > h && (top + bottom) > 0 ? h / (top + bottom) : 1;
    float nx[4] = {0, left * sx, w - right * sx, w};
    // Runs from the top down, because row 0 of the frame is its top while node y grows upwards.
    float ny[4] = {h, h - top * sy, bottom * sy, 0};  // matches fy rows

    Color4B color(displayedColor_, displayedOpacity_);
    if (frame_->getTexture()->hasPremultipliedAlpha()) {
        // Premultiplied texels need the tint scaled by the opacity as well, or a fading sprite
        // would stay too bright. Adding 127 rounds to nearest: 200 at opacity 128 gives 25727 /
        // 255 = 100.
        auto mul = [this](unsigned char v) { return static_cast<unsigned char>((unsigned(v) * displayedOpacity_ + 127) / 255); };
        color = Color4B(mul(color.r), mul(color.g), mul(color.b), displayedOpacity_);
    }
    Quad quads[9];
    size_t n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells without area in the frame or in the node are skipped, as with insets touching
            // an edge or shrunken corners, so n can end below nine.
            if (fx[col + 1] <= fx[col] || fy[row + 1] <= fy[row] || nx[col + 1] <= nx[col] || ny[row] <= ny[row + 1]) continue;
            Vec2 uv[4];
            frame_->texCoordsOf(Rect(fx[col], fy[row], fx[col + 1] - fx[col], fy[row + 1] - fy[row]), uv);
            auto vertex = [&](float x, float y, const Vec2& c) { return transformedVertex(t, x, y, c.x, c.y, color); };
            Quad& q = quads[n++];
            q.tl = vertex(nx[col], ny[row], uv[0]);
            q.tr = vertex(nx[col + 1], ny[row], uv[1]);
            q.bl = vertex(nx[col], ny[row + 1], uv[2]);
            q.br = vertex(nx[col + 1], ny[row + 1], uv[3]);
        }
    }
    renderer->drawQuads(frame_->getTexture(), shaderProgram_.get(), blend_, quads, n);
}

}  // namespace engine
