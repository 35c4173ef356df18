#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

// A picture inside a texture: its rectangle in the texture (pixels, top-left
// origin, unrotated width and height), whether it is stored turned 90 degrees
// clockwise, the trim offset of its centre from the untrimmed centre (y up) and
// the untrimmed size, which is what a sprite of it measures.
class SpriteFrame : public Ref {
public:
    // The whole rectangle, untrimmed and unrotated.
    [[nodiscard]] static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    [[nodiscard]] static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // Texture coordinates (0..1, v down) of the corners of a part of the frame
    // given in frame pixels (top-left origin, unrotated): tl, tr, bl, br.
    void texCoordsOf(const Rect& part, Vec2 out[4]) const;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
