/*
 * Holds the fixed map palettes and the cairo pieces from which world pictures are built. A picture
 * starts in drawFrame, which makes a canvas, lends its context to the caller's function and then
 * takes the finished image out; scaled takes the same route. The shape helpers draw on whatever
 * context they are given: circle adds to the current path and shade paints it, so the caller must
 * prepare that path, while the others begin a fresh one. The constant palette table is the only
 * state that outlives a call.
 */
#include "tools/worldgen/World.h"

#include <cmath>
#include <stdexcept>

namespace worldgen {

using namespace artkit;

const MapLook& mapLook(int map) {
    // Built once, on the first call, even if several threads arrive together, and the returned
    // references stay valid until the program ends. Colours are matched to MapLook's fields by
    // position alone, so a new field there needs a value at the same place in every row.
    static const MapLook looks[kMapCount] = {
        // 0: sunny Mountain of Flowers and Fruit
        {"sunny mountain of flowers and fruit", Color::hex(0x7ed957), Color::hex(0x3f9a2e), Color::hex(0xc0803f),
         Color::hex(0x87532a), Color::hex(0xd9b27a), Color::hex(0x9c7440), Color::hex(0xc8843c), Color::hex(0x7a4a20),
         Color::hex(0x5cc046), Color::hex(0x2f7f2a), Color::hex(0xff86b0), Color::hex(0xffd23f), Color::hex(0x4a2a17),
         Color::hex(0x66c6ff), Color::hex(0xd8f3ff)},
        // 1: twilight forest
        {"twilight forest", Color::hex(0x4f8a4a), Color::hex(0x2a5534), Color::hex(0x6e4a5e), Color::hex(0x3f2840),
         Color::hex(0x8a7a8e), Color::hex(0x554460), Color::hex(0x8a5a3a), Color::hex(0x4e3020), Color::hex(0x3e7a50),
         Color::hex(0x1e4530), Color::hex(0xffa040), Color::hex(0xc070ff), Color::hex(0x24162a),
         Color::hex(0x3a2a6a), Color::hex(0xff9a5a)},
        // 2: underwater palace
        {"underwater palace", Color::hex(0xf0d99a), Color::hex(0xc9a860), Color::hex(0x3f8ea0), Color::hex(0x22586e),
         Color::hex(0x5ec4c0), Color::hex(0x2a7c88), Color::hex(0xd06a50), Color::hex(0x883a30), Color::hex(0x3fb07a),
         Color::hex(0x1f6a50), Color::hex(0xff7a6a), Color::hex(0xffe07a), Color::hex(0x12304a),
         Color::hex(0x1a5a9a), Color::hex(0x3ab0d0)},
        // 3: ghostly underworld
        {"ghostly underworld", Color::hex(0x6a6a7e), Color::hex(0x3e3e52), Color::hex(0x4a3e52), Color::hex(0x2a2232),
         Color::hex(0x7a7488), Color::hex(0x4a4458), Color::hex(0x5a4a40), Color::hex(0x332820), Color::hex(0x5a7a5a),
         Color::hex(0x2e4632), Color::hex(0x7cff9a), Color::hex(0xc03040), Color::hex(0x141018),
         Color::hex(0x1a1226), Color::hex(0x4a3a5a)},
        // 4: heavenly palace in the clouds
        {"heavenly palace in the clouds", Color::hex(0xffffff), Color::hex(0xc8dcf4), Color::hex(0xf2e6c8),
         Color::hex(0xc8b48a), Color::hex(0x8fd8c0), Color::hex(0x3f9a80), Color::hex(0xd8403a), Color::hex(0x8a201c),
         Color::hex(0x7ad06a), Color::hex(0x3a8a4a), Color::hex(0xffc83a), Color::hex(0xff7ab0), Color::hex(0x5a3a20),
         Color::hex(0x8ad0ff), Color::hex(0xfff4d8)},
        // 5: sky battlefield
        {"sky battlefield", Color::hex(0x9aa4b4), Color::hex(0x5a6474), Color::hex(0x6a6270), Color::hex(0x3a343e),
         Color::hex(0x8a8e9a), Color::hex(0x50545e), Color::hex(0x7a5a3a), Color::hex(0x463020), Color::hex(0x6a8a5a),
         Color::hex(0x3a5030), Color::hex(0xe83a2a), Color::hex(0xffb02a), Color::hex(0x1a1418),
         Color::hex(0x4a3a4a), Color::hex(0xe87a4a)},
    };
    if (map < 0 || map >= kMapCount) throw std::out_of_range("map index");
    return looks[map];
}

Image drawFrame(int w, int h, const std::function<void(cairo_t*, double, double)>& draw) {
    Canvas c(w, h);
    draw(c.cr(), w, h);
    return c.take();
}

// Column x lands in width - 1 - x, so in a picture 4 wide column 0 goes to 3 and column 1 to 2. A
// separate output keeps source pixels from being overwritten before they are read.
Image mirrored(const Image& src) {
    Image out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) out.setPixel(src.width() - 1 - x, y, src.pixel(x, y));
    return out;
}

Image scaled(const Image& src, double k) {
    // Sizes round to the nearest pixel but never fall below 1: width 5 at k 0.5 gives 3, and width
    // 1 at k 0.25 gives 1 instead of an empty canvas.
    const int w = std::max(1, static_cast<int>(std::lround(src.width() * k)));
    const int h = std::max(1, static_cast<int>(std::lround(src.height() * k)));
    return drawFrame(w, h, [&](cairo_t* cr, double, double) {
        // The scale must be set before the source, because cairo fixes a source to the user space
        // in force when it is set. The filter belongs to that source, so it follows.
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, src.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    });
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path cairo would join the current point to the start of the arc with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void shade(cairo_t* cr, double y0, double y1, const Color& c, const Color& ln, double lw) {
    fillVertical(cr, y0, y1, c.lighter(0.3), c.darker(0.18), true);
    strokeColor(cr, ln, lw);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, const Color& c, const Color& ln, double lw) {
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    // The highlight starts up and left of the centre. With rx 20 and ry 10 it sits at (cx - 7, cy
    // - 4), and the outer circle has radius 22, so the gradient spans the whole ellipse.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.35, cy - ry * 0.4, 0, cx, cy, std::max(rx, ry) * 1.1);
    const Color a = c.lighter(0.35), b = c.darker(0.2);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern; this drops ours, which would otherwise
    // leak.
    cairo_pattern_destroy(p);
    strokeColor(cr, ln, lw);
}

void eye(cairo_t* cr, double cx, double cy, double r, double dx, double dy, bool closed) {
    cairo_new_path(cr);
    if (closed) {
        cairo_move_to(cr, cx - r, cy);
        cairo_curve_to(cr, cx - r * 0.5, cy + r * 0.6, cx + r * 0.5, cy + r * 0.6, cx + r, cy);
        strokeColor(cr, Color::hex(0x1a1010), std::max(1.0, r * 0.4));
        return;
    }
    circle(cr, cx, cy, r);
    fillColor(cr, Color::hex(0xffffff), true);
    strokeColor(cr, Color::hex(0x1a1010), std::max(0.8, r * 0.22));
    // The pupil's centre moves by up to 0.4 r per axis and its radius is 0.55 r, so at dx 1, dy 0
    // it reaches 0.95 r and stays within the white. The glint below keeps a fixed offset from the
    // pupil, up and left, whichever way the eye looks.
    circle(cr, cx + dx * r * 0.4, cy + dy * r * 0.4, r * 0.55);
    fillColor(cr, Color::hex(0x1a1010));
    circle(cr, cx + dx * r * 0.4 - r * 0.2, cy + dy * r * 0.4 - r * 0.22, r * 0.18);
    fillColor(cr, Color::hex(0xffffff));
}

void spikes(cairo_t* cr, double cx, double cy, double r, double len, double a0, double a1, int n, const Color& c,
            const Color& ln, double lw) {
    cairo_new_path(cr);
    // Each spike is centred in its own slice of the arc. Its base reaches 0.55 of a slice to
    // either side, so neighbours overlap by a tenth of a slice and leave no gap. From 0 to pi with
    // n 4, a slice is about 0.785 and the first tip points at about 0.393.
    const double step = (a1 - a0) / n;
    for (int i = 0; i < n; ++i) {
        const double a = a0 + step * (i + 0.5), h = step * 0.55;
        cairo_move_to(cr, cx + r * std::cos(a - h), cy + r * std::sin(a - h));
        cairo_line_to(cr, cx + (r + len) * std::cos(a), cy + (r + len) * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a + h), cy + r * std::sin(a + h));
        cairo_close_path(cr);
    }
    fillColor(cr, c, true);
    strokeColor(cr, ln, lw);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& c, double w) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeColor(cr, c, w);
}

// The vector is taken by value, so moving the pictures out leaves a caller's own copy intact;
// passing a temporary or a moved vector avoids copying them.
void addAll(SheetBuilder& sheet, std::vector<Frame> frames) {
    for (Frame& f : frames) sheet.add(f.name, std::move(f.image));
}

}  // namespace worldgen
