/*
 * Draws the game's icons, characters and button faces as cairo vector shapes. The icon functions
 * take a centre and a nominal side s and derive their measures from s, while the characters are
 * anchored at their feet and scaled from a fixed unit box. Shapes are painted from back to front,
 * so later ones hide the rough ends of earlier ones, mostly by building a path, filling it while
 * keeping it, then inking its outline. drawFrame supplies the canvas for the two button builders,
 * and addButton derives the other button states from a finished image. Functions that change the
 * transform restore it before they return.
 */
#include "tools/artgen/Art.h"

#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Starting a new sub-path keeps cairo from drawing a line from the current point to the start of
// the arc. It also lets several circles share one path, as in iconGourd and iconGear, so a caller
// that wants a lone circle must begin with an empty path.
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Fills the current path with a soft vertical gradient and inks its outline.
void shade(cairo_t* cr, double y0, double y1, const Color& c, const Color& line, double lw) {
    // The final true keeps the path alive after the fill, so that the stroke below has something
    // to ink. The call without it uses the path up, which lets the next shape start clean. The
    // gradient runs from lighter at y0 to darker at y1; these are given by the caller and need not
    // match the shape's exact bounds.
    fillVertical(cr, y0, y1, c.lighter(0.3), c.darker(0.15), true);
    strokeColor(cr, line, lw);
}
}  // namespace

// The callback runs to its end before the image is taken out of the canvas, so a lambda passed
// here may capture its caller's locals by reference. It receives the pixel size as doubles, ready
// for fractional layout.
Image drawFrame(int w, int h, const std::function<void(cairo_t*, double, double)>& draw) {
    Canvas c(w, h);
    draw(c.cr(), w, h);
    return c.take();
}

// The sheet entries differ by suffix: a stem of "play" gives play_nor.png and play_dow.png, plus
// play_dis.png when a disabled state is wanted. The extra states are computed from the normal
// image, so a change to the drawing carries over to them.
void addButton(SheetBuilder& sheet, const std::string& stem, const Image& normal, bool withDisabled) {
    sheet.add(stem + "_nor.png", normal);
    sheet.add(stem + "_dow.png", pressedVersion(normal));
    if (withDisabled) sheet.add(stem + "_dis.png", disabledVersion(normal));
}

void iconPeach(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.36, lw = std::max(1.5, s * 0.04);
    // Two leaves, then the heart-shaped peach with its blush.
    for (int side = -1; side <= 1; side += 2) {
        // The current path is not part of what cairo_save stores, so the rotated leaf survives the
        // restore. Restoring before shade matters: the gradient's y values are then read in the
        // icon's upright coordinates and not in the tilted ones of the leaf.
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 0.35, cy - r * 0.95);
        cairo_rotate(cr, side * 0.7);
        ellipsePath(cr, 0, 0, r * 0.22, r * 0.5);
        cairo_restore(cr);
        shade(cr, cy - r * 1.5, cy - r * 0.5, pal::green, pal::grassDark.darker(0.3), lw * 0.8);
    }
    cairo_new_path(cr);
    // The outline starts at the bottom tip, climbs the left side to the notch at cy - 0.7r and
    // comes down the right side with mirrored control points. A change to one curve needs the same
    // change in the other to keep the peach even.
    cairo_move_to(cr, cx, cy + r * 1.05);
    cairo_curve_to(cr, cx - r * 1.5, cy + r * 0.2, cx - r * 1.1, cy - r * 1.1, cx, cy - r * 0.7);
    cairo_curve_to(cr, cx + r * 1.1, cy - r * 1.1, cx + r * 1.5, cy + r * 0.2, cx, cy + r * 1.05);
    cairo_close_path(cr);
    // The light centre is set low and to the left, so the pink deepens towards the upper right
    // edge.
    fillRadial(cr, cx - r * 0.2, cy + r * 0.3, r * 1.4, Color::hex(0xffd8b0), Color::hex(0xf2607a), true);
    strokeColor(cr, Color::hex(0x9c2b3c), lw);
    // The crease, running from just under the notch to just above the tip.
    cairo_move_to(cr, cx, cy - r * 0.6);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.1, cx + r * 0.2, cy + r * 0.5, cx, cy + r * 0.95);
    strokeColor(cr, Color::hex(0xd94463, 0.7), lw * 0.8);
    ellipsePath(cr, cx - r * 0.45, cy - r * 0.25, r * 0.16, r * 0.26);
    fillColor(cr, Color{1, 1, 1, 0.6});
}

void iconGinsengFruit(cairo_t* cr, double cx, double cy, double s) {
    // A plump red fruit with a heart highlight: restores blood.
    const double r = s * 0.34, lw = std::max(1.5, s * 0.04);
    // As with the peach leaves, the tilt is undone before shading while the path is kept. The
    // fruit is painted afterwards and covers the lower end of the leaf.
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.3, cy - r * 1.05);
    cairo_rotate(cr, 0.6);
    ellipsePath(cr, 0, 0, r * 0.25, r * 0.48);
    cairo_restore(cr);
    shade(cr, cy - r * 1.5, cy - r * 0.6, pal::green, pal::grassDark.darker(0.3), lw * 0.8);
    ellipsePath(cr, cx, cy + r * 0.1, r * 0.95, r * 1.0);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.2, r * 1.4, Color::hex(0xff8a7a), Color::hex(0xc4162a), true);
    strokeColor(cr, Color::hex(0x6e0b14), lw);
    // Heart
    const double hx = cx, hy = cy + r * 0.15, hs = r * 0.5;
    // The heart is drawn from its lower point, up the left lobe to the dip at hy - 0.4hs, and back
    // down the mirrored right lobe.
    cairo_move_to(cr, hx, hy + hs * 0.8);
    cairo_curve_to(cr, hx - hs * 1.4, hy - hs * 0.1, hx - hs * 0.6, hy - hs * 1.1, hx, hy - hs * 0.4);
    cairo_curve_to(cr, hx + hs * 0.6, hy - hs * 1.1, hx + hs * 1.4, hy - hs * 0.1, hx, hy + hs * 0.8);
    cairo_close_path(cr);
    fillColor(cr, Color{1, 1, 1, 0.9});
    ellipsePath(cr, cx - r * 0.5, cy - r * 0.35, r * 0.14, r * 0.22);
    fillColor(cr, Color{1, 1, 1, 0.6});
}

void iconBell(cairo_t* cr, double cx, double cy, double s) {
    // The golden bell that shields the wearer.
    const double r = s * 0.4, lw = std::max(1.5, s * 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.75);
    // The crown arches from the left shoulder to the right one; the sides then flare from 0.45r at
    // the shoulders to 0.95r at the foot.
    cairo_curve_to(cr, cx - r * 0.5, cy - r * 1.05, cx + r * 0.5, cy - r * 1.05, cx + r * 0.45, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.2, cx + r * 0.7, cy + r * 0.4, cx + r * 0.95, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.95, cy + r * 0.8);
    cairo_curve_to(cr, cx - r * 0.7, cy + r * 0.4, cx - r * 0.7, cy - r * 0.2, cx - r * 0.45, cy - r * 0.75);
    cairo_close_path(cr);
    fillVertical(cr, cy - r, cy + r, pal::goldLight, pal::goldDark, true);
    strokeColor(cr, pal::ink, lw);
    // The rim covers 0.7r to 0.98r below the centre and so hides the straight bottom edge of the
    // body at 0.8r.
    roundedRectPath(cr, cx - r * 1.0, cy + r * 0.7, r * 2.0, r * 0.28, r * 0.12);
    shade(cr, cy + r * 0.7, cy + r, pal::gold, pal::ink, lw);
    // t sets both the height of a band and its half-width, so the bands follow the flare: 0.595r
    // for the upper one and 0.645r for the lower.
    for (double t : {-0.25, 0.25}) {
        cairo_move_to(cr, cx - r * (0.62 + 0.1 * t), cy + r * t);
        cairo_line_to(cr, cx + r * (0.62 + 0.1 * t), cy + r * t);
        strokeColor(cr, pal::goldDark, lw * 0.8);
    }
    // The knob reaches 1.21r above the centre, which is 0.484s and still inside the icon's box.
    circle(cr, cx, cy - r * 1.05, r * 0.16);
    shade(cr, cy - r * 1.2, cy - r * 0.9, pal::gold, pal::ink, lw * 0.8);
    ellipsePath(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 0.3);
    fillColor(cr, Color{1, 1, 1, 0.7});
}

void iconGourd(cairo_t* cr, double cx, double cy, double s, const Color& body) {
    const double r = s * 0.4, lw = std::max(1.5, s * 0.04);
    // Both circles go into one path, so one gradient runs across the whole gourd. circle adds to
    // whatever path exists, hence the clearing first. The centres are 0.78r apart and the radii
    // add up to 0.98r, which makes the bulbs overlap by 0.2r at the waist.
    cairo_new_path(cr);
    circle(cr, cx, cy + r * 0.38, r * 0.6);
    circle(cr, cx, cy - r * 0.4, r * 0.38);
    fillRadial(cr, cx - r * 0.25, cy - r * 0.1, r * 1.3, body.lighter(0.45), body.darker(0.2), true);
    strokeColor(cr, pal::ink, lw);
    // Cord around the waist and the stopper.
    cairo_move_to(cr, cx - r * 0.33, cy - r * 0.08);
    cairo_line_to(cr, cx + r * 0.33, cy - r * 0.08);
    // The cord lies inside the overlap of the bulbs, where the outlines of both circles cross.
    strokeColor(cr, pal::lacquer, lw * 1.6);
    // The stopper's lower edge at cy - 0.72r dips slightly into the upper bulb, whose top is at cy
    // - 0.78r, so no gap shows between them.
    roundedRectPath(cr, cx - r * 0.14, cy - r * 0.98, r * 0.28, r * 0.26, r * 0.06);
    shade(cr, cy - r, cy - r * 0.7, pal::soil, pal::ink, lw * 0.8);
    ellipsePath(cr, cx - r * 0.25, cy + r * 0.25, r * 0.12, r * 0.22);
    fillColor(cr, Color{1, 1, 1, 0.55});
}

void iconFireball(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.36, lw = std::max(1.5, s * 0.04);
    cairo_new_path(cr);
    // The outline starts and ends at the tip of the tail, upper right, and passes round the body
    // counter-clockwise. The last two curves bend back in to form the neck of the flame.
    cairo_move_to(cr, cx + r * 0.95, cy - r * 0.9);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.7, cx + r * 0.1, cy - r * 1.1, cx - r * 0.3, cy - r * 0.85);
    cairo_curve_to(cr, cx - r * 1.1, cy - r * 0.4, cx - r * 1.1, cy + r * 0.9, cx - r * 0.05, cy + r * 0.95);
    cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.95, cx + r * 1.0, cy - r * 0.1, cx + r * 0.45, cy - r * 0.35);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 0.45, cx + r * 0.9, cy - r * 0.6, cx + r * 0.95, cy - r * 0.9);
    cairo_close_path(cr);
    // The hot centre lies in the belly of the flame and the colour turns to red towards the tail;
    // the pale core drawn next shares nearly the same centre.
    fillRadial(cr, cx - r * 0.1, cy + r * 0.3, r * 1.4, Color::hex(0xfff6a0), Color::hex(0xf04a12), true);
    strokeColor(cr, Color::hex(0x8a2008), lw);
    circle(cr, cx - r * 0.05, cy + r * 0.3, r * 0.38);
    fillColor(cr, Color::hex(0xffffe0, 0.9));
}

void iconMonkeyHead(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.36, lw = std::max(1.5, s * 0.04);
    // The ears come before the head, whose 0.85r disc covers their inner part, which begins at
    // 0.65r.
    for (int side = -1; side <= 1; side += 2) {
        circle(cr, cx + side * r * 0.95, cy + r * 0.05, r * 0.3);
        shade(cr, cy - r * 0.3, cy + r * 0.4, pal::fur, pal::furDark.darker(0.3), lw);
        circle(cr, cx + side * r * 0.95, cy + r * 0.05, r * 0.15);
        fillColor(cr, pal::face);
    }
    circle(cr, cx, cy, r * 0.85);
    shade(cr, cy - r, cy + r, pal::fur, pal::furDark.darker(0.3), lw);
    // Face: a heart of bare skin.
    cairo_move_to(cr, cx, cy + r * 0.75);
    cairo_curve_to(cr, cx - r * 0.9, cy + r * 0.6, cx - r * 0.8, cy - r * 0.55, cx - r * 0.3, cy - r * 0.4);
    // The second control point equals the end point, as does the first one of the next curve. That
    // leaves a pointed notch in the brow instead of a smooth dip.
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.35, cx, cy - r * 0.2, cx, cy - r * 0.2);
    cairo_curve_to(cr, cx, cy - r * 0.2, cx + r * 0.1, cy - r * 0.35, cx + r * 0.3, cy - r * 0.4);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 0.55, cx + r * 0.9, cy + r * 0.6, cx, cy + r * 0.75);
    cairo_close_path(cr);
    fillColor(cr, pal::face, true);
    strokeColor(cr, pal::furDark, lw * 0.7);
    // Golden headband.
    cairo_arc(cr, cx, cy + r * 0.15, r * 0.86, kPi * 1.12, kPi * 1.88);
    // The band is an open arc. With y pointing down, cairo angles grow clockwise on screen, so
    // 1.12 to 1.88 pi runs over the top of the head.
    strokeColor(cr, pal::gold, lw * 2.2);
    circle(cr, cx, cy - r * 0.68, r * 0.1);
    fillColor(cr, pal::lacquer);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, cx + side * r * 0.3, cy - r * 0.05, r * 0.11, r * 0.15);
        fillColor(cr, pal::ink);
        // The glint is shifted to the right in both eyes, not mirrored by side, so the light seems
        // to come from one direction.
        circle(cr, cx + side * r * 0.3 + r * 0.04, cy - r * 0.1, r * 0.04);
        fillColor(cr, pal::white);
    }
    // Angles between 0 and pi lie below the centre, which turns this arc into a smile.
    cairo_arc(cr, cx, cy + r * 0.3, r * 0.25, kPi * 0.15, kPi * 0.85);
    strokeColor(cr, pal::ink, lw * 0.8);
}

void iconCoin(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.42, lw = std::max(1.5, s * 0.04);
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.5, pal::goldLight, pal::goldDark, true);
    strokeColor(cr, pal::ink, lw);
    circle(cr, cx, cy, r * 0.75);
    strokeColor(cr, pal::goldDark, lw * 0.8);
    // Square hole of a Chinese coin.
    cairo_rectangle(cr, cx - r * 0.22, cy - r * 0.22, r * 0.44, r * 0.44);
    // The hole is painted dark, not cut out, so whatever lies behind the coin does not show
    // through it.
    fillColor(cr, pal::goldDark.darker(0.3), true);
    strokeColor(cr, pal::ink, lw * 0.7);
}

void iconCoinPile(cairo_t* cr, double cx, double cy, double s) {
    const double r = s * 0.22;
    // Offsets are in units of r and the coins are painted in list order: three at the bottom, two
    // over them, one on top. Reordering the list changes which coins overlap which. The outermost
    // reach about 0.38s from the centre.
    const double pos[][2] = {{-0.9, 0.75}, {0.9, 0.75}, {0, 0.8}, {-0.45, 0.05}, {0.5, 0.1}, {0.05, -0.6}};
    for (const auto& p : pos) iconCoin(cr, cx + p[0] * r, cy + p[1] * r, r * 2.0);
}

void iconNimbus(cairo_t* cr, double cx, double cy, double s) {
    // The somersault cloud: a golden-edged cloud with a swirl tail.
    const double lw = std::max(1.5, s * 0.035);
    cairo_new_path(cr);
    // The tail is stroked first so that the cloud covers its inner end.
    cairo_move_to(cr, cx - s * 0.45, cy + s * 0.05);
    cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.25, cx - s * 0.2, cy - s * 0.4, cx - s * 0.25, cy - s * 0.05);
    strokeColor(cr, pal::goldDark, lw * 1.6);
    cloudPath(cr, cx + s * 0.05, cy, s * 0.8, s * 0.45, 4);
    fillOutlined(cr, cy - s * 0.25, cy + s * 0.25, pal::white, Color::hex(0xffd98a), pal::goldDark, lw);
    // A sweep of 1.6 pi, or 288 degrees, leaves the ring open and makes it read as a swirl.
    cairo_arc(cr, cx + s * 0.1, cy + s * 0.02, s * 0.1, kPi, kPi * 2.6);
    strokeColor(cr, pal::gold, lw);
}

void iconBook(cairo_t* cr, double cx, double cy, double s) {
    // The Book of Life and Death: a dark bound book with a gold seal.
    const double lw = std::max(1.5, s * 0.04);
    roundedRectPath(cr, cx - s * 0.32, cy - s * 0.4, s * 0.64, s * 0.8, s * 0.05);
    shade(cr, cy - s * 0.4, cy + s * 0.4, Color::hex(0x2f3a6b), pal::ink, lw);
    // The strip of page edges stops at 0.3s, just short of the cover's edge at 0.32s, so a line of
    // cover frames it.
    cairo_rectangle(cr, cx + s * 0.22, cy - s * 0.38, s * 0.08, s * 0.76);
    fillColor(cr, pal::cream);
    // Short gold ties along the left edge mark the spine, at a quarter of s above and below the
    // middle and on it.
    for (double t : {-0.25, 0.0, 0.25}) {
        cairo_move_to(cr, cx - s * 0.32, cy + t * s);
        cairo_line_to(cr, cx - s * 0.24, cy + t * s);
        strokeColor(cr, pal::gold, lw);
    }
    roundedRectPath(cr, cx - s * 0.1, cy - s * 0.3, s * 0.22, s * 0.45, s * 0.03);
    fillColor(cr, pal::cream, true);
    strokeColor(cr, pal::goldDark, lw * 0.6);
    circle(cr, cx + s * 0.01, cy + s * 0.25, s * 0.08);
    fillColor(cr, pal::lacquer);
}

void iconVase(cairo_t* cr, double cx, double cy, double s) {
    // Guanyin's jade vase with a willow twig.
    const double lw = std::max(1.5, s * 0.04);
    // The twig starts at cy - 0.28s, below the mouth of the vase, and is drawn first so that the
    // vase hides its root.
    cairo_move_to(cr, cx + s * 0.02, cy - s * 0.28);
    cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.45, cx + s * 0.2, cy - s * 0.5, cx + s * 0.35, cy - s * 0.45);
    strokeColor(cr, pal::grassDark, lw);
    // The leaves follow the twig to the right, at x offsets of 0.12, 0.21 and 0.30 of s, and turn
    // 0.3 radians further with each step.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx + s * (0.12 + 0.09 * i), cy - s * (0.45 - 0.02 * i));
        cairo_rotate(cr, 0.9 + 0.3 * i);
        ellipsePath(cr, 0, 0, s * 0.03, s * 0.08);
        cairo_restore(cr);
        fillColor(cr, pal::green);
    }
    cairo_new_path(cr);
    // The body runs clockwise from the left of the neck. The left side mirrors the right, so the
    // two pairs of curves must be changed together.
    cairo_move_to(cr, cx - s * 0.08, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.08, cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 0.06, cy - s * 0.15, cx + s * 0.3, cy - s * 0.05, cx + s * 0.26, cy + s * 0.2);
    cairo_curve_to(cr, cx + s * 0.23, cy + s * 0.38, cx + s * 0.12, cy + s * 0.44, cx, cy + s * 0.44);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.44, cx - s * 0.23, cy + s * 0.38, cx - s * 0.26, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.05, cx - s * 0.06, cy - s * 0.15, cx - s * 0.08, cy - s * 0.32);
    cairo_close_path(cr);
    fillRadial(cr, cx - s * 0.08, cy + s * 0.05, s * 0.45, Color::hex(0xd6fff0), pal::jade.darker(0.1), true);
    strokeColor(cr, pal::jadeDark.darker(0.3), lw);
    // The gold lip spans 0.36s to 0.30s above the centre and covers the flat top of the body at
    // 0.32s.
    roundedRectPath(cr, cx - s * 0.11, cy - s * 0.36, s * 0.22, s * 0.06, s * 0.02);
    fillColor(cr, pal::gold, true);
    strokeColor(cr, pal::goldDark, lw * 0.6);
    ellipsePath(cr, cx - s * 0.12, cy + s * 0.12, s * 0.035, s * 0.1);
    fillColor(cr, Color{1, 1, 1, 0.7});
}

void iconPill(cairo_t* cr, double cx, double cy, double s) {
    // Laojun's golden elixir: a glowing pill on a small gourd-shaped dish.
    const double lw = std::max(1.5, s * 0.035);
    circle(cr, cx, cy, s * 0.45);
    // The glow fades to zero opacity exactly at the circle's radius, so the disc has no visible
    // edge.
    fillRadial(cr, cx, cy, s * 0.45, Color::hex(0xfff3a0, 0.85), Color::hex(0xffd040, 0.0));
    ellipsePath(cr, cx, cy + s * 0.22, s * 0.34, s * 0.12);
    shade(cr, cy + s * 0.1, cy + s * 0.34, pal::jade, pal::jadeDark.darker(0.3), lw);
    circle(cr, cx, cy - s * 0.02, s * 0.22);
    fillRadial(cr, cx - s * 0.07, cy - s * 0.09, s * 0.3, Color::hex(0xfffbe0), Color::hex(0xe59a12), true);
    strokeColor(cr, pal::goldDark.darker(0.3), lw);
    // A highlight over the upper left of the pill: pi is the left side and 1.5 pi the top.
    cairo_arc(cr, cx, cy - s * 0.02, s * 0.13, kPi * 1.1, kPi * 1.6);
    strokeColor(cr, Color{1, 1, 1, 0.8}, lw);
}

void iconGear(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    const double lw = std::max(1.5, s * 0.04);
    const int teeth = 8;
    cairo_new_path(cr);
    // Four points per tooth make 32 points, 11.25 degrees apart. Within each group of four, points
    // 0 and 1 lie on the outer radius and 2 and 3 on the inner one, which gives flat tooth tips
    // and flat gaps with slanted flanks.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * kPi * 2 / (teeth * 4);
        double r = (i % 4 < 2) ? s * 0.42 : s * 0.32;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // The hub joins the same path as the teeth, so that one fill and one stroke handle both.
    circle(cr, cx, cy, s * 0.14);
    // Teeth and hub run in the same direction, so the winding rule would fill the hub as well;
    // even-odd leaves it as a real hole. The rule stays set on the context, so it is put back to
    // winding for the shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    strokeColor(cr, c.darker(0.5), lw);
}

void iconQuestion(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    const Color line = c.darker(0.6);
    // The outline colour is passed by address, which is why it is a named local and not a
    // temporary.
    drawText(cr, "?", cx, cy, s * 0.85, Font::SerifBold, c, &line, std::max(1.0, s * 0.04));
}

void iconHome(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    const double lw = std::max(1.5, s * 0.05);
    // Points are listed flat as x, y pairs. Roof and walls form one outline, so no line is inked
    // between them; the eaves stand out 0.15s beyond the walls.
    polygonPath(cr, {cx, cy - s * 0.42, cx + s * 0.45, cy - s * 0.02, cx + s * 0.3, cy - s * 0.02,
                     cx + s * 0.3, cy + s * 0.38, cx - s * 0.3, cy + s * 0.38, cx - s * 0.3,
                     cy - s * 0.02, cx - s * 0.45, cy - s * 0.02});
    fillColor(cr, c, true);
    strokeColor(cr, c.darker(0.55), lw);
    // The door ends at cy + 0.38s, level with the bottom of the walls.
    roundedRectPath(cr, cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.28, s * 0.04);
    fillColor(cr, c.darker(0.45));
}

void iconPlay(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    // The triangle reaches further to the right than to the left, which keeps its centroid near
    // the icon's centre, about 0.05s to the left.
    polygonPath(cr, {cx - s * 0.28, cy - s * 0.38, cx + s * 0.4, cy, cx - s * 0.28, cy + s * 0.38});
    fillColor(cr, c, true);
    strokeColor(cr, c.darker(0.55), std::max(1.5, s * 0.05));
}

void iconPause(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    for (int side = -1; side <= 1; side += 2) {
        // The bars are 0.2s wide around centres at 0.17s on either side, leaving a gap of 0.14s.
        roundedRectPath(cr, cx + side * s * 0.17 - s * 0.1, cy - s * 0.33, s * 0.2, s * 0.66, s * 0.05);
        fillColor(cr, c, true);
        strokeColor(cr, c.darker(0.55), std::max(1.5, s * 0.04));
    }
}

// The arrow is laid out pointing right, so an angle of 0 means right and pi / 2 means down, as y
// grows downwards. The shape is both filled and inked before the restore, so it needs no
// coordinates outside the rotated frame.
void iconArrow(cairo_t* cr, double cx, double cy, double s, double angle, const Color& c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    polygonPath(cr, {s * 0.42, 0, s * 0.02, -s * 0.38, s * 0.02, -s * 0.16, -s * 0.4, -s * 0.16,
                     -s * 0.4, s * 0.16, s * 0.02, s * 0.16, s * 0.02, s * 0.38});
    fillColor(cr, c, true);
    strokeColor(cr, c.darker(0.55), std::max(1.5, s * 0.05));
    cairo_restore(cr);
}

void iconCheck(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.34, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.28);
    cairo_line_to(cr, cx + s * 0.38, cy - s * 0.3);
    // One path is stroked twice: the wide dark line first, kept for the narrower coloured one.
    // What remains visible of the dark line is a border of 0.05s on each side.
    strokeColor(cr, c.darker(0.55), s * 0.26, true);
    strokeColor(cr, c, s * 0.16);
}

void iconCross(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
    // The second bar is a separate sub-path of the same path. Both dark strokes are thus laid down
    // before the colour, so no border cuts across the middle of the cross.
    cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
    strokeColor(cr, c.darker(0.55), s * 0.24, true);
    strokeColor(cr, c, s * 0.15);
}

void iconShopBag(cairo_t* cr, double cx, double cy, double s) {
    // A red silk money pouch tied with gold cord.
    const double lw = std::max(1.5, s * 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.14, cy - s * 0.2);
    cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.05, cx - s * 0.48, cy + s * 0.42, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx + s * 0.48, cy + s * 0.42, cx + s * 0.5, cy - s * 0.05, cx + s * 0.14, cy - s * 0.2);
    cairo_close_path(cr);
    shade(cr, cy - s * 0.2, cy + s * 0.42, pal::lacquer, pal::lacquerDark.darker(0.3), lw);
    // The gathered neck shares its lower corners with the top of the pouch at cy - 0.2s; the gold
    // cord drawn next covers the seam.
    polygonPath(cr, {cx - s * 0.14, cy - s * 0.2, cx - s * 0.3, cy - s * 0.42, cx - s * 0.05, cy - s * 0.32,
                     cx, cy - s * 0.45, cx + s * 0.05, cy - s * 0.32, cx + s * 0.3, cy - s * 0.42,
                     cx + s * 0.14, cy - s * 0.2});
    shade(cr, cy - s * 0.45, cy - s * 0.2, pal::lacquer, pal::lacquerDark.darker(0.3), lw);
    cairo_move_to(cr, cx - s * 0.18, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.18, cy - s * 0.2);
    strokeColor(cr, pal::gold, lw * 1.8);
    // The coin gets its own box of 0.36s, so its radius comes to about 0.15s and fits within the
    // pouch.
    iconCoin(cr, cx, cy + s * 0.12, s * 0.36);
}

void iconScroll(cairo_t* cr, double cx, double cy, double s) {
    const double lw = std::max(1.5, s * 0.04);
    cairo_rectangle(cr, cx - s * 0.3, cy - s * 0.3, s * 0.6, s * 0.6);
    shade(cr, cy - s * 0.3, cy + s * 0.3, pal::parchment, pal::ink, lw);
    // Columns of writing, placed from right to left at 0.18s, 0.06s, -0.06s and -0.18s.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, cx + s * (0.18 - 0.12 * i), cy - s * 0.2);
        cairo_line_to(cr, cx + s * (0.18 - 0.12 * i), cy + s * 0.2);
        strokeColor(cr, pal::ink.withAlpha(0.6), lw);
    }
    // The rods are painted last and cover the sheet's top and bottom edges, as they span 0.26s to
    // 0.38s from the centre and the sheet ends at 0.3s. Both use one gradient over the full
    // height, so the upper rod comes out lighter than the lower.
    for (int side = -1; side <= 1; side += 2) {
        roundedRectPath(cr, cx - s * 0.4, cy + side * s * 0.32 - s * 0.06, s * 0.8, s * 0.12, s * 0.05);
        shade(cr, cy - s * 0.4, cy + s * 0.4, pal::lacquer, pal::ink, lw);
    }
}

void iconMoreGames(cairo_t* cr, double cx, double cy, double s) {
    const Color cs[4] = {pal::lacquer, pal::gold, pal::jade, pal::blue};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so the colours go top left, top right, bottom
        // left, bottom right. Tiles 0.34s wide starting at -0.37s and 0.03s leave a gap of 0.06s.
        double x = cx + ((i % 2) ? 0.03 : -0.37) * s, y = cy + ((i / 2) ? 0.03 : -0.37) * s;
        roundedRectPath(cr, x, y, s * 0.34, s * 0.34, s * 0.07);
        shade(cr, y, y + s * 0.34, cs[i], cs[i].darker(0.6), std::max(1.5, s * 0.035));
    }
}

void iconLock(cairo_t* cr, double cx, double cy, double s) {
    const double lw = std::max(2.0, s * 0.05);
    cairo_new_path(cr);
    // The shackle goes over the top from left to right and down the right leg; the left leg is
    // added as a separate sub-path. Both legs end 0.02s below the top of the body, which is drawn
    // later and hides their ends.
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.02);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.08);
    strokeColor(cr, Color::hex(0x5a5a66), s * 0.12, true);
    strokeColor(cr, Color::hex(0xc8c8d4), s * 0.06);
    roundedRectPath(cr, cx - s * 0.32, cy, s * 0.64, s * 0.46, s * 0.08);
    fillVertical(cr, cy, cy + s * 0.46, pal::goldLight, pal::goldDark, true);
    strokeColor(cr, pal::ink, lw);
    circle(cr, cx, cy + s * 0.18, s * 0.07);
    fillColor(cr, pal::ink);
    cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.2, s * 0.06, s * 0.14);
    fillColor(cr, pal::ink);
}

void iconUpArrows(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    for (int k = 0; k < 2; ++k) {
        // The chevrons are 0.32s apart. The lower one is painted second, so its dark border lies
        // over the upper one where they meet.
        double y = cy + (k == 0 ? -0.18 : 0.14) * s;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.32, y + s * 0.18);
        cairo_line_to(cr, cx, y - s * 0.14);
        cairo_line_to(cr, cx + s * 0.32, y + s * 0.18);
        strokeColor(cr, c.darker(0.55), s * 0.2, true);
        strokeColor(cr, c, s * 0.12);
    }
}

void iconStaffBurst(cairo_t* cr, double cx, double cy, double s) {
    // The golden cudgel throwing a fireball: the shoot control.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The staff is laid out flat and then turned about 43 degrees counter-clockwise, which lifts
    // its right end to the upper right.
    cairo_rotate(cr, -0.75);
    roundedRectPath(cr, -s * 0.45, -s * 0.05, s * 0.6, s * 0.1, s * 0.04);
    fillVertical(cr, -s * 0.05, s * 0.05, Color::hex(0xe04030), pal::lacquerDark, true);
    strokeColor(cr, pal::ink, std::max(1.5, s * 0.03));
    // A gold band at each end of the staff, which runs from -0.45s to 0.15s.
    for (double x : {-0.45, 0.05}) {
        cairo_rectangle(cr, s * x, -s * 0.065, s * 0.1, s * 0.13);
        fillColor(cr, pal::gold, true);
        strokeColor(cr, pal::ink, std::max(1.0, s * 0.025));
    }
    cairo_restore(cr);
    // Drawn after the restore so that the flame keeps its own upright pose. It has a radius of
    // about 0.2s and covers the raised end of the staff.
    iconFireball(cr, cx + s * 0.2, cy - s * 0.18, s * 0.55);
}

void iconShield(cairo_t* cr, double cx, double cy, double s) {
    const double lw = std::max(1.5, s * 0.04);
    cairo_new_path(cr);
    // The outline goes clockwise from the top centre to the bottom point and back up, the left
    // half mirroring the right.
    cairo_move_to(cr, cx, cy - s * 0.42);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.32, cx + s * 0.3, cy - s * 0.32, cx + s * 0.38, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.38, cy + s * 0.1, cx + s * 0.2, cy + s * 0.32, cx, cy + s * 0.44);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.32, cx - s * 0.38, cy + s * 0.1, cx - s * 0.38, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.32, cx - s * 0.2, cy - s * 0.32, cx, cy - s * 0.42);
    cairo_close_path(cr);
    fillVertical(cr, cy - s * 0.42, cy + s * 0.44, pal::goldLight, pal::goldDark, true);
    strokeColor(cr, pal::ink, lw);
    starPath(cr, cx, cy, s * 0.2, s * 0.09, 5);
    fillColor(cr, pal::lacquer);
}

void pointingHand(cairo_t* cr, double tx, double ty, double s) {
    // Index finger points up-left to (tx, ty); fist lies below-right.
    const double lw = std::max(2.0, s * 0.04);
    const Color skin = Color::hex(0xffe2c4), line = Color::hex(0x6b3a1a);
    cairo_save(cr);
    // The origin is the fingertip and not the middle of the hand, so callers place the hand by the
    // spot it should point at. The finger is drawn upright and the negative turn, about 29
    // degrees, tips it to the left.
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, -0.5);
    roundedRectPath(cr, -s * 0.08, -s * 0.02, s * 0.16, s * 0.5, s * 0.08);
    fillColor(cr, skin, true);
    strokeColor(cr, line, lw);
    roundedRectPath(cr, -s * 0.14, s * 0.32, s * 0.5, s * 0.46, s * 0.14);
    fillVertical(cr, s * 0.32, s * 0.78, skin, Color::hex(0xf2b98c), true);
    strokeColor(cr, line, lw);
    // Two short lines at 0.04s and 0.2s split the fist into folded fingers.
    for (int i = 1; i <= 2; ++i) {
        cairo_move_to(cr, -s * 0.14 + s * 0.16 * i + s * 0.02, s * 0.36);
        cairo_line_to(cr, -s * 0.14 + s * 0.16 * i + s * 0.02, s * 0.52);
        strokeColor(cr, line, lw * 0.7);
    }
    // The finger is painted again over the fist, ending at 0.4s, so that the fist's top outline
    // does not cut across it.
    roundedRectPath(cr, -s * 0.08, -s * 0.02, s * 0.16, s * 0.42, s * 0.08);
    fillColor(cr, skin, true);
    strokeColor(cr, line, lw);
    roundedRectPath(cr, -s * 0.05, s * 0.0, s * 0.1, s * 0.08, s * 0.04);
    fillColor(cr, Color::hex(0xffffff, 0.8));
    cairo_restore(cr);
}

// Maps a skin number to the colours and switches that drawHero reads. The values are positional,
// so their order must match the fields of HeroLook. Numbers outside 1 to 4 get the classic look.
HeroLook heroLook(int skin) {
    switch (skin) {
        case 1:  // golden armour
            return {pal::gold, Color::hex(0xd89a2a), pal::lacquer, pal::lacquer, true, false, false, true};
        case 2:  // dark blue warrior
            return {Color::hex(0x2f5fb8), Color::hex(0x1f3c7a), pal::goldLight, Color::hex(0x8ad0ff), false, false, false, true};
        case 3:  // pilgrim in a monk's robe
            return {Color::hex(0xe8822a), Color::hex(0x8a5a2e), pal::goldLight, Color::hex(0xc83a2a), false, false, true, false};
        case 4:  // the Great Sage: red and gold with pheasant plumes
            return {pal::lacquer, Color::hex(0x7a1810), pal::gold, pal::gold, true, true, false, true};
        default:  // the classic monkey: yellow shirt, tiger-skin skirt, red scarf
            return {Color::hex(0xf5d23a), Color::hex(0xe0902a), pal::lacquer, pal::lacquer, false, false, false, false};
    }
}

// footY is the line the boots stand on and pose swings the staff, legs and arms together, with 0
// as the middle stance. The layers run from the staff at the back to the head and its ornaments in
// front, so moving a block changes what it covers.
void drawHero(cairo_t* cr, double cx, double footY, double height, const HeroLook& L, double pose) {
    // Drawn in a 100-unit-tall box, feet at the origin, y down.
    cairo_save(cr);
    cairo_translate(cr, cx, footY);
    const double k = height / 100.0;
    // Everything below is in box units, line widths included: at a height of 200 the scale is 2
    // and the 2.4 outline becomes 4.8 pixels.
    cairo_scale(cr, k, k);
    const double lw = 2.4;
    const Color line = pal::ink;
    // Staff behind the body.
    cairo_save(cr);
    cairo_translate(cr, 16, -40);
    // The staff turns about the point (16, -40), near the hand, and leans by 0.35 radians even at
    // pose 0.
    cairo_rotate(cr, 0.35 + pose * 0.6);
    roundedRectPath(cr, -3, -42, 6, 78, 3);
    fillVertical(cr, -42, 36, Color::hex(0xe04030), pal::lacquerDark, true);
    strokeColor(cr, line, 1.8);
    for (double y : {-42.0, 28.0}) {
        cairo_rectangle(cr, -3.6, y, 7.2, 8);
        fillColor(cr, pal::gold, true);
        strokeColor(cr, line, 1.4);
    }
    cairo_restore(cr);
    // The cape is painted over the staff but before the body, so it shows just at the sides and
    // below.
    if (L.cape) {
        polygonPath(cr, {-12, -52, 12, -52, 22, -10, 4, -16, -18, -8});
        shade(cr, -52, -8, L.scarf, line, lw);
    }
    // Tail.
    cairo_new_path(cr);
    cairo_move_to(cr, -10, -22);
    cairo_curve_to(cr, -30, -20, -32, -44, -22, -48);
    // The 6.5 dark stroke under the 4 fur stroke leaves an outline of 1.25 on each side.
    strokeColor(cr, line, 6.5, true);
    strokeColor(cr, pal::fur, 4);
    // Legs and boots.
    for (int side = -1; side <= 1; side += 2) {
        // The legs stand 4 units from the middle at pose 0, 7 at pose 1 and 1 at pose -1.
        double sway = side * (4 + pose * 3);
        roundedRectPath(cr, sway - 5, -26, 10, 22, 4);
        shade(cr, -26, -4, L.trousers, line, lw);
        // The boots are pushed outwards by 1.5 and end at y = 0, which keeps the feet on footY
        // whatever the pose.
        roundedRectPath(cr, sway - 7 + side * 1.5, -8, 13, 8, 3.5);
        shade(cr, -8, 0, Color::hex(0x3a2a20), line, lw);
    }
    // Body.
    if (L.monkRobe) {
        polygonPath(cr, {-13, -54, 13, -54, 17, -20, -17, -20});
        shade(cr, -54, -20, L.shirt, line, lw);
        cairo_move_to(cr, -12, -54);
        cairo_line_to(cr, 14, -22);
        strokeColor(cr, L.scarf, 4);
        // Seven prayer beads hang in a curve from 0.15 pi to 0.85 pi, the lower part of an ellipse
        // around the neck.
        for (int i = 0; i < 7; ++i) {
            double a = kPi * (0.15 + 0.7 * i / 6.0);
            cairo_arc(cr, 11 * std::cos(a), -56 + 9 * std::sin(a), 1.8, 0, 2 * kPi);
            fillColor(cr, Color::hex(0x6b3a1a));
        }
    } else {
        roundedRectPath(cr, -13, -54, 26, 32, 7);
        shade(cr, -54, -22, L.shirt, line, lw);
        // Tiger-skin skirt or armour skirt.
        polygonPath(cr, {-15, -30, 15, -30, 17, -18, 8, -20, 0, -17, -8, -20, -17, -18});
        // The same skirt outline serves both looks: the trim colour with armour, otherwise orange
        // with the stripes drawn next.
        shade(cr, -30, -17, L.armour ? L.trim : Color::hex(0xf0a030), line, lw);
        if (!L.armour)
            for (double x : {-9.0, -1.0, 7.0}) {
                cairo_move_to(cr, x, -29);
                cairo_line_to(cr, x + 2, -22);
                strokeColor(cr, line, 1.8);
            }
        if (L.armour) {
            for (double y : {-48.0, -40.0}) {
                cairo_move_to(cr, -11, y);
                cairo_curve_to(cr, -4, y + 4, 4, y + 4, 11, y);
                strokeColor(cr, L.trim, 2.2);
            }
        }
        cairo_rectangle(cr, -14, -33, 28, 4);
        fillColor(cr, L.trim, true);
        strokeColor(cr, line, 1.4);
    }
    // Scarf knot.
    polygonPath(cr, {-9, -55, 9, -55, 6, -49, -6, -49});
    shade(cr, -55, -49, L.scarf, line, 1.8);
    // Arms.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, side * 13, -50);
        // The arm hangs from the shoulder, which is the centre of rotation. At pose 0 the hands
        // lean in towards the body; a growing pose swings them outwards, and they pass the
        // vertical at 0.875.
        cairo_rotate(cr, side * (0.35 - pose * 0.4));
        roundedRectPath(cr, -4, -1, 8, 20, 4);
        shade(cr, -1, 19, L.armour ? L.shirt.darker(0.1) : pal::fur, line, lw);
        // The hand is drawn inside the rotated frame, at the end of the sleeve, so it follows the
        // arm.
        cairo_arc(cr, 0, 20, 4.2, 0, 2 * kPi);
        fillColor(cr, pal::face, true);
        strokeColor(cr, line, 1.6);
        cairo_restore(cr);
    }
    // Head: ears, fur, face, headband.
    const double hy = -72;
    // The ears come first, so the head disc drawn next covers their inner halves.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 17, hy + 2, 5.5, 0, 2 * kPi);
        shade(cr, hy - 4, hy + 8, pal::fur, line, lw);
        cairo_arc(cr, side * 17, hy + 2, 2.6, 0, 2 * kPi);
        fillColor(cr, pal::face);
    }
    cairo_arc(cr, 0, hy, 17, 0, 2 * kPi);
    shade(cr, hy - 17, hy + 17, pal::fur, line, lw);
    cairo_move_to(cr, 0, hy + 14);
    cairo_curve_to(cr, -16, hy + 12, -14, hy - 10, -5, hy - 7);
    // Control points that coincide with the end point give the same sharp brow notch as in
    // iconMonkeyHead.
    cairo_curve_to(cr, -2, hy - 6, 0, hy - 4, 0, hy - 4);
    cairo_curve_to(cr, 0, hy - 4, 2, hy - 6, 5, hy - 7);
    cairo_curve_to(cr, 14, hy - 10, 16, hy + 12, 0, hy + 14);
    cairo_close_path(cr);
    fillColor(cr, pal::face, true);
    strokeColor(cr, pal::furDark, 1.4);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * 5.2, hy - 0.5, 2.2, 3.0);
        fillColor(cr, line);
        cairo_arc(cr, side * 5.2 + 0.8, hy - 1.5, 0.9, 0, 2 * kPi);
        fillColor(cr, pal::white);
    }
    cairo_arc(cr, 0, hy + 5, 4.5, kPi * 0.15, kPi * 0.85);
    strokeColor(cr, line, 1.6);
    if (L.monkRobe) {
        // Pilgrim's hat brim instead of the plain band.
        ellipsePath(cr, 0, hy - 14, 22, 5);
        shade(cr, hy - 19, hy - 9, Color::hex(0xd8b070), line, 1.8);
    }
    // The band is drawn for every look, over the brim if there is one.
    cairo_arc(cr, 0, hy + 3, 17.2, kPi * 1.13, kPi * 1.87);
    strokeColor(cr, line, 5.2, true);
    strokeColor(cr, pal::gold, 3.2);
    // Armour and feathers share one cap, so a look with both, such as skin 4, still gets a single
    // one.
    if (L.armour || L.feathers) {
        // Phoenix-winged cap.
        polygonPath(cr, {-10, hy - 14, 0, hy - 22, 10, hy - 14, 6, hy - 11, -6, hy - 11});
        shade(cr, hy - 22, hy - 11, pal::gold, line, 1.8);
        cairo_arc(cr, 0, hy - 16, 2.4, 0, 2 * kPi);
        fillColor(cr, pal::lacquer);
    }
    if (L.feathers) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, side * 4, hy - 18);
            // The plumes end 108 units above the feet, so a feathered hero rises above the given
            // height and needs headroom in its frame.
            cairo_curve_to(cr, side * 14, hy - 40, side * 26, hy - 44, side * 34, hy - 36);
            strokeColor(cr, line, 4.4, true);
            strokeColor(cr, Color::hex(0xf2e2b0), 2.4);
        }
    }
    cairo_restore(cr);
}

// Works like drawHero but in a box 60 units tall. The horn tips are at 62, so they stand slightly
// above the given height.
void drawImp(cairo_t* cr, double cx, double footY, double height) {
    cairo_save(cr);
    cairo_translate(cr, cx, footY);
    const double k = height / 60.0;
    cairo_scale(cr, k, k);
    const Color body = Color::hex(0x6a7bd8), line = pal::ink;
    // Legs and horns are drawn ahead of the body, whose ellipse from -52 to -8 then hides their
    // roots.
    for (int side = -1; side <= 1; side += 2) {
        roundedRectPath(cr, side * 8 - 4, -12, 8, 12, 3);
        shade(cr, -12, 0, body.darker(0.3), line, 2);
        polygonPath(cr, {side * 8.0, -52, side * 14.0, -62, side * 15.0, -46});
        shade(cr, -62, -46, pal::cream, line, 1.6);
    }
    ellipsePath(cr, 0, -30, 19, 22);
    shade(cr, -52, -8, body, line, 2.2);
    ellipsePath(cr, 0, -24, 11, 12);
    fillColor(cr, body.lighter(0.5));
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 6.5, -36, 4.2, 0, 2 * kPi);
        fillColor(cr, pal::white, true);
        strokeColor(cr, line, 1.4);
        // The pupils sit one unit closer to the middle than the eyes, which makes the imp look
        // straight ahead at something near.
        cairo_arc(cr, side * 5.5, -35.5, 2, 0, 2 * kPi);
        fillColor(cr, line);
    }
    polygonPath(cr, {-6, -26, 6, -26, 0, -22});
    fillColor(cr, pal::white, true);
    strokeColor(cr, line, 1.2);
    cairo_restore(cr);
}

// The scale comes from the width, 90 units, and not from the height. phase is the frame number of
// the walk: the legs repeat after five phases and the bob after two, so phase 5 has the legs of
// phase 0 but a raised body.
void drawHedgehog(cairo_t* cr, double cx, double footY, double width, int phase) {
    // Faces left (it walks in from the right edge); spines on the back, bobbing gait.
    cairo_save(cr);
    const double k = width / 90.0;
    const double bob = (phase % 2 == 0) ? 0.0 : -2.0;
    cairo_translate(cr, cx, footY);
    cairo_scale(cr, k, k);
    const Color body = Color::hex(0x9a6a44), spine = Color::hex(0x5a3a22), line = pal::ink;
    const double step = std::sin(phase * 2 * kPi / 5.0);
    for (int i = 0; i < 4; ++i) {
        double x = -22 + i * 14;
        // Neighbouring legs swing in opposite directions by up to 5 units; phase 1 gives about
        // 4.8.
        double swing = ((i % 2) ? step : -step) * 5;
        roundedRectPath(cr, x + swing - 4, -12, 8, 12, 3.5);
        shade(cr, -12, 0, body.darker(0.25), line, 1.8);
    }
    // The bob is applied after the legs are drawn, so the feet stay on the ground while the body
    // moves.
    cairo_translate(cr, 0, bob);
    // Spines: a ring of triangles over the back.
    cairo_new_path(cr);
    // Thirteen points run from the left over the top to the right. Even ones lie at radius 40 and
    // odd ones at 30, giving seven spines with one at each end.
    for (int i = 0; i <= 12; ++i) {
        double a = kPi * (1.0 + i / 12.0);
        double ro = (i % 2 == 0) ? 40 : 30;
        double x = 8 + ro * std::cos(a) * 1.05, y = -26 + ro * std::sin(a) * 0.9;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    shade(cr, -64, -20, spine, line, 2);
    // The body is laid over the base of the spines and hides most of the straight line that closes
    // them.
    ellipsePath(cr, 4, -24, 34, 16);
    shade(cr, -40, -8, body, line, 2);
    // Snout and face on the left.
    ellipsePath(cr, -30, -20, 12, 9);
    fillColor(cr, Color::hex(0xe8c8a0), true);
    strokeColor(cr, line, 1.8);
    cairo_arc(cr, -41, -21, 3, 0, 2 * kPi);
    fillColor(cr, line);
    cairo_arc(cr, -26, -26, 2.6, 0, 2 * kPi);
    fillColor(cr, line);
    cairo_arc(cr, -25.3, -26.8, 0.9, 0, 2 * kPi);
    fillColor(cr, pal::white);
    // A half-transparent blush on the cheek, over the fur and the edge of the snout.
    ellipsePath(cr, -22, -18, 3.2, 2);
    fillColor(cr, Color::hex(0xf08a8a, 0.8));
    cairo_restore(cr);
}

// With a size of 64 the disc has radius 29 around (32, 31), which leaves 2 pixels above and 4
// below. The icon gets that same centre and a box of 0.6 of the width; an empty function gives a
// plain button.
Image roundButton(int size, const Color& body, const Color& rim,
                  const std::function<void(cairo_t*, double, double, double)>& icon) {
    return drawFrame(size, size, [&](cairo_t* cr, double w, double h) {
        glossyCircle(cr, w / 2, h / 2 - 1, w / 2 - 3, body, rim);
        if (icon) icon(cr, w / 2, h / 2 - 1, w * 0.6);
    });
}

// At 200 by 80 the plate is 196 by 74 with corners of 24, and the icon gets a box of 49.6 centred
// at (100, 38), one pixel above the plate's own middle. Corners and icon follow the shorter side,
// so wide buttons keep their proportions.
Image plateButton(int w, int h, const Color& body, const Color& rim,
                  const std::function<void(cairo_t*, double, double, double)>& icon) {
    return drawFrame(w, h, [&](cairo_t* cr, double fw, double fh) {
        glossyPlate(cr, 2, 2, fw - 4, fh - 6, std::min(fw, fh) * 0.3, body, rim);
        if (icon) icon(cr, fw / 2, fh / 2 - 2, std::min(fw, fh) * 0.62);
    });
}

}  // namespace artgen
