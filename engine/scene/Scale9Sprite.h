#pragma once
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resources/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A nine-slice sprite: the corners keep their size, the edges stretch along
// one axis and the centre along both, to fill the preferred size (its content
// size). Cap insets are the centre part in frame pixels (top-left origin); an
// empty rectangle means the middle third each way.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    using Node::init;
    bool init(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return contentSize_; }
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size::ZERO; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    Rect effectiveInsets() const;
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
