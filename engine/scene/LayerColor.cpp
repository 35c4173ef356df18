/*
 * Draws a rectangle with one colour per corner, as a single untextured quad. The base class draw()
 * asks the virtual cornerColor() for each corner, so the gradient only overrides that method and
 * inherits drawing and the opacity test. Corner colours are worked out anew at each call, so
 * changes to colour, size or direction need no refresh.
 */
#include "engine/scene/LayerColor.h"

#include <cmath>

#include "engine/scene/loop/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return makeAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeAutoreleasedWith<LayerColor>([&](LayerColor* layer) {
        return layer->initWithColor(color, width, height);
    });
}

// Without arguments the layer covers the window but is fully transparent, so draw() submits
// nothing until an opacity is set.
bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

// The colour is split into the node's own colour and opacity and not kept here, so later changes
// to those act on the rectangle directly.
bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

// The corner number is ignored, as a plain layer has the same colour everywhere.
Color4B LayerColor::cornerColor(int) const { return Color4B(displayedColor_, displayedOpacity_); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& t) {
    if (!renderer->isDrawing()) return;
    float w = contentSize_.width, h = contentSize_.height;
    auto vertex = [&](float x, float y, int corner) {
        Vertex v;
        v.x = t.a * x + t.c * y + t.tx;
        v.y = t.b * x + t.d * y + t.ty;
        v.color = cornerColor(corner);
        return v;
    };
    Quad q;
    q.bl = vertex(0, 0, 0);
    q.br = vertex(w, 0, 1);
    q.tl = vertex(0, h, 2);
    q.tr = vertex(w, h, 3);
    if (q.bl.color.a == 0 && q.br.color.a == 0 && q.tl.color.a == 0 && q.tr.color.a == 0) return;
    // Fully opaque corners look the same without blending, and fill faster so.
    const bool opaque = blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED && q.bl.color.a == 255 && q.br.color.a == 255 &&
                        q.tl.color.a == 255 && q.tr.color.a == 255;
    renderer->drawQuads(nullptr, shaderProgram_.get(), opaque ? BlendFunc::DISABLE : blend_, &q, 1);
}

// Checking the corners is enough, because values interpolated between four alphas of 255 are 255
// too. With any other blend function the answer is no, whatever the alphas are.
bool LayerColor::isDrawnOpaque() const {
    if (blend_ != BlendFunc::ALPHA_NON_PREMULTIPLIED) return false;
    for (int corner = 0; corner < 4; ++corner)
        if (cornerColor(corner).a != 255) return false;
    return true;
}

// The rectangle is in the node's own space, and is left untouched when the result is false.
bool LayerColor::getOpaqueRect(Rect& rect) const {
    if (!visible_ || !isDrawnOpaque()) return false;
    rect = Rect(0, 0, contentSize_.width, contentSize_.height);
    return true;
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) { return create(start, end, Vec2(0, -1)); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    return makeAutoreleasedWith<LayerGradient>([&](LayerGradient* layer) {
        return layer->initWithColors(start, end, direction);
    });
}

bool LayerGradient::initWithColors(const Color4B& start, const Color4B& end, const Vec2& direction) {
    start_ = start;
    end_ = end;
    direction_ = direction;
    Size win = Director::getInstance()->getWinSize();
    // White at full opacity is the neutral tint: cornerColor() then returns the mixed colours
    // unchanged.
    return initWithColor(Color4B(255, 255, 255, 255), win.width, win.height);
}

Color4B LayerGradient::cornerColor(int corner) const {
    float w = contentSize_.width, h = contentSize_.height;
    Vec2 d = direction_.normalized();
    // A zero direction has no angle, so it counts as straight down.
    if (d == Vec2::ZERO) d = Vec2(0, -1);
    // Where the corner lies along the direction: 0 at the start side, 1 at the end side.
    Vec2 rel((corner & 1) ? w / 2 : -w / 2, (corner & 2) ? h / 2 : -h / 2);
    // The largest distance a corner can have along the direction, so the corners stay within 0 to
    // 1. For (0,-1) and height 100, reach is 50: a top corner gives -50 / 50 and s = 0, a bottom
    // corner s = 1. For (1,-1) on a square, top left gives 0, bottom right 1 and the other two
    // 0.5. A layer without size takes the start colour.
    float reach = std::fabs(d.x) * w / 2 + std::fabs(d.y) * h / 2;
    float s = reach > 0 ? (rel.dot(d) / reach + 1) / 2 : 0;
    auto mix = [s](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(std::lround(a + (float(b) - float(a)) * clampf(s, 0, 1)));
    };
    // The node's own colour tints the gradient and its opacity scales it.
    auto tintc = [](unsigned char v, unsigned char t) { return static_cast<unsigned char>((unsigned(v) * t + 127) / 255); };
    return Color4B(tintc(mix(start_.r, end_.r), displayedColor_.r), tintc(mix(start_.g, end_.g), displayedColor_.g),
                   tintc(mix(start_.b, end_.b), displayedColor_.b), tintc(mix(start_.a, end_.a), displayedOpacity_));
}

}  // namespace engine
