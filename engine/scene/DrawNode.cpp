/*
 * Collects shapes as indexed triangles in node space and submits them in one draw call. The shape
 * methods reduce to triangles, quads or fans that append to shared vertex and index lists. Drawing
 * transforms and tints a scratch copy, so the stored shapes stay reusable from frame to frame
 * until cleared.
 */
#include "engine/scene/DrawNode.h"

#include <cmath>

namespace engine {

DrawNode* DrawNode::create() { return makeAutoreleased<DrawNode>(); }

// Clamps channels to 0..1 and rounds, so 0.5 becomes 128. Callers check the vertex limit first, as
// the returned index is cut to 16 bits.
uint16_t DrawNode::addVertex(const Vec2& p, const Color4F& c) {
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    auto b = [](float f) { return static_cast<unsigned char>(std::lround(clampf(f, 0, 1) * 255)); };
    v.color = Color4B(b(c.r), b(c.g), b(c.b), b(c.a));
    vertices_.push_back(v);
    return static_cast<uint16_t>(vertices_.size() - 1);
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    if (vertices_.size() + 3 > 65535) return;  // one call's indices are 16-bit
    uint16_t i = addVertex(a, color);
    addVertex(b, color);
    addVertex(c, color);
    indices_.insert(indices_.end(), {i, uint16_t(i + 1), uint16_t(i + 2)});
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    // Checked before anything is added, so a shape that does not fit is dropped whole and no index
    // refers to a missing vertex.
    if (vertices_.size() + 4 > 65535) return;
    uint16_t i = addVertex(a, color);
    addVertex(b, color);
    addVertex(c, color);
    addVertex(d, color);
    indices_.insert(indices_.end(), {i, uint16_t(i + 1), uint16_t(i + 2), i, uint16_t(i + 2), uint16_t(i + 3)});
}

void DrawNode::drawPolygon(const Vec2* points, size_t count, const Color4F& fill, float borderWidth, const Color4F& border) {
    if (!points || count < 3) return;
    if (fill.a > 0) {
        // A fan around the first point: five points give three triangles. This covers the shape
        // properly when it is convex.
        for (size_t i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], fill);
    }
    if (borderWidth > 0 && border.a > 0) {
        for (size_t i = 0; i < count; ++i) drawSegment(points[i], points[(i + 1) % count], borderWidth / 2, border);
    }
}

// Builds a quad of width 2 * radius plus a disc at both ends. When the ends coincide there is no
// direction to widen along, and the discs alone remain.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Vec2 dir = (to - from).normalized();
    if (dir != Vec2::ZERO) {
        Vec2 n(-dir.y * radius, dir.x * radius);
        addQuad(from + n, from - n, to - n, to + n, color);
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    // Enough segments that a disc looks round at its size.
    unsigned segments = static_cast<unsigned>(clampf(radius * 0.75f, 8, 64));
    drawSolidCircle(position, radius, segments, color);
}

// Uses one centre vertex plus one per segment, and drops the circle if they would pass the index
// limit.
void DrawNode::drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color) {
    if (radius <= 0 || segments < 3) return;
    if (vertices_.size() + segments + 1 > 65535) return;
    uint16_t c = addVertex(centre, color);
    for (unsigned i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        addVertex(centre + Vec2(std::cos(a) * radius, std::sin(a) * radius), color);
    }
    // The modulo closes the ring: with 8 segments the last triangle joins rim vertex 8 back to rim
    // vertex 1.
    for (unsigned i = 0; i < segments; ++i)
        indices_.insert(indices_.end(), {c, uint16_t(c + 1 + i), uint16_t(c + 1 + (i + 1) % segments)});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 p[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    for (int i = 0; i < 4; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % 4];
        Vec2 dir = (b - a).normalized();
        // Half a unit to either side of the edge gives a line one unit wide.
        Vec2 n(-dir.y * 0.5f, dir.x * 0.5f);
        addQuad(a + n, a - n, b - n, b + n, color);
    }
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) { addTriangle(a, b, c, color); }

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

// Positions are transformed here, into scratch_, which keeps its storage between frames.
void DrawNode::draw(Renderer* renderer, const AffineTransform& t) {
    if (indices_.empty() || !renderer->isDrawing() || displayedOpacity_ == 0) return;
    scratch_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        Vertex& o = scratch_[i];
        o.x = t.a * v.x + t.c * v.y + t.tx;
        o.y = t.b * v.x + t.d * v.y + t.ty;
        o.color = v.color;
        // Adding 127 before dividing by 255 rounds to nearest, so full white times full white
        // stays 255.
        o.color.r = static_cast<unsigned char>((unsigned(v.color.r) * displayedColor_.r + 127) / 255);
        o.color.g = static_cast<unsigned char>((unsigned(v.color.g) * displayedColor_.g + 127) / 255);
        o.color.b = static_cast<unsigned char>((unsigned(v.color.b) * displayedColor_.b + 127) / 255);
        o.color.a = static_cast<unsigned char>((unsigned(v.color.a) * displayedOpacity_ + 127) / 255);
    }
    renderer->drawTriangles(nullptr, shaderProgram_.get(), blend_, scratch_.data(), scratch_.size(), indices_.data(), indices_.size());
}

}  // namespace engine
