/*
 * Draws shapes, gradients, glossy button blanks and text through cairo, and derives button states
 * from finished pixels. Callers take the context from a Canvas, append outlines with the path
 * functions, then paint them with the fill and stroke functions. The current path lives in the
 * context and is the link between the two steps: painting consumes it unless preserve is set.
 * Source colour, line width and fill rule also stay set in the context afterwards, except where a
 * function saves and restores it.
 */
#include "tools/artkit/Draw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artkit {

namespace {
constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

// Bits above the low 24 are masked off. For example, 0xff8000 gives r = 1, g = 128 / 255 (about
// 0.50) and b = 0.
Color Color::hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Blends alpha along with the colour. t is not limited here, so values outside 0 to 1 run past the
// two colours; lighter and darker clamp it first.
Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// The white it mixes with carries this colour's own alpha, so only the colour changes and not the
// opacity.
Color Color::lighter(double t) const { return mix({1, 1, 1, a}, clamp01(t)); }
Color Color::darker(double t) const { return mix({0, 0, 0, a}, clamp01(t)); }

// Draws straight into the caller's image. own_ stays empty, which is how take() recognises this
// kind of canvas.
Canvas::Canvas(Image& image) : width_(image.width()), height_(image.height()) {
    cr_ = cairo_create(image.surface());
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// own_ is built first, so a size that is not positive throws before a context exists.
Canvas::Canvas(int width, int height) : own_(width, height), width_(width), height_(height) {
    cr_ = cairo_create(own_.surface());
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
}

Image Canvas::take() {
    if (own_.empty()) throw std::logic_error("canvas does not own its image");
    cairo_surface_flush(own_.surface());
    // The copy is deep, so later drawing on this canvas does not change the image handed out.
    Image out = own_;
    return out;
}

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, because larger corner arcs would overlap. A
    // 40 x 20 box with r = 15 gets r = 10 and so has fully round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
    // first corner.
    cairo_new_sub_path(cr);
    // Cairo joins each arc to the one before it with a straight line, so the four corners also
    // produce the sides. With y pointing down the outline runs clockwise.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The unit circle is stretched into an ellipse. Neither rx nor ry may be zero, since cairo
    // rejects a scale that cannot be inverted and puts the context in an error state.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // The path survives the restore while the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        // Angles are in radians and the first tip points straight up. With 5 points the corners
        // are 36 degrees apart, outer and inner in turn.
        double a = rotation - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // A trailing x without its y is ignored, and an empty list adds no points.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0)
            cairo_move_to(cr, xy[i], xy[i + 1]);
        else
            cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

void cloudPath(cairo_t* cr, double cx, double cy, double w, double h, int puffs) {
    // A pill-shaped base with round puffs rising toward the middle; every piece
    // is a closed sub-path so the union fills as one soft shape.
    puffs = std::max(puffs, 2);
    const double top = cy - h * 0.5, base = cy + h * 0.5;
    // Puff centres divide the width evenly: w = 100 with 3 puffs gives a step of 25 and centres at
    // cx - 25, cx and cx + 25.
    const double step = w / (puffs + 1);
    cairo_new_sub_path(cr);
    roundedRectPath(cr, cx - w / 2, base - h * 0.46, w, h * 0.46, h * 0.23);
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 1.0) / (puffs + 1.0);
        // arch rises to 1 at the middle of the cloud and falls toward the ends, so middle puffs
        // sit higher and are larger.
        const double arch = std::sin(t * kPi);
        const double px = cx - w / 2 + t * w;
        const double py = base - h * 0.3 - arch * h * 0.2;
        double r = step * (0.62 + 0.5 * arch);
        // Keeps each puff from rising above the requested height. With w = 100, h = 40 and 3
        // puffs, the middle radius would be 28 but is cut to 20.
        r = std::min(r, py - top);
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, r, 0, 2 * kPi);
        cairo_close_path(cr);
    }
}

void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  bool preserve) {
    // Beyond y0 and y1 cairo continues the end colours, so a shape taller than the range is still
    // filled.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // Overlapping sub-paths that run the same way, as in cloudPath, merge under the winding rule;
    // the even-odd rule would cut holes where two of them overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can be released now.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, const Color& inner,
                const Color& outer, bool preserve) {
    // Both circles share one centre, and outside r the outer colour carries on.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillColor(cairo_t* cr, const Color& c, bool preserve) {
    setColor(cr, c);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

void fillOutlined(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  const Color& line, double lineWidth, double alpha) {
    // The group is faded as one picture. Fading stroke and fill separately would let the inner
    // half of the outline show through the body.
    if (alpha < 1.0) cairo_push_group(cr);
    // The stroke is centred on the edge and the fill then covers its inner half, hence the double
    // width: a lineWidth of 3 strokes 6 and leaves 3 visible outside. The path must be preserved
    // for that fill.
    strokeColor(cr, line, lineWidth * 2, true);
    fillVertical(cr, y0, y1, top, bottom);
    if (alpha < 1.0) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

void strokeColor(cairo_t* cr, const Color& c, double width, bool preserve) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

void glossyPlate(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Color& base, const Color& rim) {
    // The rim scales with the shorter side but never drops below 2 pixels: a 200 x 60 plate gets
    // 3.6. The insets and line widths below derive from it.
    const double lw = std::max(2.0, std::min(w, h) * 0.06);
    // Drop shadow, rim, body, then a soft highlight over the upper half.
    roundedRectPath(cr, x + lw * 0.5, y + lw * 1.2, w - lw, h - lw, radius);
    fillColor(cr, rim.darker(0.55).withAlpha(0.45));
    roundedRectPath(cr, x + lw * 0.5, y + lw * 0.5, w - lw, h - lw * 1.6, radius);
    fillVertical(cr, y, y + h, rim.lighter(0.35), rim.darker(0.25));
    // The body is inset further than the rim, and its height loses 2.4 insets rather than 2, so
    // more rim shows at the bottom.
    const double in = lw * 1.3;
    roundedRectPath(cr, x + in, y + in, w - 2 * in, h - in * 2.4, std::max(1.0, radius - in * 0.6));
    fillVertical(cr, y + in, y + h - in, base.lighter(0.25), base.darker(0.2), true);
    strokeColor(cr, base.darker(0.45), std::max(1.0, lw * 0.35));
    roundedRectPath(cr, x + in + lw * 0.6, y + in + lw * 0.4, w - 2 * in - lw * 1.2,
                    (h - in * 2.4) * 0.45, std::max(1.0, radius - in));
    fillVertical(cr, y + in, y + in + (h - in * 2.4) * 0.45, Color{1, 1, 1, 0.55},
                 Color{1, 1, 1, 0.05});
    // The rim path was consumed by its fill, so it is built again. Its edge line comes last to lie
    // on top of the layers.
    roundedRectPath(cr, x + lw * 0.5, y + lw * 0.5, w - lw, h - lw * 1.6, radius);
    strokeColor(cr, rim.darker(0.6), std::max(1.0, lw * 0.4));
}

void glossyCircle(cairo_t* cr, double cx, double cy, double r, const Color& base,
                  const Color& rim) {
    const double lw = std::max(2.0, r * 0.1);
    // Drops a leftover path, which cairo_arc would otherwise connect to the circle. The later arcs
    // need no such reset, because each paint before them has consumed its path.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + lw * 0.7, r - lw * 0.5, 0, 2 * kPi);
    fillColor(cr, rim.darker(0.55).withAlpha(0.45));
    cairo_arc(cr, cx, cy, r - lw * 0.5, 0, 2 * kPi);
    fillVertical(cr, cy - r, cy + r, rim.lighter(0.4), rim.darker(0.25));
    cairo_arc(cr, cx, cy, r - lw * 1.4, 0, 2 * kPi);
    // The gradient centre sits up and to the left of the circle's centre, so the body looks lit
    // from there.
    fillRadial(cr, cx - r * 0.2, cy - r * 0.3, r * 1.2, base.lighter(0.35), base.darker(0.25), true);
    strokeColor(cr, base.darker(0.45), std::max(1.0, lw * 0.3));
    ellipsePath(cr, cx, cy - r * 0.42, r * 0.62, r * 0.36);
    fillVertical(cr, cy - r * 0.8, cy - r * 0.05, Color{1, 1, 1, 0.55}, Color{1, 1, 1, 0.0});
    cairo_arc(cr, cx, cy, r - lw * 0.5, 0, 2 * kPi);
    strokeColor(cr, rim.darker(0.6), std::max(1.0, lw * 0.35));
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Font font,
              const Color& fill, const Color* outline, double outlineWidth) {
    const char* family = "DejaVu Sans";
    cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
    switch (font) {
        case Font::Sans: break;
        case Font::SansBold: weight = CAIRO_FONT_WEIGHT_BOLD; break;
        case Font::Serif: family = "DejaVu Serif"; break;
        case Font::SerifBold: family = "DejaVu Serif"; weight = CAIRO_FONT_WEIGHT_BOLD; break;
        case Font::Cjk: family = "Droid Sans Fallback"; break;
    }
    cairo_save(cr);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    // Measured after the font and size are set, since the extents depend on both.
    cairo_text_extents(cr, text.c_str(), &ext);
    // The bearing is the distance from the pen position to the ink. With cx = 100, x_bearing = 2
    // and width = 30 the pen starts at 83 and the ink spans 85 to 115. Centring the ink vertically
    // as well means that texts with and without descenders get different baselines.
    const double x = cx - ext.x_bearing - ext.width / 2;
    const double y = cy - ext.y_bearing - ext.height / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The outline goes underneath at double width, so outlineWidth is what remains visible outside
    // the letters.
    if (outline && outlineWidth > 0) strokeColor(cr, *outline, outlineWidth * 2, true);
    fillColor(cr, fill);
    cairo_restore(cr);
}

namespace {
// Works on premultiplied pixels; scaling r, g, b by the same factor keeps them valid.
std::uint32_t scalePixel(std::uint32_t p, double k) {
    // k must lie between 0 and 1: a larger factor could lift a channel above alpha or wrap it at 8
    // bits. Alpha itself is left as it is.
    auto ch = [&](int shift) {
        return static_cast<std::uint32_t>(std::lround(((p >> shift) & 0xff) * k)) & 0xff;
    };
    return (p & 0xff000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
}  // namespace

Image pressedVersion(const Image& normal) {
    Image out(normal.width(), normal.height());
    const int shift = 2;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            const int sy = y - shift;
            // The top two rows stay transparent, as a new image starts out, and the bottom two
            // rows of the source are dropped.
            if (sy < 0) continue;
            out.setPixel(x, y, scalePixel(normal.pixel(x, sy), 0.78));
        }
    return out;
}

Image disabledVersion(const Image& normal) {
    Image out(normal.width(), normal.height());
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            const std::uint32_t p = normal.pixel(x, y);
            const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            const double a = (p >> 24) & 0xff;
            // Grey at 85 % brightness, lifted toward a light grey so it reads as inactive.
            double l = (0.3 * r + 0.59 * g + 0.11 * b) * 0.7 + a * 0.22;
            // Stored channels are premultiplied and so must not exceed alpha. Opaque white becomes
            // 235 and opaque black 56.
            const auto v = static_cast<std::uint32_t>(std::clamp(std::lround(l), 0L, static_cast<long>(a)));
            out.setPixel(x, y, (p & 0xff000000u) | (v << 16) | (v << 8) | v);
        }
    return out;
}

double Lcg::next() {
    // The unsigned state wraps at 32 bits, and the same seed repeats the same sequence. Dropping
    // the low 8 bits, the least random in such a generator, leaves 24 bits, so dividing by 2^24
    // stays below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
}

}  // namespace artkit
