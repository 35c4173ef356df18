#pragma once
#include "engine/resources/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

// A solid rectangle (the whole visible area unless sized); colour and opacity
// are the node's own.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    bool getOpaqueRect(Rect& rect) const override;

protected:
    virtual Color4B cornerColor(int corner) const;  // 0 bl, 1 br, 2 tl, 3 tr
    bool isDrawnOpaque() const;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

// From the start colour to the end colour along a direction (default (0,-1):
// start at the top, end at the bottom). The node's opacity scales both.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& c) { start_.r = c.r; start_.g = c.g; start_.b = c.b; }
    void setEndColor(const Color3B& c) { end_.r = c.r; end_.g = c.g; end_.b = c.b; }
    Color3B getStartColor() const { return Color3B(start_.r, start_.g, start_.b); }
    Color3B getEndColor() const { return Color3B(end_.r, end_.g, end_.b); }
    void setStartOpacity(uint8_t o) { start_.a = o; }
    void setEndOpacity(uint8_t o) { end_.a = o; }
    uint8_t getStartOpacity() const { return start_.a; }
    uint8_t getEndOpacity() const { return end_.a; }
    void setVector(const Vec2& direction) { direction_ = direction; }
    const Vec2& getVector() const { return direction_; }

protected:
    Color4B cornerColor(int corner) const override;

private:
    Color4B start_, end_;
    Vec2 direction_{0, -1};
};

}  // namespace engine
