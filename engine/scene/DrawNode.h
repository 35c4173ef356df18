#pragma once
#include <cstdint>
#include <vector>

#include "engine/resources/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Shapes kept as coloured triangles in node space until clear(); drawn in one
// call. Polygons are filled as convex fans; the node's opacity scales them.
class DrawNode : public Node {
public:
    static DrawNode* create();

    // Filled polygon with a border of borderWidth (0: none) straddling the edges.
    void drawPolygon(const Vec2* points, size_t count, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth, const Color4F& border) {
        drawPolygon(points.data(), points.size(), fill, borderWidth, border);
    }
    // A thick line with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Outline only, lines of 1 point.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    size_t getVertexCount() const { return vertices_.size(); }
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    uint16_t addVertex(const Vec2& p, const Color4F& c);
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);  // a b c d around

    std::vector<Vertex> vertices_;  // node space, straight colour
    std::vector<uint16_t> indices_;
    std::vector<Vertex> scratch_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
