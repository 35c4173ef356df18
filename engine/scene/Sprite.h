#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resources/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A textured quad: a whole image or a sheet frame. Its content size is the
// frame's untrimmed size, its anchor the centre; the quad is the trimmed part
// placed by the frame's offset. Colour x opacity tint the texels.
class Sprite : public Node {
public:
    static Sprite* create();  // empty: draws nothing until given a frame
    // An image through the TextureCache; nullptr when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // A frame of the SpriteFrameCache; nullptr when unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // As create(file) and createWithSpriteFrameName(name), but a missing or
    // damaged picture gives the cache's magenta placeholder box (logged once
    // per name) instead of nullptr: for pictures the game cannot do without.
    static Sprite* createOrPlaceholder(const std::string& file);
    static Sprite* createWithSpriteFrameNameOrPlaceholder(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    void setSpriteFrame(SpriteFrame* frame);
    // false when the name is unknown (the sprite keeps its frame).
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame_.get() == frame; }
    void setTexture(Texture2D* texture);  // whole texture
    // A part of the current texture in pixels (top-left origin); untrimmed.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    const Rect& getTextureRect() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The quad in node space (after trim and flip), for tests and hit boxes.
    Rect getQuadRect() const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    bool getOpaqueRect(Rect& rect) const override;
    // Drawn now, it would cover its quad with fully opaque pixels.
    bool isDrawnOpaque() const;

protected:
    void updateQuad();

    RefPtr<SpriteFrame> frame_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool flippedX_ = false, flippedY_ = false;
    Rect quadRect_;   // node space
    Vec2 uv_[4];      // tl, tr, bl, br
};

}  // namespace engine
