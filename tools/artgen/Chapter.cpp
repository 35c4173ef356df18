// Chapter selection: the six map landmarks, their decorations and the world map.
#include "tools/artgen/Art.h"
#include "tools/artgen/Sheets.h"

#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Design positions of the six map buttons (x right, y up, on 1024 x 768).
constexpr double kMapPos[6][2] = {{610, 528}, {288, 465}, {151, 205}, {780, 223}, {514, 300}, {490, 605}};
// Button image sizes.
constexpr int kMapSize[6][2] = {{184, 172}, {196, 164}, {196, 176}, {184, 156}, {190, 150}, {224, 164}};

// Indexed by map number, the same index as kMapPos and kMapSize. chapterSheet measures these
// strings in bytes, not characters, to choose the lettering size.
const char* const kMapNames[6] = {"花果山", "黑松林", "东海龙宫", "幽冥地府", "天宫", "九天战场"};

// Helper: y up inside a button image of height h.
double up(double h, double y) { return h - y; }

// xy holds the outline as x, y pairs in one flat list. top and bottom only set where the colour
// gradient starts and ends, so they have to be kept in step with the points by hand.
void mountain(cairo_t* cr, const std::vector<double>& xy, const Color& c, double top, double bottom) {
    polygonPath(cr, xy);
    // The trailing true keeps the path alive after the fill so that the stroke below can outline
    // the same shape. The same fill-then-stroke pair is used throughout the drawing code here, and
    // dropping the flag would leave the stroke nothing to draw.
    fillVertical(cr, top, bottom, c.lighter(0.25), c.darker(0.2), true);
    strokeColor(cr, pal::ink, 2.5);
}

// The tree grows upward from baseY, and s is a scale rather than the exact height: the top tier's
// base is 0.75s up and its tip another 0.4s, so the whole pine is 1.15s tall.
void pine(cairo_t* cr, double x, double baseY, double s, const Color& c) {
    cairo_rectangle(cr, x - s * 0.08, baseY - s * 0.3, s * 0.16, s * 0.3);
    fillColor(cr, pal::soilDark, true);
    strokeColor(cr, pal::ink, 1.5);
    for (int i = 0; i < 3; ++i) {
        // The tiers go from bottom to top, so each one overlaps the tip of the one below. For s =
        // 100 the half widths are 45, 35 and 25 at heights 25, 50 and 75.
        double y = baseY - s * (0.25 + 0.25 * i), hw = s * (0.45 - 0.1 * i);
        polygonPath(cr, {x - hw, y, x, y - s * 0.4, x + hw, y});
        fillVertical(cr, y - s * 0.4, y, c.lighter(0.2), c.darker(0.2), true);
        strokeColor(cr, pal::ink, 1.8);
    }
}

// y is the line of the eaves and the roof rises 0.22w above it. The eaves reach 0.6w to each side,
// so the roof is 1.2w wide: passing the width of the wall below gives an overhang of a tenth of
// that width on each side.
void palaceRoof(cairo_t* cr, double cx, double y, double w, const Color& roof) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.6, y);
    cairo_curve_to(cr, cx - w * 0.4, y - 2, cx - w * 0.3, y - w * 0.18, cx - w * 0.22, y - w * 0.22);
    cairo_line_to(cr, cx + w * 0.22, y - w * 0.22);
    cairo_curve_to(cr, cx + w * 0.3, y - w * 0.18, cx + w * 0.4, y - 2, cx + w * 0.6, y);
    cairo_close_path(cr);
    fillVertical(cr, y - w * 0.22, y, roof.lighter(0.3), roof.darker(0.2), true);
    strokeColor(cr, pal::ink, 2);
}

// baseY is the foot of the wall and h is the wall height alone; the roof adds another 0.22w on
// top. Pavilions can be stacked by putting the next baseY near the ridge of the one below.
void pavilion(cairo_t* cr, double cx, double baseY, double w, double h, const Color& wall, const Color& roof) {
    cairo_rectangle(cr, cx - w / 2, baseY - h, w, h);
    fillVertical(cr, baseY - h, baseY, wall.lighter(0.2), wall.darker(0.2), true);
    strokeColor(cr, pal::ink, 2);
    // Three posts at a quarter, a half and three quarters of the width. The door is painted
    // afterwards and hides the lower part of the middle one.
    for (int i = 1; i < 4; ++i) {
        double x = cx - w / 2 + w * i / 4;
        cairo_move_to(cr, x, baseY - h);
        cairo_line_to(cr, x, baseY);
        strokeColor(cr, wall.darker(0.4), 1.5);
    }
    roundedRectPath(cr, cx - w * 0.12, baseY - h * 0.6, w * 0.24, h * 0.6, w * 0.1);
    fillColor(cr, pal::ink.withAlpha(0.8));
    // The roof comes last so that its eaves cover the top edge of the wall and the ends of the
    // posts.
    palaceRoof(cr, cx, baseY - h, w, roof);
}

// Island base: an earth clod with grass, so every landmark stands on something.
void islandBase(cairo_t* cr, double w, double h, double topY, const Color& top, const Color& earth) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, topY);
    cairo_curve_to(cr, w * 0.3, topY - 8, w * 0.7, topY - 8, w - 8, topY);
    // The side curves use a control point halfway between topY and h, so the clod keeps its
    // tapering shape whatever the height of the frame. The underside ends 4 pixels above the
    // bottom edge, which leaves room for the outline.
    cairo_curve_to(cr, w - 14, h * 0.5 + topY * 0.5, w * 0.65, h - 6, w * 0.5, h - 4);
    cairo_curve_to(cr, w * 0.35, h - 6, 14, h * 0.5 + topY * 0.5, 8, topY);
    cairo_close_path(cr);
    fillVertical(cr, topY - 8, h, earth.lighter(0.1), earth.darker(0.35), true);
    strokeColor(cr, pal::ink, 2.5);
    // The grass is a flat ellipse laid over the upper rim of the clod and must follow it. It spans
    // topY - 13 to topY + 11, the same range as its gradient.
    ellipsePath(cr, w / 2, topY - 1, w / 2 - 8, 12);
    fillVertical(cr, topY - 13, topY + 11, top.lighter(0.3), top.darker(0.1), true);
    strokeColor(cr, pal::ink, 2.5);
}

// Five-petal flower of radius r.
void flower(cairo_t* cr, double cx, double cy, double r, const Color& petal) {
    // Petal centres lie 0.6r out, 72 degrees apart, which puts neighbours about 0.7r from each
    // other. With a petal radius of 0.5r they overlap and leave no gaps, and the yellow heart
    // drawn last covers the place where they meet.
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * kPi / 5;
        cairo_arc(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, r * 0.5, 0, 2 * kPi);
        fillColor(cr, petal);
    }
    cairo_arc(cr, cx, cy, r * 0.4, 0, 2 * kPi);
    fillColor(cr, Color::hex(0xffd84a));
}

// A will-o'-the-wisp of the underworld: a flame in cold colours.
void ghostFire(cairo_t* cr, double cx, double baseY, double w, double h, double phase) {
    // The phase moves only the tip and the control points near it, while the foot stays put. With
    // w = 12 and phase 2.0 the tip leans about 2.2 pixels to the right. A given phase gives a
    // fixed shape, so callers use different values to make flames look unlike each other.
    const double sway = std::sin(phase) * w * 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, baseY);
    cairo_curve_to(cr, cx - w * 0.6, baseY - h * 0.5, cx + sway - w * 0.1, baseY - h * 0.6, cx + sway, baseY - h);
    cairo_curve_to(cr, cx + sway + w * 0.15, baseY - h * 0.6, cx + w * 0.6, baseY - h * 0.5, cx + w / 2, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - h, baseY, Color::hex(0xd8fff0), Color::hex(0x30c0b0), true);
    strokeColor(cr, Color::hex(0x1a5a60), 1.6);
    ellipsePath(cr, cx, baseY - h * 0.25, w * 0.22, h * 0.18);
    fillColor(cr, Color::hex(0xffffff, 0.85));
}

// The round top is a half circle of radius w / 2 whose highest point is exactly h above baseY. h
// has to be at least w / 2, or the straight sides would run downward past the base.
void tombstone(cairo_t* cr, double cx, double baseY, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, baseY);
    cairo_line_to(cr, cx - w / 2, baseY - h + w / 2);
    // With y pointing down, the angles from pi to 2 pi run over the top from left to right, so the
    // arc joins both sides without a break.
    cairo_arc(cr, cx, baseY - h + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - h, baseY, Color::hex(0x9a90b0), Color::hex(0x5a5070), true);
    strokeColor(cr, Color::hex(0x241a30), 1.8);
    cairo_move_to(cr, cx, baseY - h * 0.7);
    cairo_line_to(cr, cx, baseY - h * 0.3);
    cairo_move_to(cr, cx - w * 0.2, baseY - h * 0.55);
    cairo_line_to(cr, cx + w * 0.2, baseY - h * 0.55);
    strokeColor(cr, Color::hex(0x3a3048), 1.5);
}

// The stem bends one way low down and the other way higher up, and its tip ends sway / 2 from the
// root. A negative sway gives the mirror image.
void seaweed(cairo_t* cr, double x, double baseY, double h, double sway, const Color& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseY);
    cairo_curve_to(cr, x + sway, baseY - h * 0.3, x - sway, baseY - h * 0.6, x + sway * 0.5, baseY - h);
    // Stroking one path twice, wide and dark and then narrow and light, gives a line with an
    // outline. Here (6 - 3.5) / 2 leaves 1.25 pixels of dark edge on each side. The first stroke
    // has to keep the path for the second.
    strokeColor(cr, c.darker(0.35), 6, true);
    strokeColor(cr, c, 3.5);
}

// Stem and branches are collected in one path before any stroke. If each were outlined in turn,
// the dark edge of a later branch would cut across the stem at the joint.
void coral(cairo_t* cr, double x, double baseY, double s, const Color& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x, baseY - s * 0.6);
    cairo_move_to(cr, x, baseY - s * 0.3);
    cairo_line_to(cr, x - s * 0.3, baseY - s * 0.7);
    cairo_move_to(cr, x, baseY - s * 0.4);
    cairo_line_to(cr, x + s * 0.3, baseY - s * 0.85);
    cairo_move_to(cr, x, baseY - s * 0.6);
    cairo_line_to(cr, x - s * 0.05, baseY - s);
    strokeColor(cr, c.darker(0.4), 5.5, true);
    strokeColor(cr, c, 3);
}

// A war banner on a pole: `wave` bends the cloth.
void warBanner(cairo_t* cr, double x, double baseY, double h, double wave, const Color& cloth) {
    cairo_rectangle(cr, x - 1.5, baseY - h, 3, h);
    fillColor(cr, pal::soilDark, true);
    strokeColor(cr, pal::ink, 1.2);
    // The cloth scales with the pole. A 70 pixel pole gets a cloth 31.5 wide and 28 high that
    // hangs 3 pixels below the top.
    const double top = baseY - h + 3, fw = h * 0.45, fh = h * 0.4;
    cairo_new_path(cr);
    cairo_move_to(cr, x + 1.5, top);
    // The lower edge further down walks back through the same offsets shifted by fh, so the cloth
    // keeps its height while it waves. At the pole no wave is added, which keeps the cloth
    // attached. A change to one edge needs the same change in the other.
    cairo_curve_to(cr, x + fw * 0.4, top - wave, x + fw * 0.7, top + wave, x + fw, top + wave * 0.5);
    // This point lies at 0.8 of the width, inside the two corners, and cuts the swallowtail notch
    // into the free end.
    cairo_line_to(cr, x + fw * 0.8 + wave * 0.3, top + fh * 0.5 + wave * 0.5);
    cairo_line_to(cr, x + fw, top + fh + wave * 0.5);
    cairo_curve_to(cr, x + fw * 0.7, top + fh + wave, x + fw * 0.4, top + fh - wave, x + 1.5, top + fh);
    cairo_close_path(cr);
    fillVertical(cr, top, top + fh, cloth.lighter(0.2), cloth.darker(0.2), true);
    strokeColor(cr, pal::ink, 1.5);
    cairo_arc(cr, x + fw * 0.42, top + fh * 0.5, fh * 0.2, 0, 2 * kPi);
    fillColor(cr, pal::goldLight);
    cairo_arc(cr, x, baseY - h, 2.5, 0, 2 * kPi);
    fillColor(cr, pal::gold);
}

// The zigzag is given relative to the centre and is s tall. alpha goes into both the gradient and
// the outline, so the whole bolt fades evenly.
void lightningBolt(cairo_t* cr, double cx, double cy, double s, double alpha) {
    polygonPath(cr, {cx + s * 0.1, cy - s * 0.5, cx - s * 0.25, cy + s * 0.05, cx - s * 0.02, cy + s * 0.05,
                     cx - s * 0.15, cy + s * 0.5, cx + s * 0.28, cy - s * 0.1, cx + s * 0.04, cy - s * 0.1,
                     cx + s * 0.22, cy - s * 0.5});
    fillVertical(cr, cy - s * 0.5, cy + s * 0.5, Color::hex(0xffffff, alpha), Color::hex(0xfff060, alpha), true);
    strokeColor(cr, Color::hex(0x8a6a10, alpha), 1.5);
}

void stormCloud(cairo_t* cr, double cx, double cy, double w, double h, double alpha) {
    cloudPath(cr, cx, cy, w, h, 4);
    fillOutlined(cr, cy - h / 2, cy + h / 2, Color::hex(0xc8c8e0), Color::hex(0x7a7898), Color::hex(0x4a4868), 2, alpha);
}

// flap lifts the wing tips and the upper control points, while the body at (cx, cy) stays still.
// For s = 16 a flap of 1.0 raises the tips by 5.6 pixels and -0.5 lowers them by 2.8.
void bat(cairo_t* cr, double cx, double cy, double s, double flap) {
    const double lift = flap * s * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.2 - lift, cx - s * 0.4, cy - s * 0.25 - lift, cx - s * 0.55, cy - lift);
    cairo_curve_to(cr, cx - s * 0.4, cy + s * 0.02, cx - s * 0.25, cy + s * 0.1, cx, cy + s * 0.12);
    cairo_curve_to(cr, cx + s * 0.25, cy + s * 0.1, cx + s * 0.4, cy + s * 0.02, cx + s * 0.55, cy - lift);
    cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.25 - lift, cx + s * 0.2, cy - s * 0.2 - lift, cx, cy);
    cairo_close_path(cr);
    fillColor(cr, Color::hex(0x2a1a3a));
}

// The hall of heaven: white-jade steps, red pillars, golden double roof.
void heavenHall(cairo_t* cr, double cx, double baseY, double w) {
    // Three steps, each 5 pixels high and 0.08w narrower than the one below. Their total of 15
    // pixels is the offset that places the hall floor just below, so the two must change together.
    for (int k = 0; k < 3; ++k) {
        const double sw = w * (1.1 - k * 0.08), sy = baseY - k * 5;
        cairo_rectangle(cr, cx - sw / 2, sy - 5, sw, 5);
        fillVertical(cr, sy - 5, sy, pal::white, Color::hex(0xd8e0ea), true);
        strokeColor(cr, Color::hex(0x8a98b0), 1.2);
    }
    const double top = baseY - 15, hh = w * 0.34;
    cairo_rectangle(cr, cx - w * 0.42, top - hh, w * 0.84, hh);
    fillVertical(cr, top - hh, top, Color::hex(0xfff0d0), Color::hex(0xf0d8a0), true);
    strokeColor(cr, pal::ink, 1.8);
    for (int k = 0; k < 6; ++k) {
        // Six pillars spaced 0.152w apart run from -0.38w to +0.38w, since 5 x 0.152 = 0.76, which
        // keeps the row centred on the wall.
        const double x = cx - w * 0.38 + k * w * 0.152;
        cairo_rectangle(cr, x - 2.5, top - hh, 5, hh);
        fillColor(cr, pal::lacquer, true);
        strokeColor(cr, pal::ink, 1);
    }
    // The door is painted over the pillars, because the two middle ones stand at 0.076w from the
    // centre and fall within its half width of 0.09w.
    roundedRectPath(cr, cx - w * 0.09, top - hh * 0.7, w * 0.18, hh * 0.7, 3);
    fillColor(cr, Color::hex(0xffe070), true);
    strokeColor(cr, pal::goldDark, 1.5);
    palaceRoof(cr, cx, top - hh, w * 1.05, pal::gold);
    // This band is drawn over the ridge of the lower roof, and its foot at 0.2w above the wall is
    // below that ridge at about 0.23w, so no gap shows. The upper roof then covers most of it.
    cairo_rectangle(cr, cx - w * 0.28, top - hh - w * 0.3, w * 0.56, w * 0.1);
    fillColor(cr, pal::lacquer, true);
    strokeColor(cr, pal::ink, 1.5);
    palaceRoof(cr, cx, top - hh - w * 0.22, w * 0.7, pal::gold);
    // The ball sits on the upper ridge: 0.22w for the eaves plus 0.22 x 0.7w for the roof makes
    // 0.374w above the wall.
    cairo_arc(cr, cx, top - hh - w * 0.37, 4, 0, 2 * kPi);
    fillColor(cr, pal::goldLight, true);
    strokeColor(cr, pal::goldDark, 1.2);
}

// j has to be 0 to 5, because it indexes kMapSize before the switch is reached; the default branch
// is map 5. The scenes mix positions measured from h with plain pixel numbers, so a changed entry
// in kMapSize means checking the matching case by eye.
Image mapButton(int j) {
    const int W = kMapSize[j][0], H = kMapSize[j][1];
    return drawFrame(W, H, [j](cairo_t* cr, double w, double h) {
        switch (j) {
            case 0: {  // Flower-Fruit Mountain in the sun: green peaks in bloom, the Water Curtain Cave
                // The sun is painted first so that the peaks can stand in front of it. Its
                // gradient ends at zero alpha on the rim of the circle, so the glow has no visible
                // edge. The other halos in this function work the same way.
                cairo_arc(cr, 150, 40, 30, 0, 2 * kPi);
                fillRadial(cr, 150, 40, 30, Color::hex(0xfff6a0, 0.9), Color::hex(0xffe060, 0.0));
                islandBase(cr, w, h, h - 46, pal::grass, pal::soil);
                mountain(cr, {24, h - 50, 70, 34, 98, 58, 122, 22, 168, h - 50}, Color::hex(0x59b04a), 20, h - 50);
                ellipsePath(cr, 98, h - 70, 18, 22);
                fillColor(cr, pal::ink.withAlpha(0.85));
                // Four strands of water inside the cave mouth. The cave spans x 80 to 116, and the
                // strands at 86 to 110 stay within it.
                for (double x : {86.0, 94.0, 102.0, 110.0}) {
                    cairo_move_to(cr, x, h - 92);
                    cairo_line_to(cr, x, h - 52);
                    strokeColor(cr, Color::hex(0xbfe8ff, 0.9), 3);
                }
                // Each entry is x, y and an index into petals, all stored as doubles, which is why
                // the third is cast back to an integer. The positions are fixed pixels chosen for
                // this button's size.
                const double blooms[][3] = {{56, 90, 0}, {66, 104, 1}, {132, 76, 2}, {142, 98, 0}, {48, 112, 2},
                                            {150, 112, 1}, {118, 58, 1}, {76, 72, 2}, {30, 122, 0}, {164, 124, 2}};
                const Color petals[3] = {Color::hex(0xff8ab0), Color::hex(0xffffff), Color::hex(0xffb040)};
                for (const auto& b : blooms) flower(cr, b[0], b[1], 4.5, petals[static_cast<int>(b[2])]);
                pine(cr, 40, h - 48, 34, pal::grassDark);
                pine(cr, 150, h - 50, 30, pal::grassDark);
                break;
            }
            case 1: {  // Black Pine Forest at dusk: dark pines on a mossy mound, eyes in the shade
                cairo_arc(cr, w / 2, h - 70, 80, 0, 2 * kPi);
                fillRadial(cr, w / 2, h - 70, 80, Color::hex(0xc070d0, 0.45), Color::hex(0x8040a0, 0.0));
                islandBase(cr, w, h, h - 40, Color::hex(0x3a5a50), Color::hex(0x4a3a4a));
                const Color back = Color::hex(0x3a4a6a), front = Color::hex(0x2a5a4a);
                // The back row alternates between sizes 56 and 78. It has to come before the dark
                // hollow and the eyes, which are painted over it.
                for (int k = 0; k < 6; ++k) pine(cr, 30 + k * 27, h - 46, 56 + (k % 2) * 22, back);
                ellipsePath(cr, 98, h - 56, 24, 14);
                fillColor(cr, Color::hex(0x140c1c));
                cairo_arc(cr, 92, h - 58, 2.8, 0, 2 * kPi);
                fillColor(cr, Color::hex(0xffe060));
                cairo_arc(cr, 104, h - 58, 2.8, 0, 2 * kPi);
                fillColor(cr, Color::hex(0xffe060));
                // The extra 8 pixels for the last two trees widen the middle gap: the trees stand
                // at 22, 72, 130 and 180. The eyes at 92 and 104 look out through that gap, so
                // moving this row can hide them.
                for (int k = 0; k < 4; ++k) pine(cr, 22 + k * 50 + (k > 1 ? 8 : 0), h - 36, 44 + (k % 2) * 10, front);
                const double flies[][2] = {{60, 70}, {140, 64}, {118, 96}, {36, 96}, {168, 92}};
                for (const auto& f : flies) {
                    cairo_arc(cr, f[0], f[1], 5, 0, 2 * kPi);
                    fillRadial(cr, f[0], f[1], 5, Color::hex(0xf8ff90, 0.9), Color::hex(0xf8ff90, 0.0));
                }
                break;
            }
            case 2: {  // East Sea Dragon Palace: a palace on the sea floor under a dome of water
                ellipsePath(cr, w / 2, h - 24, w / 2 - 6, 20);
                fillVertical(cr, h - 44, h - 4, Color::hex(0xf8e0a0), Color::hex(0xc89a50), true);
                strokeColor(cr, pal::ink, 2.5);
                seaweed(cr, 22, h - 26, 62, 8, Color::hex(0x4ac070));
                seaweed(cr, 34, h - 22, 44, -6, Color::hex(0x3aa060));
                seaweed(cr, w - 24, h - 26, 58, -8, Color::hex(0x4ac070));
                coral(cr, w - 42, h - 20, 36, Color::hex(0xff7a8a));
                coral(cr, 50, h - 16, 26, Color::hex(0xffa070));
                // The two pavilions form one building. With h = 176 the lower eaves are at 106 and
                // its ridge at about 86, and the upper pavilion stands at h - 88 = 88, just
                // overlapping that ridge.
                pavilion(cr, w / 2, h - 30, 90, 40, Color::hex(0xd94a3a), pal::jade);
                pavilion(cr, w / 2, h - 88, 54, 22, Color::hex(0xd94a3a), pal::jade);
                // The water dome over it all, with a glint.
                cairo_new_path(cr);
                // Slightly less than a half circle over the top, and closing the path draws the
                // flat lower edge. The fill is mostly transparent, so the palace painted before it
                // stays visible through the water.
                cairo_arc(cr, w / 2, h - 30, 90, kPi * 1.04, kPi * 1.96);
                cairo_close_path(cr);
                fillVertical(cr, h - 120, h - 30, Color::hex(0x9ae8ff, 0.35), Color::hex(0x2a8ad0, 0.2), true);
                strokeColor(cr, Color::hex(0xe8faff, 0.9), 3, true);
                strokeColor(cr, Color::hex(0x2a6aa0, 0.8), 1.2);
                cairo_new_path(cr);
                // The glint follows the dome 10 pixels inside its rim, from 207 to 243 degrees,
                // which is the upper left with y pointing down.
                cairo_arc(cr, w / 2, h - 30, 80, kPi * 1.15, kPi * 1.35);
                strokeColor(cr, Color::hex(0xffffff, 0.8), 3.5);
                for (int k = 0; k < 5; ++k) {
                    // The remainders vary height and size without random numbers: the radii run
                    // 2.5, 3.5, 4.5, 2.5, 3.5, and the middle bubble is raised by another 12
                    // pixels.
                    cairo_arc(cr, 40 + k * 30, h - 104 + (k % 2) * 22 - (k == 2 ? 12 : 0), 2.5 + (k % 3), 0, 2 * kPi);
                    strokeColor(cr, Color::hex(0xffffff, 0.85), 1.5);
                }
                break;
            }
            case 3: {  // Ghostly underworld: the gate of the dead among tombstones and ghost fires
                cairo_arc(cr, w / 2, h - 60, 76, 0, 2 * kPi);
                fillRadial(cr, w / 2, h - 60, 76, Color::hex(0x60f0c0, 0.3), Color::hex(0x40a0a0, 0.0));
                islandBase(cr, w, h, h - 40, Color::hex(0x5a4a70), Color::hex(0x2e2438));
                for (int side = -1; side <= 1; side += 2) {
                    // The posts are centred 34 pixels from the middle and are 14 wide, so their
                    // inner edges lie at 27. The glowing doorway below is 54 wide and exactly
                    // fills the space between them.
                    cairo_rectangle(cr, w / 2 + side * 34 - 7, h - 96, 14, 54);
                    fillVertical(cr, h - 96, h - 42, Color::hex(0x6a6080), Color::hex(0x3a3048), true);
                    strokeColor(cr, Color::hex(0x1a1224), 2);
                }
                cairo_rectangle(cr, w / 2 - 27, h - 88, 54, 46);
                fillVertical(cr, h - 88, h - 42, Color::hex(0x40ffc0, 0.55), Color::hex(0x102830, 0.95), true);
                strokeColor(cr, Color::hex(0x1a1224), 2);
                // The eaves rest on the post tops at h - 96. A width of 96 gives a roof about 115
                // pixels wide, which reaches past the outer post edges on both sides.
                palaceRoof(cr, w / 2, h - 96, 96, Color::hex(0x3a3450));
                tombstone(cr, 30, h - 38, 16, 24);
                tombstone(cr, 150, h - 40, 18, 28);
                tombstone(cr, 48, h - 30, 12, 16);
                ghostFire(cr, 20, h - 66, 12, 20, 0.5);
                ghostFire(cr, 166, h - 74, 12, 22, 2.0);
                ghostFire(cr, 132, h - 36, 10, 16, 1.0);
                break;
            }
            case 4: {  // Heavenly Palace: the hall of heaven on a white-jade terrace above the clouds
                cairo_arc(cr, w / 2, h - 70, 80, 0, 2 * kPi);
                fillRadial(cr, w / 2, h - 70, 80, Color::hex(0xfff3b0, 0.85), Color::hex(0xfff3b0, 0.0));
                heavenHall(cr, w / 2, h - 34, 120);
                // Painted after the hall, the cloud bank covers the lower steps, so the hall seems
                // to rise out of it.
                cloudPath(cr, w / 2, h - 26, w - 16, 44, 6);
                fillOutlined(cr, h - 48, h - 4, pal::white, Color::hex(0xfff0d8), Color::hex(0xd8b880), 2.5);
                break;
            }
            default: {  // Sky battlefield: a shattered floating field, banners and spears above storm clouds
                stormCloud(cr, w / 2, h - 26, w - 10, 44, 1.0);
                cairo_new_path(cr);
                cairo_move_to(cr, 20, h - 56);
                cairo_line_to(cr, 92, h - 64);
                // This point dips between its neighbours and forms a notch in the upper edge of
                // the slab. The crack stroked after the outline starts from the same point, so the
                // two have to move together.
                cairo_line_to(cr, 100, h - 54);
                cairo_line_to(cr, 110, h - 66);
                cairo_line_to(cr, w - 18, h - 58);
                cairo_line_to(cr, w - 40, h - 32);
                cairo_line_to(cr, w * 0.55, h - 22);
                cairo_line_to(cr, w * 0.4, h - 30);
                cairo_line_to(cr, 40, h - 28);
                cairo_close_path(cr);
                fillVertical(cr, h - 66, h - 22, Color::hex(0xb8b0a8), Color::hex(0x5a5250), true);
                strokeColor(cr, pal::ink, 2.5);
                cairo_move_to(cr, 100, h - 54);
                cairo_line_to(cr, 106, h - 34);
                strokeColor(cr, pal::ink, 1.5);
                warBanner(cr, 46, h - 60, 70, 3, pal::lacquer);
                warBanner(cr, 150, h - 60, 84, -3, Color::hex(0xe8c040));
                warBanner(cr, 176, h - 58, 60, 2, pal::lacquer);
                // Crossed halberds over a war drum.
                for (double side = -1; side <= 1; side += 2) {
                    // For side = -1 the shaft runs from x 134 up to 88, and for +1 from 74 up to
                    // 120, so the two cross at x = 104 near h - 104. The drum painted afterwards
                    // covers h - 98 downward and hides the lower part of the shafts.
                    cairo_move_to(cr, 104 - side * 30, h - 60);
                    cairo_line_to(cr, 104 + side * 16, h - 128);
                    strokeColor(cr, pal::ink, 4, true);
                    strokeColor(cr, pal::soilDark, 2.5);
                    // The blade's base at h - 126 lies a little below the shaft's end at h - 128,
                    // so the two overlap instead of leaving a gap.
                    polygonPath(cr, {104 + side * 16, h - 140, 104 + side * 12, h - 126, 104 + side * 20, h - 126});
                    fillColor(cr, Color::hex(0xe0e8f0), true);
                    strokeColor(cr, pal::ink, 1.2);
                }
                ellipsePath(cr, 104, h - 80, 22, 18);
                fillVertical(cr, h - 98, h - 62, pal::lacquer, pal::lacquerDark, true);
                strokeColor(cr, pal::ink, 2);
                ellipsePath(cr, 104, h - 92, 18, 6);
                fillColor(cr, pal::parchment, true);
                strokeColor(cr, pal::ink, 1.5);
                break;
            }
        }
        (void)up;
    });
}

// A decoration frame of w x h drawn centred.
using DecoFn = std::function<void(cairo_t*, double, double, int)>;
// Adds one picture per frame under the names stem_0.png, stem_1.png and so on. The inner function
// captures i and fn by reference, so it may be used only while drawFrame is running and must not
// be kept for later.
void addAnim(SheetBuilder& s, const std::string& stem, int frames, int w, int h, const DecoFn& fn) {
    for (int i = 0; i < frames; ++i)
        s.add(stem + "_" + std::to_string(i) + ".png",
              drawFrame(w, h, [&](cairo_t* cr, double fw, double fh) { fn(cr, fw, fh, i); }));
}

// The root stays at cx while the top of the trunk, the crown and the fruit all move by sway.
// Passing a few values of sway therefore makes a swaying tree, and zero gives a still one.
void peachTree(cairo_t* cr, double cx, double baseY, double s, double sway, const Color& leaf, bool peaches) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, baseY);
    cairo_curve_to(cr, cx - 2, baseY - s * 0.3, cx + sway, baseY - s * 0.45, cx + sway, baseY - s * 0.55);
    strokeColor(cr, pal::ink, s * 0.14, true);
    strokeColor(cr, pal::soilDark, s * 0.09);
    cloudPath(cr, cx + sway, baseY - s * 0.62, s * 0.9, s * 0.5, 3);
    fillOutlined(cr, baseY - s, baseY - s * 0.3, leaf.lighter(0.3), leaf.darker(0.15), pal::ink, 1.8);
    if (peaches)
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, cx + sway + (k - 1) * s * 0.25, baseY - s * (0.6 + 0.08 * (k % 2)), s * 0.07, 0, 2 * kPi);
            fillColor(cr, Color::hex(0xff8a9a), true);
            strokeColor(cr, Color::hex(0xa02a3a), 1.2);
        }
}

}  // namespace

// Gives code outside this file access to a single landmark, as mapButton is local to it. The same
// limit applies: j must be 0 to 5.
Image chapterLandmark(int j) { return mapButton(j); }

// The picture names are the link to the code that uses the sheet. chapterPreview looks them up by
// exactly these strings and leaves out decorations it can't find without any message, so a renamed
// picture simply vanishes from the preview.
SheetBuilder chapterSheet() {
    SheetBuilder s("res/chapter");
    for (int j = 0; j < 6; ++j) s.add("c_" + std::to_string(j) + ".png", mapButton(j));
    for (int i = 0; i < 2; ++i)
        s.add("c_cloud_" + std::to_string(i) + ".png", drawFrame(480, 180, [i](cairo_t* cr, double w, double h) {
                  // The two clouds share their size and colours and differ only in the last
                  // cloudPath argument.
                  cloudPath(cr, w / 2, h / 2 + 10, w - 30, h - 40, i == 0 ? 6 : 5);
                  fillOutlined(cr, 20, h - 10, pal::white, pal::cloudShade, Color::hex(0x9ab8e0), 3, 0.95);
                  for (int k = 0; k < 3; ++k) {
                      cairo_new_path(cr);
                      // An open curl of 234 degrees, from 162 to 396. The three curls sit at 0.3,
                      // 0.5 and 0.7 of the width.
                      cairo_arc(cr, w * (0.3 + 0.2 * k), h / 2 + 20, 14, kPi * 0.9, kPi * 2.2);
                      strokeColor(cr, Color::hex(0xb8d0ee), 3);
                  }
              }));
    s.add("choosen_circle.png", drawFrame(180, 70, [](cairo_t* cr, double w, double h) {
              // The margin of 6 leaves room for the wide stroke, which reaches 3.5 pixels beyond
              // the path and so stays inside the frame.
              ellipsePath(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 6);
              strokeColor(cr, Color::hex(0xfff070, 0.9), 7, true);
              strokeColor(cr, Color::hex(0xffffff), 2.5);
          }));
    s.add("c_title_bg.png", drawFrame(176, 56, [](cairo_t* cr, double w, double h) {
              // A hanging scroll plate.
              roundedRectPath(cr, 10, 6, w - 20, h - 12, 10);
              fillVertical(cr, 6, h - 6, pal::cream, pal::parchment, true);
              strokeColor(cr, pal::ink, 2.5);
              for (int side = -1; side <= 1; side += 2) {
                  // The rollers occupy 2 to 14 and w - 14 to w - 2. They are painted after the
                  // sheet of paper, which begins at 10, and so hide its ends.
                  roundedRectPath(cr, side < 0 ? 2 : w - 14, 2, 12, h - 4, 5);
                  fillVertical(cr, 2, h - 2, pal::lacquer, pal::lacquerDark, true);
                  strokeColor(cr, pal::ink, 2);
              }
          }));
    for (int j = 0; j < 6; ++j)
        s.add("c_str_" + std::to_string(j) + ".png", drawFrame(150, 44, [j](cairo_t* cr, double w, double h) {
                  const Color line = pal::white;
                  // size() counts bytes, and each of these characters takes three in UTF-8. Names
                  // of two or three characters give 6 or 9 and get size 30, while those of four
                  // give 12 and get 26 so that they fit the 150 pixel frame.
                  const double size = std::string(kMapNames[j]).size() > 9 ? 26 : 30;
                  drawText(cr, kMapNames[j], w / 2, h / 2, size, Font::Cjk, pal::lacquerDark, &line, 1.5);
              }));
    s.add("c_num_bg.png", drawFrame(40, 40, [](cairo_t* cr, double w, double h) {
              cairo_arc(cr, w / 2, h / 2, 17, 0, 2 * kPi);
              // The gradient is centred 4 pixels up and left of the disc, which makes it look like
              // a lit ball. Its radius is larger than the disc's because the far rim is further
              // from that shifted centre.
              fillRadial(cr, w / 2 - 4, h / 2 - 4, 22, Color::hex(0xf0604a), pal::lacquerDark, true);
              strokeColor(cr, pal::goldLight, 2.5);
          }));

    // Map 0: peach tree swaying (behind), waterfall (behind), a waving monkey (front).
    addAnim(s, "c0_0", 3, 70, 70, [](cairo_t* cr, double w, double h, int i) {
        peachTree(cr, w / 2, h - 4, 60, (i - 1) * 3.0, pal::grass, true);
    });
    addAnim(s, "c0_1", 3, 30, 64, [](cairo_t* cr, double w, double h, int i) {
        roundedRectPath(cr, 5, 2, w - 10, h - 8, 6);
        fillVertical(cr, 0, h, Color::hex(0xd8f4ff), Color::hex(0x5ab8f0), true);
        strokeColor(cr, Color::hex(0x2a6aa0), 2);
        for (int k = 0; k < 4; ++k) {
            // The streaks fall 5.3 pixels per frame and are 16 apart, so three frames cover almost
            // one spacing. The first streak goes 10, 15.3, 20.6, and its next position of 25.9 is
            // nearly where the second began at 26, so the loop runs on without a visible jump. The
            // remainder brings streaks that pass the bottom back to the top.
            double y = std::fmod(8 + k * 16 + i * 5.3, h - 12) + 2;
            cairo_move_to(cr, 10, y);
            cairo_line_to(cr, 10, y + 8);
            cairo_move_to(cr, 20, y + 4);
            cairo_line_to(cr, 20, y + 12);
            strokeColor(cr, pal::white, 2.5);
        }
        ellipsePath(cr, w / 2, h - 5, w / 2 - 1, 4);
        fillColor(cr, Color{1, 1, 1, 0.9});
    });
    addAnim(s, "c0_2", 3, 44, 50, [](cairo_t* cr, double w, double h, int i) {
        iconMonkeyHead(cr, w / 2, h - 22, 30);
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 + 12, h - 16);
        // The shoulder stays fixed while the hand moves by -4, 0 and +4 pixels. The middle frame
        // is 3 pixels higher, so the hand follows an arc.
        cairo_line_to(cr, w / 2 + 16 + (i - 1) * 4, h - 34 - (i == 1 ? 3 : 0));
        strokeColor(cr, pal::ink, 6, true);
        strokeColor(cr, pal::fur, 3.5);
    });
    // Map 1: a crescent moon with bats wheeling round it; two dusky pines that pulse.
    addAnim(s, "c1_0", 5, 70, 60, [](cairo_t* cr, double w, double h, int i) {
        cairo_arc(cr, w / 2, h / 2, 17, 0, 2 * kPi);
        fillRadial(cr, w / 2, h / 2, 17, Color::hex(0xfff8d0, 0.5), Color::hex(0xfff8d0, 0.0));
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h / 2, 12, 0, 2 * kPi);
        // Without a new sub-path cairo would draw a line from the end of the first circle to the
        // start of the second.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, w / 2 + 6, h / 2 - 3, 10, 2 * kPi, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillColor(cr, Color::hex(0xfff0a0), true);
        // The fill rule is part of the context's state and would otherwise still apply to the bats
        // drawn next.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_new_path(cr);
        for (int k = 0; k < 2; ++k) {
            // Each frame turns the pair by 72 degrees, so five frames make one full round and the
            // loop closes. The second bat is half a turn ahead, a little smaller, and beats its
            // wings in the opposite phase.
            const double a = i * 2 * kPi / 5 + k * kPi;
            bat(cr, w / 2 + std::cos(a) * 25, h / 2 + std::sin(a) * 14, 16 - k * 3, (i + k) % 2 ? 1.0 : -0.5);
        }
    });
    s.add("c1_1.png", drawFrame(40, 54, [](cairo_t* cr, double w, double h) { pine(cr, w / 2, h - 3, 46, Color::hex(0x2f5a52)); }));
    s.add("c1_2.png", drawFrame(34, 44, [](cairo_t* cr, double w, double h) { pine(cr, w / 2, h - 3, 38, Color::hex(0x3a4a6a)); }));
    // Map 2: the dragon pearl bobbing in the dome; the glowing palace gate.
    s.add("c2_0.png", drawFrame(44, 44, [](cairo_t* cr, double w, double h) {
              cairo_arc(cr, w / 2, h / 2, 20, 0, 2 * kPi);
              fillRadial(cr, w / 2, h / 2, 20, Color::hex(0xfff8c0, 0.9), Color::hex(0xffd040, 0.0));
              cairo_arc(cr, w / 2, h / 2, 10, 0, 2 * kPi);
              fillRadial(cr, w / 2 - 3, h / 2 - 3, 13, pal::white, Color::hex(0x8ad8ff), true);
              strokeColor(cr, Color::hex(0x2a6aa0), 2);
          }));
    addAnim(s, "c2_2", 3, 40, 40, [](cairo_t* cr, double w, double h, int i) {
        // The glow grows through radii 8, 13 and 18 while its alpha rises from 0.25 to 0.45. The
        // last one still fits the 40 pixel frame, and the gate itself is the same in all three.
        cairo_arc(cr, w / 2, h / 2, 8 + i * 5, 0, 2 * kPi);
        fillColor(cr, Color::hex(0x8afff0, 0.25 + 0.1 * i));
        roundedRectPath(cr, w / 2 - 7, h / 2 - 10, 14, 20, 7);
        fillVertical(cr, h / 2 - 10, h / 2 + 10, Color::hex(0xfff3a0), Color::hex(0xf0a020), true);
        strokeColor(cr, pal::ink, 1.8);
    });
    // Map 3: a ghost hovering over the gate, two frames of its trailing tail.
    addAnim(s, "c3_0", 2, 60, 70, [](cairo_t* cr, double w, double, int i) {
        // The sway reaches the lower right edge of the body doubled at the tail's tip, which lands
        // at cx + 12 or cx - 4. The head stays where it is.
        const double cx = w / 2, top = 10, sway = i ? 4 : -4;
        cairo_arc(cr, cx, top + 30, 26, 0, 2 * kPi);
        fillRadial(cr, cx, top + 30, 26, Color::hex(0xb0fff0, 0.35), Color::hex(0xb0fff0, 0.0));
        cairo_new_path(cr);
        cairo_arc(cr, cx, top + 16, 14, kPi, 2 * kPi);
        cairo_curve_to(cr, cx + 15, top + 32, cx + 12 + sway, top + 44, cx + 4 + sway * 2, top + 56);
        cairo_curve_to(cr, cx + sway, top + 48, cx - 4, top + 50, cx - 8, top + 46);
        // This curve ends at (cx - 14, top + 16), where the head's arc began, so closing the path
        // adds no visible edge. The arc's radius and this end point belong together.
        cairo_curve_to(cr, cx - 12, top + 42, cx - 15, top + 30, cx - 14, top + 16);
        cairo_close_path(cr);
        fillVertical(cr, top, top + 56, Color::hex(0xffffff, 0.95), Color::hex(0xc8d8f0, 0.7), true);
        strokeColor(cr, Color::hex(0x4a5a80), 1.8);
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, cx + side * 5, top + 16, 2.6, 3.6);
            fillColor(cr, Color::hex(0x2a2040));
        }
        // The mouth is 1 pixel taller in radius in the second frame, so it opens as the tail
        // swings.
        ellipsePath(cr, cx, top + 25, 3, 2.2 + i);
        fillColor(cr, Color::hex(0x2a2040));
    });
    // Map 4: the cloud bed of heaven, an incense cauldron, jade columns and golden cloudlets.
    s.add("c4_0.png", drawFrame(200, 60, [](cairo_t* cr, double w, double h) {
              cloudPath(cr, w / 2, h / 2, w - 12, h - 12, 5);
              fillOutlined(cr, 6, h - 6, pal::white, Color::hex(0xfff0d0), Color::hex(0xd8b880), 2.5, 0.95);
          }));
    s.add("c4_1.png", drawFrame(50, 50, [](cairo_t* cr, double w, double h) {
              for (int k = 0; k < 3; ++k) {
                  cairo_new_path(cr);
                  // The smoke starts at the height of the rim and is drawn before the bowl, so the
                  // rim covers the lower ends of the three wisps.
                  cairo_move_to(cr, w / 2 - 6 + k * 6, 22);
                  cairo_curve_to(cr, w / 2 - 10 + k * 6, 14, w / 2 - 2 + k * 6, 10, w / 2 - 6 + k * 6, 3);
                  strokeColor(cr, Color::hex(0xffffff, 0.8), 2);
              }
              ellipsePath(cr, w / 2, 32, 16, 10);
              fillVertical(cr, 22, 42, pal::goldLight, pal::goldDark, true);
              strokeColor(cr, pal::ink, 1.8);
              cairo_rectangle(cr, w / 2 - 19, 22, 38, 4);
              fillColor(cr, pal::gold, true);
              strokeColor(cr, pal::ink, 1.5);
              for (int side = -1; side <= 1; side += 2) {
                  cairo_move_to(cr, w / 2 + side * 9, 40);
                  cairo_line_to(cr, w / 2 + side * 12, h - 3);
                  strokeColor(cr, pal::ink, 3.5, true);
                  strokeColor(cr, pal::goldDark, 2);
              }
          }));
    // flip is 1 or -1 and turns the curl and the cloud at the top to the other side of the shaft.
    // The shaft and foot are symmetric and ignore it. The two calls below produce the left and
    // right columns of a pair.
    auto jadeColumn = [](cairo_t* cr, double w, double h, double flip) {
        cairo_rectangle(cr, w / 2 - 5, 12, 10, h - 16);
        fillVertical(cr, 12, h - 4, pal::white, Color::hex(0xc8d4e0), true);
        strokeColor(cr, Color::hex(0x6a7890), 1.5);
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - 4, 18);
        cairo_curve_to(cr, w / 2 - 16 * flip, 14, w / 2 - 18 * flip, 24, w / 2 - 10 * flip, 26);
        strokeColor(cr, Color::hex(0x6a7890), 1.5);
        cloudPath(cr, w / 2 + 6 * flip, 12, 26, 14, 3);
        fillOutlined(cr, 5, 19, pal::white, Color::hex(0xfff0d0), Color::hex(0xd8b880), 1.5);
        cairo_rectangle(cr, w / 2 - 9, h - 8, 18, 5);
        fillColor(cr, Color::hex(0xe8eef4), true);
        strokeColor(cr, Color::hex(0x6a7890), 1.2);
    };
    s.add("c4_2.png", drawFrame(44, 46, [&](cairo_t* cr, double w, double h) { jadeColumn(cr, w, h, 1); }));
    s.add("c4_3.png", drawFrame(44, 46, [&](cairo_t* cr, double w, double h) { jadeColumn(cr, w, h, -1); }));
    // Used unchanged for c4_4 and c4_5. They are the same picture under two names, so each can be
    // placed on its own.
    auto goldCloud = [](cairo_t* cr, double w, double h) {
        cloudPath(cr, w / 2, h / 2 + 2, w - 6, h * 0.55, 3);
        fillOutlined(cr, h * 0.25, h * 0.8, pal::goldLight, pal::gold, pal::goldDark, 1.5);
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h / 2 + 2, 4, kPi * 0.2, kPi * 1.8);
        strokeColor(cr, pal::goldDark, 1.3);
    };
    s.add("c4_4.png", drawFrame(30, 30, goldCloud));
    s.add("c4_5.png", drawFrame(30, 30, goldCloud));
    // Map 5: drifting storm clouds, a banner in the wind and a lightning flash, never greyed.
    addAnim(s, "c5_0", 3, 64, 36, [](cairo_t* cr, double w, double h, int i) {
        // The cloud shifts by 4 pixels either way. At 52 wide in a 64 pixel frame it has 6 pixels
        // to spare on each side, so a wider drift would need a wider frame.
        stormCloud(cr, w / 2 + (i - 1) * 4, h / 2, 52, 26, 0.95);
    });
    addAnim(s, "c5_1", 3, 40, 56, [](cairo_t* cr, double, double h, int i) {
        // The wave goes through -4, 0 and 4, so the cloth bends one way, hangs straight and then
        // bends the other way, while the pole stays in place.
        warBanner(cr, 8, h - 2, 52, (i - 1) * 4.0, pal::lacquer);
    });
    addAnim(s, "c5_2", 3, 44, 44, [](cairo_t* cr, double w, double h, int i) {
        // Halo, bolt size and alpha all grow with the frame: radius 12, 16, 20, and alpha 0.6,
        // 0.8, 1.0. The largest halo just fits the 44 pixel frame.
        cairo_arc(cr, w / 2, h / 2, 12 + i * 4, 0, 2 * kPi);
        fillRadial(cr, w / 2, h / 2, 12 + i * 4, Color::hex(0xffffff, 0.6), Color::hex(0xfff060, 0.0));
        lightningBolt(cr, w / 2, h / 2, 26 + i * 5, 0.6 + 0.2 * i);
    });
    return s;
}

// Paints from back to front, so later parts cover earlier ones and the order of the blocks
// matters. All scattered details take their numbers from one generator with a fixed seed, which
// keeps the map the same between runs. Adding, removing or moving a call to it shifts every random
// detail that follows.
Image chapterBackground() {
    const int W = 1024, H = 768;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // kMapPos counts y upward from the bottom while cairo counts downward from the top. Map 0 at
    // 528 therefore becomes 240. Positions written as plain numbers in this function are already
    // in cairo's direction.
    auto iy = [](double designY) { return 768 - designY; };
    // Sky stays transparent at the top so the sky gradient and the cloud ring show.
    // Far mountains along the horizon.
    Lcg rng(20240611);
    // The second range is 30 pixels lower, greener and less transparent, so it reads as nearer and
    // overlaps the first.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        double base = 250 + layer * 30;
        cairo_line_to(cr, 0, base);
        // The loop runs past the right edge, with its last point at x = 1120. The line back to the
        // bottom corner then stays outside the picture and doesn't cut off the last mountain.
        for (double x = 0; x <= W + 80; x += 80) {
            // For the far range the peaks lie between 140 and 210 and the valleys between 230 and
            // 250, so a peak is always above the valleys beside it.
            double peak = base - rng.range(40, 110) + layer * 20;
            cairo_line_to(cr, x + 40, peak);
            cairo_line_to(cr, x + 80, base - rng.range(0, 20));
        }
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        fillVertical(cr, 140, 320, Color::hex(layer ? 0x8ac8a8 : 0xa8d0e8, layer ? 0.9 : 0.7),
                     Color::hex(layer ? 0x6ab080 : 0x90c0e0, 1.0));
    }
    // Main land.
    cairo_new_path(cr);
    // The land's upper edge crosses the mountains and hides their feet. The mountains are filled
    // down to the bottom of the picture, so no sky shows between the two.
    cairo_move_to(cr, 0, 330);
    cairo_curve_to(cr, 200, 280, 420, 300, 600, 290);
    cairo_curve_to(cr, 800, 280, 950, 300, W, 290);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    fillVertical(cr, 280, H, Color::hex(0x9ad86a), Color::hex(0x5aa848));
    // The eastern sea in the lower left.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 420);
    cairo_curve_to(cr, 120, 430, 260, 480, 300, 560);
    cairo_curve_to(cr, 340, 640, 420, 700, 520, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    fillVertical(cr, 420, H, Color::hex(0x7ad0ff), Color::hex(0x2a7ad0));
    // Beach and coast line only, not along the picture's edges.
    cairo_move_to(cr, -10, 420);
    cairo_curve_to(cr, 120, 430, 260, 480, 300, 560);
    cairo_curve_to(cr, 340, 640, 420, 700, 530, H + 10);
    // A wide sand-coloured band with the thin blue coast line on top, both from the same path.
    strokeColor(cr, Color::hex(0xf0e0a0), 8, true);
    strokeColor(cr, Color::hex(0x2a6aa0), 2.5);
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(10, 330), y = rng.range(470, 750);
        // Leaves out ripples that would fall on land, since the coast slants to the right as it
        // goes down. At y = 500 the limit is 300 - 250 x 0.4 = 200, so x = 250 is skipped and x =
        // 150 is drawn. From y = 700 the sea is wide enough for the whole range of x. Fewer than
        // 14 ripples may therefore appear.
        if (x > 300 - (750 - y) * 0.4 && y < 700) continue;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 9, kPi * 1.1, kPi * 1.9);
        // No new sub-path is started here, so cairo joins the two arcs with a line of about one
        // pixel and they read as one double ripple.
        cairo_arc(cr, x + 16, y, 9, kPi * 1.1, kPi * 1.9);
        strokeColor(cr, Color{1, 1, 1, 0.75}, 2.5);
    }
    // The misty wastes of the underworld in the lower right.
    cairo_new_path(cr);
    cairo_move_to(cr, 640, H);
    cairo_curve_to(cr, 650, 600, 760, 460, W, 440);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    // Slightly transparent at its upper end, so a trace of the green land shows through, and solid
    // at the bottom.
    fillVertical(cr, 440, H, Color::hex(0x6a5a80, 0.97), Color::hex(0x2e2440));
    cairo_move_to(cr, 640, H + 10);
    cairo_curve_to(cr, 650, 600, 760, 460, W + 10, 440);
    strokeColor(cr, Color::hex(0x3a2a50), 3);
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, 760 + i * 95, 650 + (i % 2) * 50, 90, 16);
        fillColor(cr, Color::hex(0xd0c8f0, 0.18));
    }
    for (int i = 0; i < 6; ++i) {
        double x = 780 + rng.range(0, 220), y = 600 + rng.range(0, 150);
        tombstone(cr, x, y, rng.range(12, 18), rng.range(16, 26));
    }
    for (int i = 0; i < 2; ++i) {
        const double x = 700 + i * 250, y = 560 + i * 110;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, y - 40);
        cairo_line_to(cr, x - 12, y - 56);
        // The side branch starts at y - 26, on the trunk itself. Both parts are stroked together
        // and so join without a seam.
        cairo_move_to(cr, x + 1, y - 26);
        cairo_line_to(cr, x + 16, y - 44);
        strokeColor(cr, Color::hex(0x1e1628), 4);
    }
    for (int i = 0; i < 5; ++i) {
        const double x = 690 + rng.range(0, 320), y = 560 + rng.range(0, 190);
        cairo_arc(cr, x, y, 7, 0, 2 * kPi);
        fillRadial(cr, x, y, 7, Color::hex(0xb0fff0, 0.9), Color::hex(0x40c0b0, 0.0));
    }
    // The dusk over the Black Pine Forest round map 1, and its dark pines.
    ellipsePath(cr, 300, 360, 190, 80);
    fillRadial(cr, 300, 360, 190, Color::hex(0x5a3a8a, 0.45), Color::hex(0x5a3a8a, 0.0));
    for (int i = 0; i < 16; ++i) {
        double x = 160 + rng.range(0, 260), y = 330 + rng.range(0, 90);
        // One pine in three takes the bluish colour of the back row on the map 1 button, and the
        // others a dull green.
        pine(cr, x, y, rng.range(22, 34), i % 3 ? Color::hex(0x2f5a52) : Color::hex(0x3a4a6a));
    }
    // Green woods in bloom round Flower-Fruit Mountain (map 0).
    for (int i = 0; i < 10; ++i) {
        double x = 700 + rng.range(0, 280), y = 320 + rng.range(0, 90);
        // Sway is zero because these trees don't move. Every second one carries peaches.
        peachTree(cr, x, y, rng.range(24, 34), 0, pal::grass, i % 2 == 0);
    }
    const Color petals[3] = {Color::hex(0xff8ab0), Color::hex(0xffffff), Color::hex(0xffb040)};
    for (int i = 0; i < 24; ++i) flower(cr, 690 + rng.range(0, 320), 330 + rng.range(0, 100), 3.5, petals[i % 3]);
    // Heaven's clouds drifting round the palace (map 4).
    for (int i = 0; i < 5; ++i) {
        const double x = 390 + i * 62, y = 560 + (i % 2) * 36;
        cloudPath(cr, x, y, 90, 32, 3);
        fillOutlined(cr, y - 16, y + 16, pal::white, Color::hex(0xfff0d0), Color::hex(0xd8b880), 2, 0.9);
    }
    // The storm bank under the sky battlefield (map 5).
    for (int i = 0; i < 4; ++i) stormCloud(cr, 380 + i * 75, iy(605) + 50 + (i % 2) * 10, 140, 50, 0.9);
    // Route linking the maps in order.
    const double dash[] = {10, 9};
    // The dash pattern stays set on the context until it is cleared, so it applies to both strokes
    // of the route: 10 pixels drawn, 9 left open.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_new_path(cr);
    // The order in which the route visits the maps. Changing it reroutes the line without touching
    // the map positions, but each map number must stay within 0 to 5.
    const double order[6] = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 6; ++k) {
        int j = static_cast<int>(order[k]);
        // The route passes 40 pixels below each map's centre, near the foot of the landmark.
        double x = kMapPos[j][0], y = iy(kMapPos[j][1]) + 40;
        if (k == 0) {
            cairo_move_to(cr, x, y);
        } else {
            int p = static_cast<int>(order[k - 1]);
            double px = kMapPos[p][0], py = iy(kMapPos[p][1]) + 40;
            // The control points lie 30 and 70 percent of the way across and 60 pixels lower, so
            // each stretch hangs like a slack rope. From map 0 at (610, 280) to map 1 at (288,
            // 343) they are (513.4, 340) and (384.6, 403).
            cairo_curve_to(cr, px + (x - px) * 0.3, py + 60, px + (x - px) * 0.7, y + 60, x, y);
        }
    }
    strokeColor(cr, Color::hex(0x8a4a20, 0.9), 5, true);
    strokeColor(cr, Color::hex(0xfff0c0), 2.5);
    // Back to solid lines; otherwise the outlines of the boat below would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // A clearing under every landmark.
    for (int j = 0; j < 5; ++j) {
        // The loop covers maps 0 to 4 only. Map 5 floats on a storm cloud and gets no shadow on
        // the ground.
        ellipsePath(cr, kMapPos[j][0], iy(kMapPos[j][1]) + 62, 95, 28);
        fillRadial(cr, kMapPos[j][0], iy(kMapPos[j][1]) + 62, 95, Color::hex(0x3a2a10, 0.28), Color::hex(0x3a2a10, 0.0));
    }
    // A junk sailing on the sea.
    const double bx = 110, by = 700;
    cairo_new_path(cr);
    cairo_move_to(cr, bx - 36, by);
    cairo_line_to(cr, bx + 36, by);
    cairo_line_to(cr, bx + 26, by + 14);
    cairo_line_to(cr, bx - 28, by + 14);
    cairo_close_path(cr);
    fillColor(cr, pal::soilDark, true);
    strokeColor(cr, pal::ink, 2);
    // The sail's straight left edge stands where the mast would be, 4 pixels left of the boat's
    // middle, and ends 4 pixels above the deck.
    polygonPath(cr, {bx - 4, by - 4, bx - 4, by - 56, bx + 26, by - 30, bx + 24, by - 6});
    fillVertical(cr, by - 56, by, Color::hex(0xf06a4a), pal::lacquerDark, true);
    strokeColor(cr, pal::ink, 2);
    return c.take();
}

}  // namespace artgen

namespace artgen {

// Puts the chapter screen together from the finished pictures, with the first frame of each
// animation. The order is sky, cloud, background and then the maps: the background is transparent
// at the top, so the first two stay visible there.
Image chapterPreview(const SheetBuilder& sheet, const Image& background) {
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 1024, 768);
    fillVertical(cr, 0, 768, Color::hex(0xb2e6ff), Color::hex(0x62b8ff));
    // Places a picture by an anchor given as fractions of its size, with ay counted from the
    // bottom edge. The defaults centre it on (cx, cy); with ay = 0 the bottom edge lies on cy. cx
    // and cy themselves are in cairo's y-down direction.
    auto put = [&](const std::string& name, double cx, double cy, double ax = 0.5, double ay = 0.5) {
        const Image* img = sheet.find(name);
        // A name that is not on the sheet is skipped, so the preview can be drawn from an
        // incomplete sheet.
        if (!img) return;
        cairo_set_source_surface(cr, img->surface(), cx - img->width() * ax, cy - img->height() * (1 - ay));
        cairo_paint(cr);
    };
    put("c_cloud_0.png", 512, 768 - 698);
    cairo_set_source_surface(cr, background.surface(), 0, 0);
    cairo_paint(cr);
    // x and y give the centre of the decoration, measured from the lower left corner of its map
    // button with y upward. They move with the button when kMapPos changes.
    struct Deco {
        const char* name;
        double x, y;
    };
    // The outer index is the map number, so the lists must stay in the same order as kMapPos.
    const std::vector<std::vector<Deco>> decos = {
        {{"c0_0_0.png", 72.9, 149.8}, {"c0_1_0.png", 17.82, 77.0}, {"c0_2_0.png", 56.7, 49.0}},
        {{"c1_0_0.png", 98.4, 139.7}, {"c1_1.png", 20.5, 50.8}, {"c1_2.png", 143.5, 25.4}},
        {{"c2_0.png", 95, 150}, {"c2_2_0.png", 88.65, 70.4}},
        {{"c3_0_0.png", 88.5, 105.6}},
        {{"c4_1.png", 85.5, 56}, {"c4_2.png", 25.65, 84}, {"c4_3.png", 145.35, 70}, {"c4_4.png", 85.5, 14}, {"c4_5.png", 119.7, 21}},
        {{"c5_0_0.png", 33, 30}, {"c5_1_0.png", 188.7, 91.2}, {"c5_2_0.png", 44.4, 91.2}}};
    // Draw in the game's z order: higher buttons first.
    const int order[6] = {5, 0, 1, 4, 3, 2};
    for (int j : order) {
        const double bw = kMapSize[j][0], bh = kMapSize[j][1];
        // The lower left corner of the button in y-down coordinates. Map 0 is 184 x 172 at (610,
        // 528), which gives left = 518 and bottom = 768 - 442 = 326. at() turns a button position
        // into a canvas position from here.
        const double left = kMapPos[j][0] - bw / 2, bottom = 768 - (kMapPos[j][1] - bh / 2);
        auto at = [&](double x, double y) { return std::pair{left + x, bottom - y}; };
        auto [rx, ry] = at(bw * 0.5, bh * 0.35);
        put("choosen_circle.png", rx, ry);
        // Only map 4 has a cloud bed behind it. Its anchor puts the bottom edge 40 pixels below
        // the button and its left edge 14 pixels outside, 0.07 of its width of 200.
        if (j == 4) {
            auto [x, y] = at(0, -40);
            put("c4_0.png", x, y, 0.07, 0.0);
        }
        // The tree and waterfall of map 0 go behind the landmark and so are drawn before it. The
        // loop after the landmark uses the exact opposite condition, so each decoration is drawn
        // once. A change to one condition has to be made in both.
        for (const Deco& d : decos[j])
            if (j == 0 && std::string(d.name) != "c0_2_0.png") {
                auto [x, y] = at(d.x, d.y);
                put(d.name, x, y);
            }
        put("c_" + std::to_string(j) + ".png", kMapPos[j][0], 768 - kMapPos[j][1]);
        for (const Deco& d : decos[j])
            if (!(j == 0 && std::string(d.name) != "c0_2_0.png")) {
                auto [x, y] = at(d.x, d.y);
                put(d.name, x, y);
            }
        // The title is centred 50 pixels right of and 100 above the button's centre. For map 0
        // that is (660, 140).
        auto [tx, ty] = at(bw * 0.5 + 50, bh * 0.5 + 100);
        put("c_title_bg.png", tx, ty);
        put("c_str_" + std::to_string(j) + ".png", tx, ty);
        // The number badge is placed by the size of the title plate, so the sheet must hold
        // c_title_bg.png, unlike the pictures that put() may skip.
        const Image* title = sheet.find("c_title_bg.png");
        // Half the width to the right and half the height up is the plate's upper right corner.
        // With a plate of 176 x 56 the offset is 88 and 28.
        put("c_num_bg.png", tx + title->width() / 2.0, ty - title->height() / 2.0);
        const Color line = pal::ink;
        // Players count from 1 while the maps are indexed from 0, hence j + 1. The offsets repeat
        // those of the badge so that the number lands in its middle.
        drawText(cr, std::to_string(j + 1), tx + title->width() / 2.0, ty - title->height() / 2.0, 18,
                 Font::SansBold, Color::hex(0xfefd63), &line, 1);
    }
    // chapterSheet doesn't add this picture. The button appears only if the sheet passed in
    // contains it as well, and is left out otherwise.
    put("btn_back_nor.png", 1024 - 20 - 60, 768 - 20 - 42);
    return c.take();
}

}  // namespace artgen
