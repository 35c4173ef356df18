/*
 * Describes a rectangle of a texture as a frame and converts parts of it into texture coordinates.
 * Both factories end in init(), which refuses a null texture, and texCoordsOf() relies on that
 * when it reads the texture's size without a check.
 */
#include "engine/resources/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return makeAutoreleasedWith<SpriteFrame>([&](SpriteFrame* f) {
        return f->init(texture, rect, rotated, offset, originalSize);
    });
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    if (!texture || rect.size.width < 0 || rect.size.height < 0) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

void SpriteFrame::texCoordsOf(const Rect& part, Vec2 out[4]) const {
    float tw = static_cast<float>(texture_->getPixelsWide());
    float th = static_cast<float>(texture_->getPixelsHigh());
    // Avoids dividing by zero for a texture without a size; the results are then plain pixel
    // values.
    if (tw <= 0 || th <= 0) tw = th = 1;
    float x0 = part.getMinX(), x1 = part.getMaxX(), y0 = part.getMinY(), y1 = part.getMaxY();  // frame pixels, y down
    auto uv = [&](float px, float py) { return Vec2(px / tw, py / th); };
    if (!rotated_) {
        float ox = rect_.origin.x, oy = rect_.origin.y;
        out[0] = uv(ox + x0, oy + y0);  // tl
        out[1] = uv(ox + x1, oy + y0);  // tr
        out[2] = uv(ox + x0, oy + y1);  // bl
        out[3] = uv(ox + x1, oy + y1);  // br
    } else {
        // Stored turned clockwise: frame point (x, y) sits at (h - y, x) in the page.
        float h = rect_.size.height, ox = rect_.origin.x, oy = rect_.origin.y;
        // With origin (100, 50), width 30 and height 20, the whole frame's tl, tr, bl and br land
        // at (120, 50), (120, 80), (100, 50) and (100, 80): 20 wide and 30 high in the page.
        out[0] = uv(ox + h - y0, oy + x0);
        out[1] = uv(ox + h - y0, oy + x1);
        out[2] = uv(ox + h - y1, oy + x0);
        out[3] = uv(ox + h - y1, oy + x1);
    }
}

}  // namespace engine
