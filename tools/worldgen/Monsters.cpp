// The 47 enemies: every frame of their move animations and of their
// "_attack" and "_defense" animations, facing left (the red armour and the red
// master face right), about one cell in size ("res/map_monster_i").
#include "tools/worldgen/World.h"

#include <cmath>
#include <string>

namespace worldgen {

using namespace artkit;

namespace {

// Outline colour shared by the figures. Limbs get their rim from it too: the same stroke is laid
// down first in ink and wider, then again in the body colour and narrower.
const Color kInk = Color::hex(0x2a1a12);
// Outline width for the large shapes; small details pass their own thinner widths instead.
constexpr double kLw = 2.0;

using Paint = std::function<void(cairo_t*, double w, double h, double t, int f)>;

// Legs under a body: pairs that swing with the walk phase t.
void legs(cairo_t* cr, double x0, double x1, double y, int n, double len, double t, const Color& c) {
    // Neighbouring legs are half a cycle apart (i * kPi), so one swings forward while the next
    // swings back. At t = 0 every sine is practically zero and all the legs hang straight down.
    for (int i = 0; i < n; ++i) {
        // A single leg goes in the middle, which also keeps n - 1 from becoming a zero divisor.
        // Otherwise the legs run evenly from x0 to x1: the beetle's 16, 44 and n = 3 give 16, 30
        // and 44.
        const double x = n == 1 ? (x0 + x1) / 2 : x0 + (x1 - x0) * i / (n - 1);
        const double swing = std::sin(2 * kPi * t + i * kPi) * len * 0.45;
        // The ink stroke must come before the coloured one. At 4.5 against 2.5 it leaves one pixel
        // of rim on each side; in the other order it would cover the colour.
        line(cr, x, y, x + swing, y + len, kInk, 4.5);
        line(cr, x, y, x + swing, y + len, c, 2.5);
    }
}

// Draws two wings five pixels apart that beat once while t runs from 0 to 1. The height of each
// wing follows the size of the cosine and its side of the joint follows the sign, so the wing
// shrinks towards the joint before it changes sides.
void wings(cairo_t* cr, double cx, double cy, double size, double t, const Color& c) {
    const double flap = std::cos(2 * kPi * t);
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx + k * 5, cy);
        // The scale runs from 0.25 to 1, so a wing never collapses to a flat line. At t = 0.2 the
        // cosine is about 0.31 and the wing keeps 0.48 of its height above the joint; at t = 0.4
        // it is about -0.81, giving 0.86 below it.
        cairo_scale(cr, 1, 0.25 + 0.75 * std::abs(flap));
        ellipsePath(cr, 0, -size * 0.5 * (flap > 0 ? 1 : -1), size * 0.45, size * 0.55);
        // Restoring before the paint calls keeps the outline at an even width. The path was
        // already placed under the squash, and cairo does not undo it on restore.
        cairo_restore(cr);
        fillColor(cr, c, true);
        strokeColor(cr, kInk.withAlpha(0.7), 1.2);
    }
}

void mouth(cairo_t* cr, double x, double y, double w, bool open) {
    cairo_new_path(cr);
    if (open) {
        ellipsePath(cr, x, y, w * 0.5, w * 0.35);
        fillColor(cr, Color::hex(0x7a1010), true);
        strokeColor(cr, kInk, 1.2);
    } else {
        cairo_move_to(cr, x - w / 2, y);
        // Both control points lie below the ends, since y grows downward, so the closed mouth
        // curves into a smile. The curve itself dips by three quarters of their depth, about 0.22
        // of the width.
        cairo_curve_to(cr, x - w / 4, y + w * 0.3, x + w / 4, y + w * 0.3, x + w / 2, y);
        strokeColor(cr, kInk, 1.4);
    }
}

// A cannon base: a stone plinth that fills the bottom of the picture.
void plinth(cairo_t* cr, double w, double h, const Color& c) {
    // The top of the stone lies at h - 16. Painters that stand something on the plinth use that
    // same height as their ground line, so the two must change together.
    roundedRectPath(cr, 4, h - 16, w - 8, 15, 4);
    shade(cr, h - 16, h, c, kInk, kLw);
    line(cr, 8, h - 10, w - 8, h - 10, c.darker(0.3), 1.2);
}

// The barrel recoils on the middle frames of a shot.
double recoil(double t) { return std::sin(kPi * std::min(1.0, t * 1.6)) * 4; }
// Draws nothing outside 0.2 to 0.7, and both ends count as inside. In a five-frame shot t is 0,
// 0.2, 0.4, 0.6 and 0.8, so the flash shows on frames 1, 2 and 3; with four frames it shows on 1
// and 2.
void muzzleFlash(cairo_t* cr, double x, double y, double t, const Color& c) {
    if (t < 0.2 || t > 0.7) return;
    starPath(cr, x, y, 9, 4, 7);
    fillColor(cr, c.lighter(0.4), true);
    strokeColor(cr, c.darker(0.2), 1);
}

// ---------------------------------------------------------------- map 0 ----
void beetle(cairo_t* cr, double, double h, double t, int) {
    legs(cr, 16, 44, h - 16, 3, 12, t, Color::hex(0x2a2a2a));
    blob(cr, 34, h - 24, 22, 15, Color::hex(0x2f8a5a), kInk, kLw);
    line(cr, 34, h - 38, 36, h - 10, kInk.withAlpha(0.6), 1.5);
    for (double x : {26.0, 44.0}) {
        circle(cr, x, h - 28, 3);
        fillColor(cr, Color::hex(0xffe04a));
    }
    blob(cr, 12, h - 20, 9, 8, Color::hex(0x1a3a2a), kInk, kLw);
    // Only the tip of the feeler moves, two pixels up and down over the cycle; its root stays on
    // the head.
    line(cr, 6, h - 26, 0 + 2, h - 36 + std::sin(t * 2 * kPi) * 2, kInk, 2);
    eye(cr, 9, h - 22, 3);
}

// One painter serves both the walk and the defence. A withdraw of 0 means fully out and 1 fully
// inside the shell; the walk holds it at 0 while t sways the stalks, and the defence holds t at 0
// and raises withdraw frame by frame.
void whitesnail(cairo_t* cr, double w, double h, double t, int, double withdraw) {
    const double stretch = (1 - withdraw);
    cairo_new_path(cr);
    // The left edge and the width change by the same 14 pixels, so the right edge stays at 52 and
    // the foot is drawn in under the shell: 6 to 52 when out, 20 to 52 when withdrawn.
    roundedRectPath(cr, 6 + 14 * withdraw, h - 14, 46 - 14 * withdraw, 12, 6);
    shade(cr, h - 14, h, Color::hex(0xe8d8b8), kInk, kLw);
    // The stalks vanish once little of the body is left. At a stretch of 0.17 the tip would sit at
    // about h - 10.7, under its own root at h - 14, and the stalk would point downward. Of the six
    // defence frames the first four still show them.
    if (stretch > 0.2) {
        line(cr, 12, h - 14, 8 - std::sin(t * 2 * kPi) * 2, h - 28 * stretch - 6, kInk, 2);
        line(cr, 18, h - 14, 16, h - 26 * stretch - 6, kInk, 2);
        // Repeats the sway and height of the first stalk's tip, one pixel higher, so the ball
        // rides on that stalk. A change to one expression has to be made in both.
        circle(cr, 8 - std::sin(t * 2 * kPi) * 2, h - 28 * stretch - 7, 3);
        fillColor(cr, Color::hex(0x1a1010));
    }
    // The shell is painted after the foot and stalks, so they disappear behind it as they draw in.
    circle(cr, 36, h - 26, 17);
    shade(cr, h - 43, h - 9, Color::hex(0xfafaff), kInk, kLw);
    cairo_new_path(cr);
    // Two and a half turns of a spiral, built from short segments. The divisor is 5.2 rather than
    // 5, so the radius falls from 15 to a little under 1 without reaching zero.
    for (double a = 0; a < 5 * kPi; a += 0.2) {
        const double r = 15 * (1 - a / (5.2 * kPi));
        // The path is empty on the first pass, and cairo then treats line_to as move_to, so no
        // stray line leads into the spiral. Adding withdraw to the angle turns the pattern by up
        // to one radian as the snail hides.
        cairo_line_to(cr, 36 + r * std::cos(a + withdraw), h - 26 + r * std::sin(a + withdraw));
    }
    strokeColor(cr, Color::hex(0x9aa0c0), 1.8);
    (void)w;
}

void hedgehog(cairo_t* cr, double w, double h, double t, int) {
    legs(cr, 22, 42, h - 12, 2, 9, t, Color::hex(0x6a3a1a));
    // Goes on before the body blob, which then hides the roots of the spines and leaves only their
    // points showing round the back.
    spikes(cr, 34, h - 22, 14, 9, -kPi * 1.05, kPi * 0.15, 9, Color::hex(0x5a3a1a), kInk, 1.2);
    blob(cr, 32, h - 20, 20, 14, Color::hex(0xb07a4a), kInk, kLw);
    ellipsePath(cr, 14, h - 18, 10, 7);
    shade(cr, h - 25, h - 11, Color::hex(0xf0c89a), kInk, kLw);
    circle(cr, 5, h - 18, 2.5);
    fillColor(cr, kInk);
    eye(cr, 16, h - 22, 3);
    (void)w;
}

void piranha(cairo_t* cr, double w, double h, double t, int) {
    // A man-eating flower whose jaws snap as it rises.
    const double open = std::abs(std::sin(kPi * t * 2));
    // The stalk runs to the bottom edge of the picture, so the flower has no visible lower end
    // when it stands in whatever it grows from.
    line(cr, w / 2, h, w / 2, h * 0.45, Color::hex(0x2f8a3a), 6);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, h * 0.8);
        cairo_curve_to(cr, w / 2 + s * 20, h * 0.7, w / 2 + s * 22, h * 0.85, w / 2 + s * 4, h * 0.9);
        fillColor(cr, Color::hex(0x4ab04a), true);
        strokeColor(cr, kInk, 1.5);
    }
    const double cy = h * 0.32;
    for (int jaw = -1; jaw <= 1; jaw += 2) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + 8, cy);
        cairo_rotate(cr, jaw * (0.15 + open * 0.55));
        cairo_new_path(cr);
        // Angles grow clockwise on screen, so pi to 2 pi is the upper half of the disc and 0 to pi
        // the lower. Closing the path adds the straight edge along which the teeth sit.
        cairo_arc(cr, -10, 0, 16, jaw < 0 ? kPi : 0, jaw < 0 ? 2 * kPi : kPi);
        cairo_close_path(cr);
        shade(cr, -16, 16, Color::hex(0xe0302a), kInk, kLw);
        for (int k = 0; k < 4; ++k) {
            const double x = -22 + k * 6;
            polygonPath(cr, {x, 0.0, x + 3, jaw * 5.0, x + 6, 0.0});
            fillColor(cr, Color::hex(0xffffff), true);
            strokeColor(cr, kInk, 0.8);
        }
        // The two white spots belong to the upper half alone. That half is painted first, so the
        // lower one covers it wherever they overlap.
        for (double dx : {-14.0, -4.0})
            if (jaw < 0) {
                circle(cr, dx, -8, 2.5);
                fillColor(cr, Color::hex(0xffffff));
            }
        cairo_restore(cr);
    }
}

void redspider(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2 + 2;
    for (int s = -1; s <= 1; s += 2)
        for (int k = 0; k < 4; ++k) {
            // Four legs per side, fanned 0.45 radians apart from -0.675 to 0.675. The added sway
            // is at most 0.15 and runs one radian later for each leg, so they ripple instead of
            // moving as a block and never cross.
            const double a = (k - 1.5) * 0.45 + std::sin(2 * kPi * t + k) * 0.15;
            // The knee is lifted four pixels and the foot below is pushed six pixels down and
            // further out, which gives each leg its bend. Only x carries the side s, so left and
            // right are mirror images.
            const double x1 = cx + s * 14 * std::cos(a), y1 = cy + 14 * std::sin(a) - 4;
            const double x2 = cx + s * 22 * std::cos(a), y2 = cy + 18 * std::sin(a) + 6;
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
            strokeColor(cr, Color::hex(0x1a0a0a), 2.5);
        }
    blob(cr, cx, cy + 3, 13, 12, Color::hex(0xd82a2a), kInk, kLw);
    blob(cr, cx, cy - 9, 8, 7, Color::hex(0xa01a1a), kInk, kLw);
    for (double dx : {-3.5, 3.5}) eye(cr, cx + dx, cy - 10, 2.6, 0, 0.5);
    polygonPath(cr, {cx - 4, cy + 1, cx + 4, cy + 1, cx, cy + 9});
    fillColor(cr, Color::hex(0xffd23f));
}

void bird(cairo_t* cr, double w, double h, double t, int) {
    blob(cr, 32, h / 2 + 4, 16, 11, Color::hex(0x3a8ae0), kInk, kLw);
    polygonPath(cr, {44, h / 2 + 2, 58, h / 2 - 6, 56, h / 2 + 8});
    shade(cr, h / 2 - 6, h / 2 + 8, Color::hex(0x2a5aa0), kInk, 1.5);
    blob(cr, 16, h / 2 - 2, 9, 8, Color::hex(0x4aa0f0), kInk, kLw);
    polygonPath(cr, {8, h / 2 - 4, 0, h / 2, 8, h / 2 + 1});
    fillColor(cr, Color::hex(0xffb02a), true);
    strokeColor(cr, kInk, 1);
    eye(cr, 14, h / 2 - 4, 2.8);
    // Wings go on last and lie over the body; the bee draws its own first, so its body covers the
    // wing roots.
    wings(cr, 32, h / 2, 20, t, Color::hex(0x8ac8ff));
    (void)w;
}

void frog(cairo_t* cr, double w, double h, double t, int f) {
    // Works from the frame number instead of t: frames 0 to 4 give 0, 0.71, 1, 0.71 and
    // practically 0, so the leap starts and ends on the ground. The 4.0 is tied to the five frames
    // in the roster; a frame 5 would push the body below its resting height.
    const double leap = f == 0 ? 0 : std::sin(kPi * f / 4.0);
    const double by = h - 14 - leap * 6;
    // Hind legs stretch out as it leaps.
    cairo_new_path(cr);
    // The knee moves 8 pixels back and the foot 14, while the foot stays at h - 2, so the leg
    // straightens as the body rises up to 6 pixels.
    cairo_move_to(cr, 40, by);
    cairo_line_to(cr, 50 + leap * 8, by + 10 + leap * 4);
    cairo_line_to(cr, 40 + leap * 14, h - 2);
    strokeColor(cr, kInk, 7);
    cairo_new_path(cr);
    // The same path is built a second time because stroking uses it up. The two copies must stay
    // identical or the ink rim, 1.25 pixels on each side, comes out uneven.
    cairo_move_to(cr, 40, by);
    cairo_line_to(cr, 50 + leap * 8, by + 10 + leap * 4);
    cairo_line_to(cr, 40 + leap * 14, h - 2);
    strokeColor(cr, Color::hex(0x3aa03a), 4.5);
    blob(cr, 30, by - 4, 20, 13, Color::hex(0x4cc04c), kInk, kLw);
    ellipsePath(cr, 26, by + 2, 12, 6);
    fillColor(cr, Color::hex(0xe8f8a0));
    line(cr, 16, by + 4, 12 - leap * 6, h - 2, Color::hex(0x3aa03a), 4);
    for (double x : {16.0, 30.0}) {
        blob(cr, x, by - 16, 6, 6, Color::hex(0x4cc04c), kInk, 1.5);
        eye(cr, x, by - 17, 3.6);
    }
    mouth(cr, 14, by - 4, 10, false);
    (void)t;
    (void)w;
}

void bee(cairo_t* cr, double w, double h, double t, int) {
    const double cy = h / 2 + 4 + std::sin(2 * kPi * t) * 2;
    // Doubling t gives two wingbeats per loop, against one for the bird. Over the five frames the
    // phase is 0, 0.4, 0.8, 1.2 and 1.6, and the next loop starts again on a whole beat.
    wings(cr, 30, cy - 8, 18, t * 2, Color::hex(0xdff4ff, 0.85));
    blob(cr, 32, cy, 16, 11, Color::hex(0xffd23f), kInk, kLw);
    for (double x : {28.0, 36.0}) line(cr, x, cy - 10, x + 2, cy + 10, Color::hex(0x2a1a10), 4);
    polygonPath(cr, {47, cy - 2, 56, cy + 2, 47, cy + 4});
    fillColor(cr, kInk);
    blob(cr, 14, cy - 2, 9, 8, Color::hex(0x3a2a1a), kInk, kLw);
    eye(cr, 11, cy - 3, 3);
    line(cr, 12, cy - 9, 6, cy - 17, kInk, 1.5);
    (void)w;
}

void fish(cairo_t* cr, double w, double h, double t, int) {
    // A red carp leaping upward, tail flicking.
    const double bend = std::sin(2 * kPi * t) * 0.3;
    cairo_save(cr);
    // From here the fish is drawn round the centre of the picture, so the single rotation below
    // tilts body, fins and tail together; the bend adds less than 0.1 radian to it.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -kPi / 3 + bend * 0.3);
    // Dorsal fin on the back.
    polygonPath(cr, {-10, -8, 0, -16, 8, -8});
    shade(cr, -16, -8, Color::hex(0xff9a40), kInk, 1.2);
    // Both outer corners of the tail shift by the same amount, up to 2.4 pixels, while its root at
    // x = 14 stays attached to the body.
    polygonPath(cr, {14, 0, 26, -10 - bend * 8, 26, 10 - bend * 8});
    shade(cr, -12, 12, Color::hex(0xff7a30), kInk, 1.5);
    blob(cr, -2, 0, 18, 10, Color::hex(0xff5a2a), kInk, kLw);
    for (double x : {-6.0, 2.0, 10.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, 0, 4, -kPi / 2, kPi / 2);
        strokeColor(cr, Color::hex(0xffd0a0), 1);
    }
    eye(cr, -12, -3, 3);
    line(cr, -19, 3, -25, 6, Color::hex(0xffb02a), 1.5);
    cairo_restore(cr);
}

void dragoncannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x9a9a9a));
    const double r = recoil(t);
    // Follows the same curve as recoil without its factor of 4, so the jaws part exactly as the
    // head is thrown back: each jaw tip moves up to 4 pixels, one up and one down, and both are
    // shut again from t = 0.625.
    const double open = std::sin(kPi * std::min(1.0, t * 1.6));
    // A stone dragon head, mouth as the muzzle.
    blob(cr, 34 + r, h - 32, 18, 14, Color::hex(0x5ab07a), kInk, kLw);
    polygonPath(cr, {20 + r, h - 40, 4 + r, h - 36 - open * 4, 6 + r, h - 30, 20 + r, h - 30});
    shade(cr, h - 42, h - 28, Color::hex(0x5ab07a), kInk, kLw);
    polygonPath(cr, {20 + r, h - 28, 6 + r, h - 26 + open * 4, 20 + r, h - 20});
    shade(cr, h - 28, h - 18, Color::hex(0x4a9a6a), kInk, kLw);
    for (int s : {0, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 38 + r + s * 6, h - 44);
        cairo_curve_to(cr, 44 + r + s * 6, h - 54, 48 + r + s * 6, h - 56, 52 + r + s * 6, h - 58);
        strokeColor(cr, Color::hex(0xf5b93a), 3);
    }
    eye(cr, 26 + r, h - 40, 3.5);
    line(cr, 12 + r, h - 38, 2 + r, h - 46, Color::hex(0xf5b93a), 1.5);
    // The flash keeps a fixed place at the resting muzzle and does not add r, so the head draws
    // away from it as the shot goes off.
    muzzleFlash(cr, 5, h - 30, t, Color::hex(0xff8a2a));
}

void mousecannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x8a6a4a));
    // Moves only the tube and its rings; the rat keeps still. In five frames the tube slides right
    // by 0, 3.4, 3.6, 0.5 and 0 pixels, away from the muzzle on the left.
    const double r = recoil(t);
    // A rat gunner carrying a bamboo tube on its shoulder.
    blob(cr, 40, h - 26, 13, 11, Color::hex(0x9a9aaa), kInk, kLw);
    cairo_new_path(cr);
    cairo_move_to(cr, 52, h - 22);
    cairo_curve_to(cr, 60, h - 28, 62, h - 40, 56, h - 46);
    strokeColor(cr, Color::hex(0xe8a0a0), 2);
    blob(cr, 32, h - 40, 10, 9, Color::hex(0xaaaabb), kInk, kLw);
    circle(cr, 38, h - 50, 5);
    fillColor(cr, Color::hex(0xf0b0c0), true);
    strokeColor(cr, kInk, 1.2);
    eye(cr, 28, h - 42, 2.6);
    circle(cr, 22, h - 38, 2);
    fillColor(cr, Color::hex(0xff80a0));
    // The tube follows the rat in paint order, so it lies across the animal's body.
    roundedRectPath(cr, 4 + r, h - 34, 34, 9, 3);
    shade(cr, h - 34, h - 25, Color::hex(0x8ac04a), kInk, kLw);
    for (double x : {14.0, 26.0}) line(cr, x + r, h - 34, x + r, h - 25, Color::hex(0x4a7a2a), 1.5);
    muzzleFlash(cr, 4, h - 30, t, Color::hex(0xffc04a));
    (void)w;
}

// ---------------------------------------------------------------- map 1 ----
void immortality(cairo_t* cr, double w, double h, double t, int) {
    // A ginseng-fruit child: chubby, with a leaf sprout on its head.
    legs(cr, 26, 36, h - 12, 2, 10, t, Color::hex(0xe8c890));
    blob(cr, 31, h - 24, 13, 14, Color::hex(0xf6d7a0), kInk, kLw);
    blob(cr, 30, h - 42, 11, 10, Color::hex(0xf9e0b4), kInk, kLw);
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, 31, h - 52);
        // The fixed half radian has the sign of s and spreads the two leaves apart. The sway has
        // no s, so both lean the same way at the same moment.
        cairo_rotate(cr, s * 0.5 + std::sin(2 * kPi * t) * 0.1);
        ellipsePath(cr, 0, -7, 4, 8);
        // The transform ends before shading, because the shade range below is given in picture
        // coordinates and not in those of the turned leaf.
        cairo_restore(cr);
        shade(cr, h - 66, h - 50, Color::hex(0x5ac04a), kInk, 1.2);
    }
    eye(cr, 25, h - 43, 2.5);
    eye(cr, 33, h - 43, 2.5);
    circle(cr, 22, h - 38, 2.2);
    fillColor(cr, Color::hex(0xff9a9a, 0.8));
    mouth(cr, 27, h - 37, 5, false);
    (void)w;
}

void vine(cairo_t* cr, double w, double h, double t, int f) {
    // Grows from the bottom: frame 0 a sprout, the last frame a full thorny vine.
    const double grow = 0.2 + 0.8 * f / 5.0;
    const double top = h - (h - 6) * grow;
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, h);
    // The wave is measured from the ground, h - y, so the part already grown keeps its shape from
    // frame to frame. Steps of four pixels can stop just short of top; the flower head painted
    // there covers the gap.
    for (double y = h; y >= top; y -= 4) cairo_line_to(cr, w / 2 + std::sin((h - y) * 0.12) * 8, y);
    strokeColor(cr, kInk, 8);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, h);
    for (double y = h; y >= top; y -= 4) cairo_line_to(cr, w / 2 + std::sin((h - y) * 0.12) * 8, y);
    strokeColor(cr, Color::hex(0x3a8a2a), 5);
    // Counting starts from the ground in every frame, so a thorn stays where it first appeared.
    // The height of 96 gives one thorn at y = 88 on frame 0 and eight, from 88 up to 18, on frame
    // 5.
    for (double y = h - 8; y > top + 4; y -= 10) {
        const double x = w / 2 + std::sin((h - y) * 0.12) * 8;
        // Whole tens of y pick the side: 88 gives 8 and points left, 78 gives 7 and points right.
        // As y falls by ten each time, the sides alternate.
        const int s = (static_cast<int>(y) / 10) % 2 ? 1 : -1;
        polygonPath(cr, {x, y - 3, x + s * 9, y - 5, x, y + 2});
        fillColor(cr, Color::hex(0xe8e0a0), true);
        strokeColor(cr, kInk, 0.8);
    }
    const double x = w / 2 + std::sin((h - top) * 0.12) * 8;
    blob(cr, x, top + 2, 7 + 2 * grow, 6 + 2 * grow, Color::hex(0xc03a8a), kInk, 1.5);
    eye(cr, x - 2, top + 1, 2.4);
    (void)t;
}

// The roster gives this one a single frame, so the phase and frame number are left unnamed and
// nothing here may depend on them.
void stormCloud(cairo_t* cr, double w, double h, double, int) {
    cloudPath(cr, w / 2, h / 2, w - 6, h * 0.7, 3);
    fillOutlined(cr, 0, h, Color::hex(0x8a8aa0), Color::hex(0x4a4a60), kInk, 1.8);
    eye(cr, w / 2 - 10, h / 2, 4, -0.3, 0.3);
    eye(cr, w / 2 + 6, h / 2, 4, -0.3, 0.3);
    // The brows are highest at their outer ends and drop three pixels towards the middle, which
    // gives the scowl.
    line(cr, w / 2 - 16, h / 2 - 7, w / 2 - 6, h / 2 - 4, kInk, 2);
    line(cr, w / 2 + 12, h / 2 - 7, w / 2 + 2, h / 2 - 4, kInk, 2);
    mouth(cr, w / 2 - 2, h / 2 + 9, 9, true);
}

void elffish(cairo_t* cr, double w, double h, double t, int) {
    // A glowing fish spirit with long fins.
    circle(cr, w / 2, h / 2, 24);
    // The halo fades to zero alpha at its edge and goes on before the fish, so it shows only
    // around the body.
    fillRadial(cr, w / 2, h / 2, 24, Color::hex(0xb0f0ff, 0.5), Color::hex(0xb0f0ff, 0));
    const double flick = std::sin(2 * kPi * t) * 5;
    polygonPath(cr, {42, h / 2, 58, h / 2 - 12 + flick, 54, h / 2, 58, h / 2 + 12 + flick});
    shade(cr, h / 2 - 12, h / 2 + 12, Color::hex(0x9a6aff), kInk, 1.5);
    blob(cr, 28, h / 2, 17, 10, Color::hex(0x5ad0e0), kInk, kLw);
    cairo_new_path(cr);
    cairo_move_to(cr, 24, h / 2 - 9);
    cairo_curve_to(cr, 30, h / 2 - 24 - flick, 40, h / 2 - 20, 40, h / 2 - 6);
    fillColor(cr, Color::hex(0xc0a0ff, 0.9), true);
    strokeColor(cr, kInk, 1.2);
    eye(cr, 17, h / 2 - 2, 3.4);
    (void)w;
}

void gourdcannon(cairo_t* cr, double w, double h, double t, int f) {
    plinth(cr, w, h, Color::hex(0x7a5a3a));
    // Frame 0 is the rest and frame 1 the shot. A more negative angle turns anticlockwise on
    // screen, so firing tips the gourd further to the left.
    const double tilt = f == 1 ? -0.35 : -0.15;
    cairo_save(cr);
    cairo_translate(cr, 34, h - 16);
    cairo_rotate(cr, tilt);
    blob(cr, 0, -14, 14, 13, Color::hex(0xe8a83a), kInk, kLw);
    blob(cr, -10, -30, 9, 8, Color::hex(0xf0b84a), kInk, kLw);
    cairo_rectangle(cr, -24, -33, 8, 6);
    shade(cr, -33, -27, Color::hex(0x8a5a2a), kInk, 1.2);
    line(cr, -4, -22, 6, -22, Color::hex(0xc8352b), 3);
    cairo_restore(cr);
    // Comes after the restore, since the position is in picture coordinates. The constant 0.5 lies
    // inside the time window of muzzleFlash, so the frame test alone decides whether the flash
    // appears.
    if (f == 1) muzzleFlash(cr, 8, h - 52, 0.5, Color::hex(0xffe04a));
    (void)w;
    (void)t;
}

void cacticannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0xc89a5a));
    // The sine is not negative for t from 0 to 1, so the cactus only shrinks. Its four frames give
    // 1, 0.92, 0.88 and 0.92 of the full height.
    const double squash = 1 - 0.12 * std::sin(kPi * t);
    cairo_save(cr);
    // With the origin on top of the plinth, scaling leaves the foot of the cactus in place and
    // lowers the rest.
    cairo_translate(cr, w / 2, h - 16);
    cairo_scale(cr, 1, squash);
    roundedRectPath(cr, -11, -40, 22, 40, 10);
    shade(cr, -40, 0, Color::hex(0x4aa04a), kInk, kLw);
    roundedRectPath(cr, 10, -30, 12, 8, 4);
    roundedRectPath(cr, 18, -38, 6, 14, 3);
    shade(cr, -38, -22, Color::hex(0x4aa04a), kInk, 1.5);
    for (double y = -34; y < -4; y += 7)
        for (double x : {-7.0, 0.0, 7.0}) line(cr, x, y, x + 2, y - 2, Color::hex(0xf0f0c0), 1);
    cairo_restore(cr);
    // Face and flower are drawn outside the scaled block to stay round. They multiply their
    // heights by squash themselves to follow the body down; the eye drops about 4.8 pixels at the
    // lowest point.
    eye(cr, w / 2 - 5, h - 40 * squash, 2.8);
    mouth(cr, w / 2 - 9, h - 30 * squash, 6, t > 0.2 && t < 0.8);
    circle(cr, w / 2 + 2, h - 58 * squash, 4);
    fillColor(cr, Color::hex(0xff7ab0));
}

// ---------------------------------------------------------------- map 2 ----
void seaurchin(cairo_t* cr, double w, double h, double t, int) {
    const double pulse = 1 + 0.12 * std::sin(2 * kPi * t);
    // The spines start 13 from the centre, under the body of radius 15 painted next. Only their
    // length pulses, from about 8.8 to 11.2 pixels at most.
    spikes(cr, w / 2, h / 2, 13, 10 * pulse, 0, 2 * kPi, 16, Color::hex(0x6a2a8a), kInk, 1.1);
    blob(cr, w / 2, h / 2, 15, 15, Color::hex(0x9a4ac0), kInk, kLw);
    eye(cr, w / 2 - 6, h / 2 - 2, 3.5);
    eye(cr, w / 2 + 5, h / 2 - 2, 3.5);
    mouth(cr, w / 2 - 1, h / 2 + 6, 6, false);
}

void turtle(cairo_t* cr, double w, double h, double t, int) {
    legs(cr, 20, 44, h - 14, 2, 10, t, Color::hex(0x5aa05a));
    spikes(cr, 34, h - 20, 15, 7, -kPi, 0, 7, Color::hex(0xe0d8a0), kInk, 1);
    cairo_new_path(cr);
    // The half circle from pi to 2 pi is the upper one; closing it makes the flat underside of the
    // shell. The spikes painted before it cover the same upper half.
    cairo_arc(cr, 34, h - 16, 18, kPi, 2 * kPi);
    cairo_close_path(cr);
    shade(cr, h - 34, h - 14, Color::hex(0x3a7a5a), kInk, kLw);
    for (double x : {26.0, 34.0, 42.0}) {
        circle(cr, x, h - 24, 3.5);
        strokeColor(cr, Color::hex(0x8ac08a), 1.2);
    }
    blob(cr, 12, h - 20, 9, 7, Color::hex(0x6ac06a), kInk, kLw);
    eye(cr, 9, h - 22, 3);
    for (double x : {8.0, 14.0}) line(cr, x, h - 26, x - 3, h - 32, Color::hex(0xf5b93a), 2);
    (void)w;
}

void crab(cairo_t* cr, double w, double h, double t, int) {
    // Each side gets its own three legs, counted outward from the body. Half a cycle of difference
    // turns the swing of the right side round, so left and right legs move as mirror images.
    for (int s = -1; s <= 1; s += 2) legs(cr, w / 2 + s * 6, w / 2 + s * 16, h - 16, 3, 10, t + (s > 0 ? 0.5 : 0), Color::hex(0xd04a2a));
    blob(cr, w / 2, h - 22, 19, 11, Color::hex(0xe85a3a), kInk, kLw);
    const double pinch = std::abs(std::sin(2 * kPi * t)) * 0.4;
    for (int s = -1; s <= 1; s += 2) {
        const double cx = w / 2 + s * 22, cy = h - 36;
        line(cr, w / 2 + s * 12, h - 28, cx, cy + 4, Color::hex(0xd04a2a), 4);
        cairo_new_path(cr);
        // An arc with a notch of 2 * pinch in it: closed when pinch is 0 and at most 0.8 radians
        // wide. The line to the centre turns the gap into a wedge. The offset of 0.5 is not
        // mirrored, so both claws open up and slightly to the left.
        cairo_arc(cr, cx, cy, 7, -kPi / 2 - 0.5 + pinch, 3 * kPi / 2 - 0.5 - pinch);
        cairo_line_to(cr, cx, cy);
        cairo_close_path(cr);
        shade(cr, cy - 7, cy + 7, Color::hex(0xf06a4a), kInk, 1.5);
    }
    for (double dx : {-6.0, 6.0}) {
        line(cr, w / 2 + dx, h - 30, w / 2 + dx, h - 38, kInk, 1.5);
        eye(cr, w / 2 + dx, h - 39, 3);
    }
}

void jellyfish(cairo_t* cr, double w, double h, double t, int) {
    const double pulse = std::sin(2 * kPi * t);
    // Tentacles first: the bell painted afterwards hides their upper ends. The two control points
    // move in opposite directions, which puts an S-shaped wave in each one.
    for (int k = 0; k < 5; ++k) {
        const double x = w / 2 - 12 + k * 6;
        cairo_new_path(cr);
        cairo_move_to(cr, x, h * 0.45);
        cairo_curve_to(cr, x + 4 * pulse, h * 0.6, x - 4 * pulse, h * 0.75, x + 2 * pulse, h - 4);
        strokeColor(cr, Color::hex(0xff9ad0, 0.9), 2);
    }
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.45);
    // Width and height change in opposite directions by up to a tenth, so the bell flattens as it
    // spreads.
    cairo_scale(cr, 1 + 0.1 * pulse, 1 - 0.1 * pulse);
    cairo_arc(cr, 0, 0, 18, kPi, 2 * kPi);
    cairo_curve_to(cr, 12, 6, -12, 6, -18, 0);
    // Saving and restoring in cairo covers the transform but not the path, so the outline built
    // under the scale is still there to fill and stroke, now with an undistorted line width.
    cairo_restore(cr);
    fillVertical(cr, h * 0.2, h * 0.5, Color::hex(0xffd0f0, 0.95), Color::hex(0xd06ac0, 0.85), true);
    strokeColor(cr, kInk, 1.5);
    eye(cr, w / 2 - 6, h * 0.36, 2.6, 0, 0.3);
    eye(cr, w / 2 + 5, h * 0.36, 2.6, 0, 0.3);
}

void shrimp(cairo_t* cr, double w, double h, double t, int) {
    // A shrimp soldier: curled body, flicking tail, a little spear.
    const double flick = std::sin(2 * kPi * t) * 0.35;
    // Runs from the tail tip to the body so that each nearer segment overlaps the one behind it.
    for (int k = 4; k >= 0; --k) {
        // The flick is weighted by k / 4: none at the root and the full 0.35 radians at the tip,
        // so the tail bends and does not turn stiffly.
        const double a = -0.4 + k * 0.55 + flick * k / 4;
        // The factor k / 4 also widens the curl outward. Segment 0 sits exactly at 30, h / 2; with
        // no flick, segment 4 has an angle of 1.8 and lands near 34, h / 2 + 14, under the body.
        const double x = 30 + 16 * std::cos(a) * (k / 4.0) + k * 2, y = h / 2 + 14 * std::sin(a) * (k / 4.0);
        blob(cr, x, y, 8 - k * 0.6, 7 - k * 0.5, Color::hex(0xff8a6a), kInk, 1.5);
    }
    blob(cr, 18, h / 2 - 2, 10, 8, Color::hex(0xff9a7a), kInk, kLw);
    eye(cr, 13, h / 2 - 6, 3);
    for (int k = 0; k < 2; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, 10, h / 2 - 4);
        cairo_curve_to(cr, 0, h / 2 - 20 - k * 4, 10, h / 2 - 24, 20 + k * 6, h / 2 - 28);
        strokeColor(cr, Color::hex(0xd04a2a), 1.2);
    }
    line(cr, 4, h / 2 + 12, 24, h / 2 - 2, Color::hex(0x8a6a3a), 2);
    polygonPath(cr, {4, h / 2 + 12, 1, h / 2 + 16, 7, h / 2 + 14});
    fillColor(cr, Color::hex(0xd0d8e0));
    (void)w;
}

void yasha(cairo_t* cr, double w, double h, double t, int) {
    // A blue-skinned yaksha of the sea with a trident, spiky hair.
    const double bob = std::sin(2 * kPi * t) * 2;
    cairo_new_path(cr);
    cairo_move_to(cr, 22, h - 24 + bob);
    cairo_curve_to(cr, 30, h - 2, 44, h - 8, 54, h - 2 + bob);
    cairo_curve_to(cr, 46, h - 16, 42, h - 22, 40, h - 26 + bob);
    fillColor(cr, Color::hex(0x2a8a9a), true);
    strokeColor(cr, kInk, 1.5);
    blob(cr, 32, h - 30 + bob, 12, 12, Color::hex(0x3a9ac0), kInk, kLw);
    spikes(cr, 30, h - 44 + bob, 8, 8, -kPi, 0, 5, Color::hex(0x2ad0a0), kInk, 1);
    blob(cr, 30, h - 44 + bob, 9, 8, Color::hex(0x4ab0d8), kInk, kLw);
    eye(cr, 26, h - 46 + bob, 2.8);
    polygonPath(cr, {20, h - 40 + bob, 30, h - 40 + bob, 25, h - 36 + bob});
    fillColor(cr, Color::hex(0xffffff));
    // The trident leaves out bob, so it stands still while the body rises and falls beside it.
    line(cr, 6, h - 6, 16, h - 52, Color::hex(0x8a6a3a), 2.5);
    // Three prongs as separate pieces of one path: every move_to lifts the pen, and a single
    // stroke draws them all.
    cairo_new_path(cr);
    cairo_move_to(cr, 10, h - 50);
    cairo_line_to(cr, 17, h - 60);
    cairo_move_to(cr, 16, h - 52);
    cairo_line_to(cr, 18, h - 63);
    cairo_move_to(cr, 22, h - 54);
    cairo_line_to(cr, 19, h - 62);
    strokeColor(cr, Color::hex(0xd0d8e0), 2.5);
    (void)w;
}

void murloc(cairo_t* cr, double w, double h, double t, int) {
    legs(cr, 26, 36, h - 14, 2, 12, t, Color::hex(0x3a9a7a));
    blob(cr, 31, h - 30, 14, 17, Color::hex(0x4ab890), kInk, kLw);
    ellipsePath(cr, 30, h - 26, 8, 10);
    fillColor(cr, Color::hex(0xd8f0c0));
    spikes(cr, 36, h - 42, 8, 7, -kPi * 0.8, -kPi * 0.1, 4, Color::hex(0xf07a3a), kInk, 1);
    eye(cr, 22, h - 38, 4.4);
    mouth(cr, 18, h - 28, 9, true);
    line(cr, 18, h - 24, 12, h - 18 + std::sin(2 * kPi * t) * 4, Color::hex(0x3a9a7a), 4);
    (void)w;
}

// Serves both the idle swim and the attack. The phase t always drives the tentacles; attack and f
// drive the swelling of head and siphon, which stays at rest while attack is false.
void octopus(cairo_t* cr, double w, double h, double t, int, bool attack, int f) {
    const double wave = std::sin(2 * kPi * t);
    for (int k = 0; k < 5; ++k) {
        const double x = w / 2 - 14 + k * 7;
        cairo_new_path(cr);
        cairo_move_to(cr, x, h * 0.55);
        // Ends fan out with (k - 2) * 4, from 8 pixels left to 8 right of their roots. The
        // coordinates appear twice, for the ink and for the colour, and must match.
        cairo_curve_to(cr, x + 6 * wave, h * 0.7, x - 6 * wave, h * 0.8, x + (k - 2) * 4, h - 4);
        strokeColor(cr, kInk, 6);
        cairo_new_path(cr);
        cairo_move_to(cr, x, h * 0.55);
        cairo_curve_to(cr, x + 6 * wave, h * 0.7, x - 6 * wave, h * 0.8, x + (k - 2) * 4, h - 4);
        strokeColor(cr, Color::hex(0xc05ac0), 4);
    }
    // The 7.0 is the last index of the eight attack frames made in mapEnemies: puff goes 0, 0.43,
    // 0.78, 0.97 and back the same way. Changing the count there means changing it here.
    const double puff = attack ? std::sin(kPi * f / 7.0) : 0;
    blob(cr, w / 2 + 2, h * 0.38, 18 + puff * 3, 16 + puff * 2, Color::hex(0xd06ad0), kInk, kLw);
    eye(cr, w / 2 - 6, h * 0.38, 3.6);
    eye(cr, w / 2 + 6, h * 0.38, 3.6);
    // Attacking: the siphon swells and ink spurts to the left.
    ellipsePath(cr, w / 2 - 14 - puff * 3, h * 0.48, 5 + puff * 3, 3 + puff * 2);
    fillColor(cr, Color::hex(0xa04aa0), true);
    strokeColor(cr, kInk, 1.2);
    // Ink is visible only on attack frames 2 to 5, where puff passes 0.5; its drop grows and
    // shrinks with the same value, from about 3.1 to 3.9 in radius.
    if (attack && puff > 0.5) {
        circle(cr, 6, h * 0.48, 4 * puff);
        fillColor(cr, Color::hex(0x1a1020));
    }
}

void actinia(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0xc09070));
    const double open = std::sin(kPi * t);
    cairo_rectangle(cr, w / 2 - 12, h - 34, 24, 20);
    shade(cr, h - 34, h - 14, Color::hex(0xff7a6a), kInk, kLw);
    for (int k = 0; k < 7; ++k) {
        // The half step keeps the seven arms inside the upper half circle, from about 13 degrees
        // above the left horizon to 13 above the right, with arm 3 straight up.
        const double a = -kPi + kPi * (k + 0.5) / 7;
        const double len = 12 + open * 6;
        const double x1 = w / 2 + 10 * std::cos(a), y1 = h - 34;
        // Opening lengthens the arms from 12 to 18 and at the same time drags every tip 6 pixels
        // to the left, so the whole crown leans in the direction of fire.
        const double x2 = w / 2 + len * 1.3 * std::cos(a) - 6 * open, y2 = h - 34 + len * std::sin(a) * 1.2;
        line(cr, x1, y1, x2, y2, kInk, 6);
        line(cr, x1, y1, x2, y2, Color::hex(0xffb0d0), 4);
        circle(cr, x2, y2, 2.5);
        fillColor(cr, Color::hex(0xffe0f0));
    }
    eye(cr, w / 2 - 5, h - 26, 2.6);
    eye(cr, w / 2 + 5, h - 26, 2.6);
}

void seahorse(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x7ab0c0));
    // The body and head use r, but the curled tail does not, so the animal rocks back while held
    // to its plinth. With six frames the shift is 0, 3, 4, 2.4, 0 and 0, and the flash lasts one
    // frame longer than the recoil.
    const double r = recoil(t);
    cairo_new_path(cr);
    cairo_move_to(cr, 34, h - 16);
    cairo_curve_to(cr, 50, h - 16, 48, h - 30, 38, h - 28);
    strokeColor(cr, Color::hex(0xe8a030), 5);
    blob(cr, 34 + r, h - 32, 9, 12, Color::hex(0xf0b040), kInk, kLw);
    blob(cr, 28 + r, h - 46, 9, 7, Color::hex(0xf0b848), kInk, kLw);
    roundedRectPath(cr, 8 + r, h - 48, 16, 6, 3);
    shade(cr, h - 48, h - 42, Color::hex(0xf0b848), kInk, 1.5);
    spikes(cr, 36 + r, h - 40, 9, 5, -kPi * 0.5, kPi * 0.3, 4, Color::hex(0xff7a3a), kInk, 1);
    eye(cr, 28 + r, h - 48, 2.8);
    muzzleFlash(cr, 7, h - 45, t, Color::hex(0x8ae0ff));
    (void)w;
}

// ---------------------------------------------------------------- map 3 ----
void skull(cairo_t* cr, double w, double h, double t, int) {
    // A rolling skull that clacks its jaw.
    const double bob = std::abs(std::sin(2 * kPi * t)) * 3;
    // Runs at twice the pace of bob, so the jaw drops four times per loop while the skull lifts
    // twice.
    const double jaw = std::abs(std::sin(4 * kPi * t)) * 4;
    // The jaw is painted before the skull, which overlaps its upper edge; it shares bob with the
    // skull and adds its own drop.
    roundedRectPath(cr, 18, h - 16 - bob + jaw, 24, 12, 4);
    shade(cr, h - 16, h, Color::hex(0xe8e0cc), kInk, kLw);
    circle(cr, 30, h - 30 - bob, 17);
    shade(cr, h - 47, h - 13, Color::hex(0xf0ead8), kInk, kLw);
    for (double x : {22.0, 34.0}) {
        ellipsePath(cr, x, h - 30 - bob, 5, 6);
        fillColor(cr, Color::hex(0x1a1018));
        circle(cr, x - 1, h - 30 - bob, 1.6);
        fillColor(cr, Color::hex(0x7cff9a));
    }
    polygonPath(cr, {27, h - 20 - bob, 30, h - 24 - bob, 33, h - 20 - bob});
    fillColor(cr, Color::hex(0x1a1018));
    // Each tooth line begins on the skull and ends on the jaw, so the five lines stretch as the
    // mouth opens and no gap appears.
    for (double x = 21; x < 40; x += 4) line(cr, x, h - 16 - bob, x, h - 12 - bob + jaw, kInk, 1.2);
    (void)w;
}

void ghost(cairo_t* cr, double w, double h, double t, int) {
    const double wave = std::sin(2 * kPi * t);
    cairo_new_path(cr);
    cairo_move_to(cr, 12, h * 0.45);
    // The radius w / 2 - 12 makes the dome end exactly at x = 12 and x = w - 12, so it joins the
    // straight sides.
    cairo_arc(cr, w / 2, h * 0.42, w / 2 - 12, kPi, 2 * kPi);
    cairo_line_to(cr, w - 12, h - 10);
    for (int k = 0; k < 4; ++k) {
        // The hem is drawn from right to left because the dome ends on the right. For a width of
        // 60 the scallops finish at 39, 30, 21 and 12, and the last one is back under the left
        // side, ready for the path to close.
        const double x = w - 12 - (k + 1) * (w - 24) / 4;
        cairo_curve_to(cr, x + 6, h - 2 + wave * 3, x + 2, h - 14 - wave * 3, x, h - 8 + (k % 2) * 3 * wave);
    }
    cairo_close_path(cr);
    fillVertical(cr, 0, h, Color::hex(0xffffff, 0.95), Color::hex(0xb8c8e8, 0.75), true);
    strokeColor(cr, Color::hex(0x5a6a8a), 1.8);
    eye(cr, w / 2 - 8, h * 0.4, 4, -0.5, 0.2);
    eye(cr, w / 2 + 4, h * 0.4, 4, -0.5, 0.2);
    mouth(cr, w / 2 - 4, h * 0.56, 8, true);
    line(cr, 12, h * 0.55, 4, h * 0.6 - wave * 4, Color::hex(0xe0e8f8), 5);
}

// Used for the walk and for the attack. While attacking, the legs are given a fixed phase of 0 and
// stand still, and f instead of t turns the axe.
void kito(cairo_t* cr, double w, double h, double t, int, bool attack, int f) {
    // A horned demon with an axe; attacking, the axe swings overhead.
    if (!attack) legs(cr, 26, 38, h - 16, 2, 14, t, Color::hex(0x8a2a2a));
    else legs(cr, 26, 38, h - 16, 2, 14, 0, Color::hex(0x8a2a2a));
    blob(cr, 32, h - 26, 13, 12, Color::hex(0xc83a3a), kInk, kLw);
    spikes(cr, 34, h - 28, 12, 5, -kPi * 0.6, kPi * 0.2, 5, Color::hex(0xe8e0c0), kInk, 0.8);
    blob(cr, 28, h - 44, 11, 10, Color::hex(0xd84a4a), kInk, kLw);
    for (int s = -1; s <= 1; s += 2) {
        polygonPath(cr, {28 + s * 6.0, h - 52, 28 + s * 10.0, h - 62, 28 + s * 2.0, h - 53});
        fillColor(cr, Color::hex(0xf0e8c8), true);
        strokeColor(cr, kInk, 1);
    }
    eye(cr, 24, h - 46, 3);
    mouth(cr, 22, h - 38, 7, true);
    // Over the seven attack frames the angle goes from -1.6, pointing left, past upright to 1.0,
    // leaning right, about 0.43 per frame; the 6.0 is the last index and must match the count in
    // mapEnemies. When walking the axe only rocks 0.2 either side of -0.5.
    const double swing = attack ? (-1.6 + 2.6 * f / 6.0) : -0.5 + std::sin(2 * kPi * t) * 0.2;
    cairo_save(cr);
    // The origin is the hand, so the handle and blade, drawn upright above it, turn round the
    // grip.
    cairo_translate(cr, 36, h - 32);
    cairo_rotate(cr, swing);
    line(cr, 0, 0, 0, -24, Color::hex(0x6a4a2a), 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -24);
    cairo_curve_to(cr, -12, -30, -14, -16, -2, -16);
    cairo_close_path(cr);
    shade(cr, -30, -16, Color::hex(0xc8ccd8), kInk, 1.5);
    cairo_restore(cr);
    (void)w;
}

void zombie(cairo_t* cr, double w, double h, double t, int f) {
    // A hopping jiangshi in a Qing robe, arms out, a talisman on the forehead.
    const double hop = std::abs(std::sin(kPi * f / 4.0)) * 5;
    // All parts are placed from y0, so the figure rises stiffly as one piece.
    const double y0 = h - hop;
    cairo_rectangle(cr, 22, y0 - 12, 7, 12);
    cairo_rectangle(cr, 32, y0 - 12, 7, 12);
    fillColor(cr, Color::hex(0x1a1a2a));
    roundedRectPath(cr, 18, y0 - 38, 26, 28, 4);
    shade(cr, y0 - 38, y0 - 10, Color::hex(0x3a4a8a), kInk, kLw);
    line(cr, 31, y0 - 38, 31, y0 - 10, Color::hex(0xf5b93a), 1.5);
    for (double dy : {-34.0, -28.0}) {
        roundedRectPath(cr, 0, y0 + dy, 22, 6, 3);
        shade(cr, y0 + dy, y0 + dy + 6, Color::hex(0x3a4a8a), kInk, 1.5);
    }
    blob(cr, 30, y0 - 46, 10, 10, Color::hex(0xb8d0b0), kInk, kLw);
    cairo_rectangle(cr, 19, y0 - 60, 22, 7);
    shade(cr, y0 - 60, y0 - 53, Color::hex(0x1a1a2a), kInk, 1.2);
    // The paper covers part of the face, which is why it follows the head and hat; the eye comes
    // last and stays visible.
    cairo_rectangle(cr, 24, y0 - 55, 8, 16);
    fillColor(cr, Color::hex(0xf5d23a), true);
    strokeColor(cr, kInk, 0.8);
    line(cr, 26, y0 - 52, 30, y0 - 42, Color::hex(0xd02a2a), 1.2);
    eye(cr, 23, y0 - 44, 2.2, -0.6);
    (void)t;
    (void)w;
}

void tau(cairo_t* cr, double w, double h, double t, int) {
    // Ox-head, the underworld guard, running with a pitchfork.
    legs(cr, 26, 38, h - 18, 2, 16, t, Color::hex(0x4a3a3a));
    roundedRectPath(cr, 20, h - 40, 22, 24, 5);
    shade(cr, h - 40, h - 16, Color::hex(0x5a5a6a), kInk, kLw);
    blob(cr, 24, h - 46, 12, 10, Color::hex(0x6a4a3a), kInk, kLw);
    ellipsePath(cr, 14, h - 42, 7, 6);
    shade(cr, h - 48, h - 36, Color::hex(0xc89a8a), kInk, 1.5);
    for (int s = -1; s <= 1; s += 2) {
        // Horns are made like the other limbs, ink at 5 and bone at 3 over the same curve, leaving
        // one pixel of rim on each side.
        cairo_new_path(cr);
        cairo_move_to(cr, 24 + s * 7, h - 54);
        cairo_curve_to(cr, 24 + s * 14, h - 58, 24 + s * 14, h - 64, 24 + s * 10, h - 66);
        strokeColor(cr, kInk, 5);
        cairo_new_path(cr);
        cairo_move_to(cr, 24 + s * 7, h - 54);
        cairo_curve_to(cr, 24 + s * 14, h - 58, 24 + s * 14, h - 64, 24 + s * 10, h - 66);
        strokeColor(cr, Color::hex(0xf0e8d0), 3);
    }
    eye(cr, 20, h - 49, 2.6);
    circle(cr, 12, h - 41, 3);
    strokeColor(cr, Color::hex(0xf5b93a), 1.5);
    // Only the far end of the shaft moves, by two pixels, so the fork pivots round its left end as
    // he runs.
    line(cr, 4, h - 20, 44, h - 40 + std::sin(2 * kPi * t) * 2, Color::hex(0x6a4a2a), 2.5);
    (void)w;
}

void frogcannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x6a6a7e));
    const double puff = std::sin(kPi * t);
    // A stone toad that puffs its throat to spit.
    blob(cr, 34, h - 28, 20, 13, Color::hex(0x6a8a6a), kInk, kLw);
    // The throat grows from 6 to 11 and back. The mouth below opens when puff is above 0.5, which
    // in four frames means on 1, 2 and 3, so only the first frame has it shut.
    circle(cr, 20, h - 22, 6 + puff * 5);
    fillColor(cr, Color::hex(0xd8d0a0), true);
    strokeColor(cr, kInk, 1.2);
    for (double x : {24.0, 38.0}) {
        blob(cr, x, h - 40, 6, 6, Color::hex(0x6a8a6a), kInk, 1.5);
        eye(cr, x, h - 41, 3.4);
        circle(cr, x - 1, h - 41, 1.2);
        fillColor(cr, Color::hex(0x7cff9a));
    }
    mouth(cr, 14, h - 30, 12, puff > 0.5);
    (void)w;
}

void skullcannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x4a4458));
    const double r = recoil(t);
    // The two small skulls beneath do not take r, so the big one slides back over them when it
    // fires.
    for (double x : {18.0, 42.0}) {
        circle(cr, x, h - 22, 9);
        shade(cr, h - 31, h - 13, Color::hex(0xd8d0bc), kInk, 1.5);
    }
    circle(cr, 30 + r, h - 36, 15);
    shade(cr, h - 51, h - 21, Color::hex(0xf0ead8), kInk, kLw);
    for (double x : {22.0, 34.0}) {
        ellipsePath(cr, x + r, h - 38, 4, 5);
        fillColor(cr, Color::hex(0x1a1018));
    }
    circle(cr, 22 + r, h - 38, 1.5);
    fillColor(cr, Color::hex(0xff4a4a));
    // The mouth follows a longer curve than the recoil: at t = 0.67 the skull is already back in
    // place, while the opening is still 6.6 of its greatest 7.
    ellipsePath(cr, 18 + r, h - 28, 6, 4 + 3 * std::sin(kPi * t));
    fillColor(cr, Color::hex(0x1a1018));
    muzzleFlash(cr, 10, h - 28, t, Color::hex(0x7cff9a));
    (void)w;
}

// ---------------------------------------------------------------- map 4 ----
void hammer(cairo_t* cr, double w, double h, double t, int) {
    // A giant heavenly soldier with a great mallet on his shoulder.
    legs(cr, 26, 38, h - 16, 2, 14, t, Color::hex(0x4a3a2a));
    roundedRectPath(cr, 18, h - 40, 26, 26, 6);
    shade(cr, h - 40, h - 14, Color::hex(0xc8a040), kInk, kLw);
    line(cr, 18, h - 28, 44, h - 28, Color::hex(0x8a201c), 3);
    blob(cr, 30, h - 46, 11, 10, Color::hex(0xe8b890), kInk, kLw);
    cairo_new_path(cr);
    cairo_arc(cr, 30, h - 50, 11, kPi, 2 * kPi);
    cairo_close_path(cr);
    shade(cr, h - 61, h - 50, Color::hex(0xd8a030), kInk, 1.5);
    eye(cr, 25, h - 46, 2.6);
    line(cr, 20, h - 40, 28, h - 40, kInk, 2);
    const double lift = std::sin(2 * kPi * t) * 0.15;
    cairo_save(cr);
    // The pivot is the hand at the shoulder. The mallet is painted last and lies over the body,
    // tilted left by 0.6 radians and rocking 0.15 each way.
    cairo_translate(cr, 38, h - 36);
    cairo_rotate(cr, -0.6 + lift);
    line(cr, 0, 0, 0, -22, Color::hex(0x6a4a2a), 3);
    roundedRectPath(cr, -9, -34, 18, 13, 3);
    shade(cr, -34, -21, Color::hex(0x8a8a9a), kInk, 1.5);
    cairo_restore(cr);
    (void)w;
}

void lanternNpc(cairo_t* cr, double w, double h, double t, int) {
    const double sway = std::sin(2 * kPi * t) * 0.12;
    cairo_save(cr);
    // Moves the pivot to the top middle, turns, and moves back, so all that follows can use plain
    // picture coordinates and still swing from a point near the top edge.
    cairo_translate(cr, w / 2, 4);
    cairo_rotate(cr, sway);
    cairo_translate(cr, -w / 2, -4);
    circle(cr, w / 2, h * 0.5, 24);
    fillRadial(cr, w / 2, h * 0.5, 24, Color::hex(0xffd060, 0.5), Color::hex(0xffd060, 0));
    ellipsePath(cr, w / 2, h * 0.5, 18, 16);
    shade(cr, h * 0.5 - 16, h * 0.5 + 16, Color::hex(0xe0402a), kInk, kLw);
    for (double dx : {-8.0, 0.0, 8.0}) line(cr, w / 2 + dx, h * 0.5 - 14, w / 2 + dx, h * 0.5 + 14, Color::hex(0xa0201a), 1);
    for (double y : {h * 0.5 - 18, h * 0.5 + 14}) {
        cairo_rectangle(cr, w / 2 - 8, y, 16, 4);
        fillColor(cr, Color::hex(0xf5b93a), true);
        strokeColor(cr, kInk, 1);
    }
    eye(cr, w / 2 - 6, h * 0.46, 3.4);
    eye(cr, w / 2 + 5, h * 0.46, 3.4);
    mouth(cr, w / 2, h * 0.58, 8, true);
    // A positive sway carries the foot of the lantern to the left, while this offset takes the
    // tassel up to 2.4 pixels to the right of the axis, so it trails behind the swing.
    line(cr, w / 2, h * 0.5 + 18, w / 2 + sway * 20, h - 2, Color::hex(0xf5b93a), 2);
    cairo_restore(cr);
}

void arrowTrap(cairo_t* cr, double w, double h, double t, int f) {
    // A crossbow on a stand; it cocks and looses the bolt leftward.
    plinth(cr, w, h, Color::hex(0x8a6a4a));
    line(cr, w / 2, h - 16, w / 2, h - 28, Color::hex(0x6a4a2a), 4);
    roundedRectPath(cr, 10, h - 34, w - 18, 7, 3);
    shade(cr, h - 34, h - 27, Color::hex(0xa0702a), kInk, 1.5);
    // Draws back over half of the first six steps and lets go over the rest: 0, 4, 6.9, 8, 6.9, 4
    // and then practically 0. The clamp holds the string at rest on frame 7, where the sine would
    // turn negative.
    const double draw = f == 0 ? 0 : std::sin(kPi * std::min(1.0, f / 6.0)) * 8;
    cairo_new_path(cr);
    cairo_move_to(cr, 16, h - 50);
    cairo_curve_to(cr, 10, h - 40, 10, h - 24, 16, h - 12);
    strokeColor(cr, kInk, 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, h - 50);
    cairo_curve_to(cr, 10, h - 40, 10, h - 24, 16, h - 12);
    strokeColor(cr, Color::hex(0x8a4a1a), 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, h - 50);
    // The string is tied to both tips of the bow and only its middle moves with draw.
    cairo_line_to(cr, 22 + draw, h - 31);
    cairo_line_to(cr, 16, h - 12);
    strokeColor(cr, Color::hex(0xe8e0c8), 1);
    // The last two of the eight frames show the bow without a bolt, as it has left by then. Until
    // then the tail follows the string in full and the head by only 0.3 of it.
    if (f < 6) {
        line(cr, 6 + draw * 0.3, h - 31, 30 + draw, h - 31, Color::hex(0x6a4a2a), 2);
        polygonPath(cr, {2 + draw * 0.3, h - 31, 8 + draw * 0.3, h - 35, 8 + draw * 0.3, h - 27});
        fillColor(cr, Color::hex(0xc8ccd8));
    }
    (void)t;
}

void thunder(cairo_t* cr, double w, double h, double t, int) {
    // Lei Gong's little drummer: a bird-beaked imp in a ring of drums.
    const double spin = t * kPi * 2 / 7;
    for (int k = 0; k < 6; ++k) {
        // Six drums, 60 degrees apart, on a ring slightly wider than high. They are painted before
        // the body, which stays in front of them.
        const double a = spin + k * kPi / 3;
        circle(cr, w / 2 + 22 * std::cos(a), h / 2 + 20 * std::sin(a), 5);
        shade(cr, 0, h, Color::hex(0xd0302a), kInk, 1.2);
    }
    blob(cr, w / 2, h / 2, 12, 13, Color::hex(0x4a6ad0), kInk, kLw);
    polygonPath(cr, {w / 2 - 8, h / 2 - 2, w / 2 - 20, h / 2 + 2, w / 2 - 8, h / 2 + 4});
    fillColor(cr, Color::hex(0xf5b93a), true);
    strokeColor(cr, kInk, 1);
    eye(cr, w / 2 - 3, h / 2 - 5, 3.4);
    polygonPath(cr, {w / 2 + 2, h / 2 + 16, w / 2 - 2, h / 2 + 24, w / 2 + 3, h / 2 + 23, w / 2 - 1, h / 2 + 31});
    strokeColor(cr, Color::hex(0xffe04a), 2);
    // With seven frames t * 7 gives back the frame number, so the upper bolt flickers on frames 0,
    // 2, 4 and 6. The 7 has to follow the frame count in the roster.
    if (static_cast<int>(t * 7) % 2 == 0) {
        polygonPath(cr, {w / 2 + 8, 2, w / 2 + 2, 10, w / 2 + 7, 10, w / 2 + 1, 18});
        strokeColor(cr, Color::hex(0xffffa0), 2);
    }
}

void brewmaster(cairo_t* cr, double w, double h, double t, int) {
    // A tipsy wine immortal, round belly, a wine jar in his arms.
    const double tip = std::sin(2 * kPi * t) * 0.12;
    legs(cr, 26, 36, h - 14, 2, 12, t, Color::hex(0x5a3a2a));
    cairo_save(cr);
    // Body, head and jar rock round a point on top of the legs. The legs were drawn before this
    // and keep walking upright.
    cairo_translate(cr, 31, h - 14);
    cairo_rotate(cr, tip);
    blob(cr, 0, -16, 15, 14, Color::hex(0x8a5ac0), kInk, kLw);
    blob(cr, -2, -36, 10, 10, Color::hex(0xf0c8a0), kInk, kLw);
    circle(cr, -8, -32, 3);
    fillColor(cr, Color::hex(0xff7a7a, 0.8));
    eye(cr, -6, -38, 2.4, -0.5, 0, true);
    cairo_new_path(cr);
    cairo_move_to(cr, -6, -28);
    cairo_curve_to(cr, -2, -22, 4, -22, 6, -28);
    fillColor(cr, Color::hex(0xf0f0f0));
    cairo_new_path(cr);
    cairo_arc(cr, -2, -40, 10, kPi, 2 * kPi);
    fillColor(cr, Color::hex(0x3a2a5a));
    blob(cr, -14, -14, 8, 9, Color::hex(0xa06a3a), kInk, 1.5);
    cairo_rectangle(cr, -17, -25, 6, 4);
    fillColor(cr, Color::hex(0xd02a2a), true);
    strokeColor(cr, kInk, 1);
    drawText(cr, "酒", -14, -13, 8, Font::Cjk, Color::hex(0xffe79a));
    cairo_restore(cr);
    (void)w;
}

void fountain(cairo_t* cr, double w, double h, double, int f) {
    // A jade fountain bowl; the water rises over its frames before it spouts.
    ellipsePath(cr, w / 2, h - 8, w / 2 - 6, 7);
    shade(cr, h - 15, h, Color::hex(0x6ac0a0), kInk, kLw);
    cairo_rectangle(cr, w / 2 - 6, h - 28, 12, 20);
    shade(cr, h - 28, h - 8, Color::hex(0x5ab090), kInk, kLw);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h - 34);
    cairo_curve_to(cr, 10, h - 22, w - 10, h - 22, w - 6, h - 34);
    cairo_close_path(cr);
    shade(cr, h - 34, h - 22, Color::hex(0x7ad0b0), kInk, kLw);
    // Taken from the frame number, 2.4 per frame and 21.6 on the last of ten. It places the
    // control points of the curve, so the visible crest climbs only three quarters as far.
    const double rise = f * 2.4;
    // On frame 0 the bowl is left empty; without this test a low bump of water would already show.
    if (f > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - 5, h - 32);
        cairo_curve_to(cr, w / 2 - 6, h - 34 - rise, w / 2 + 6, h - 34 - rise, w / 2 + 5, h - 32);
        cairo_close_path(cr);
        fillVertical(cr, h - 34 - rise, h - 32, Color::hex(0xe0ffff), Color::hex(0x6ad0ff), true);
        strokeColor(cr, Color::hex(0x2a8ac0), 1.2);
    }
    drawText(cr, "水", w / 2, h - 8, 8, Font::Cjk, Color::hex(0x1f6f57));
}

void treecannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x8a6a4a));
    // One push to the right and back, not a swing to both sides. Crown and fruit carry it, while
    // the trunk and the eyes on it stay put.
    const double sway = std::sin(kPi * t) * 3;
    cairo_rectangle(cr, w / 2 - 6, h - 34, 12, 20);
    shade(cr, h - 34, h - 14, Color::hex(0x8a5a2a), kInk, 1.5);
    cairo_new_path(cr);
    circle(cr, w / 2 + sway, h - 44, 16);
    circle(cr, w / 2 - 10 + sway, h - 38, 10);
    circle(cr, w / 2 + 10 + sway, h - 38, 10);
    fillOutlined(cr, h - 60, h - 28, Color::hex(0x7ad06a), Color::hex(0x3a8a4a), kInk, 1.6);
    for (double dx : {-8.0, 4.0, 10.0}) {
        // Fruit further from the middle hangs lower, in keeping with the round crown: 4 pixels
        // down at a distance of 10, but 1.6 at 4.
        circle(cr, w / 2 + dx + sway, h - 44 + std::abs(dx) * 0.4, 3.5);
        fillColor(cr, Color::hex(0xff9a9a), true);
        strokeColor(cr, kInk, 0.8);
    }
    eye(cr, w / 2 - 6, h - 24, 2.4);
    eye(cr, w / 2 + 2, h - 24, 2.4);
}

void flowercannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x5ab090));
    const double open = std::sin(kPi * t);
    line(cr, w / 2, h - 16, w / 2, h - 30, Color::hex(0x3a8a3a), 4);
    for (int k = 0; k < 8; ++k) {
        // Adding t turns the ring a little with each frame, a quarter radian at four frames, while
        // the radius opens from 9 to 14 and closes again. The disc painted later covers the inner
        // ends of the petals.
        const double a = k * kPi / 4 + t;
        const double r = 9 + open * 5;
        ellipsePath(cr, w / 2 + r * std::cos(a), h - 38 + r * std::sin(a), 6, 6);
        fillColor(cr, Color::hex(0xff8ac0), true);
        strokeColor(cr, kInk, 1);
    }
    circle(cr, w / 2, h - 38, 8);
    shade(cr, h - 46, h - 30, Color::hex(0xffd23f), kInk, 1.5);
    eye(cr, w / 2 - 3, h - 39, 2.2);
    eye(cr, w / 2 + 3, h - 39, 2.2);
}

// ---------------------------------------------------------------- map 5 ----
void firetree(cairo_t* cr, double w, double h, double t, int) {
    // A burning tree: flames flare as it fires.
    const double flare = std::sin(kPi * t);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 9, h);
    cairo_line_to(cr, w / 2 - 5, h - 40);
    cairo_line_to(cr, w / 2 + 5, h - 40);
    cairo_line_to(cr, w / 2 + 9, h);
    cairo_close_path(cr);
    shade(cr, h - 40, h, Color::hex(0x4a2a1a), kInk, kLw);
    line(cr, w / 2 - 3, h - 34, w / 2 - 16, h - 50, Color::hex(0x4a2a1a), 4);
    line(cr, w / 2 + 3, h - 30, w / 2 + 18, h - 46, Color::hex(0x4a2a1a), 4);
    for (int k = 0; k < 5; ++k) {
        // The two minus signs cancel, so the outer flames start lower: the middle one at h - 44
        // and the outermost at h - 36, which rounds off the top of the fire.
        const double x = w / 2 + (k - 2) * 9, base = h - 44 - std::abs(k - 2) * -4;
        // The odd flames are 4 pixels taller for an uneven edge. At full flare, t = 0.5, the
        // heights are 22 and 26.
        const double tall = 14 + flare * 8 + (k % 2) * 4;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 7, base);
        cairo_curve_to(cr, x - 7, base - tall * 0.6, x, base - tall * 0.8, x + 1, base - tall);
        cairo_curve_to(cr, x + 6, base - tall * 0.6, x + 8, base - tall * 0.3, x + 7, base);
        cairo_close_path(cr);
        fillVertical(cr, base - tall, base, Color::hex(0xffe04a), Color::hex(0xe83a1a), true);
        strokeColor(cr, Color::hex(0x8a1a0a), 1);
    }
    eye(cr, w / 2 - 4, h - 26, 2.4);
    eye(cr, w / 2 + 3, h - 26, 2.4);
    mouth(cr, w / 2, h - 18, 6, flare > 0.5);
}

void taishanglaojun(cairo_t* cr, double w, double h, double t, int) {
    // Lord Lao riding a cloud with his gourd of elixirs; white beard.
    const double bob = std::sin(2 * kPi * t) * 2;
    // The cloud is painted first and the old man over it. Both add the same bob, so he never
    // slides on his seat.
    cloudPath(cr, w / 2, h - 12 + bob, w - 8, 18, 3);
    fillOutlined(cr, h - 22, h, Color::hex(0xffffff), Color::hex(0xcfe3f7), Color::hex(0x8aa0c0), 1.5);
    roundedRectPath(cr, w / 2 - 11, h - 40 + bob, 22, 24, 6);
    shade(cr, h - 40, h - 16, Color::hex(0xf0e0a0), kInk, kLw);
    blob(cr, w / 2 - 2, h - 46 + bob, 9, 9, Color::hex(0xf6d3a4), kInk, kLw);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 10, h - 44 + bob);
    cairo_curve_to(cr, w / 2 - 12, h - 28 + bob, w / 2 - 2, h - 24 + bob, w / 2 + 4, h - 42 + bob);
    fillColor(cr, Color::hex(0xffffff), true);
    strokeColor(cr, Color::hex(0x9a9a9a), 1);
    eye(cr, w / 2 - 6, h - 48 + bob, 2, -0.5, 0, true);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2 - 1, h - 51 + bob, 8, kPi, 2 * kPi);
    fillColor(cr, Color::hex(0x5a5a6a));
    blob(cr, w / 2 + 14, h - 30 + bob, 6, 7, Color::hex(0xe8a83a), kInk, 1.5);
    blob(cr, w / 2 + 14, h - 40 + bob, 4, 4, Color::hex(0xf0b84a), kInk, 1.2);
}

void redarmer(cairo_t* cr, double w, double h, double t, int) {
    // A heavenly soldier in red armour with a spear; this one faces right.
    legs(cr, 24, 34, h - 16, 2, 14, t, Color::hex(0x5a2a1a));
    roundedRectPath(cr, 16, h - 40, 24, 26, 5);
    shade(cr, h - 40, h - 14, Color::hex(0xd0302a), kInk, kLw);
    for (double y : {h - 34, h - 26}) line(cr, 18, y, 38, y, Color::hex(0xf5b93a), 1.5);
    blob(cr, 30, h - 46, 10, 10, Color::hex(0xf6d3a4), kInk, kLw);
    cairo_new_path(cr);
    cairo_arc(cr, 30, h - 49, 11, kPi, 2 * kPi);
    cairo_close_path(cr);
    shade(cr, h - 60, h - 49, Color::hex(0xd0302a), kInk, 1.5);
    line(cr, 30, h - 60, 28, h - 66, Color::hex(0xf5b93a), 3);
    eye(cr, 35, h - 46, 2.6, 0.5);
    // The spear shaft and its head both carry the offset and slide 3 pixels back and forth, while
    // the body stays and only the legs move.
    const double thrust = std::sin(2 * kPi * t) * 3;
    line(cr, 10 + thrust, h - 28, 58 + thrust, h - 38, Color::hex(0x6a4a2a), 2.5);
    polygonPath(cr, {58 + thrust, h - 42, 64 + thrust, h - 39, 58 + thrust, h - 35});
    fillColor(cr, Color::hex(0xc8ccd8), true);
    strokeColor(cr, kInk, 1);
    (void)w;
}

void redmaster(cairo_t* cr, double w, double h, double t, int) {
    // A red-robed general on a cloud, ringed with spiked flames; faces right.
    const double bob = std::sin(2 * kPi * t) * 2;
    // Painted before everything else, so only the points show behind the shoulders; they rise and
    // fall with the same bob as the cloud and the man.
    spikes(cr, w / 2, h / 2 - 4 + bob, 16, 7, -kPi, 0, 7, Color::hex(0xff7a2a), kInk, 1);
    cloudPath(cr, w / 2, h - 10 + bob, w - 10, 16, 3);
    fillOutlined(cr, h - 18, h, Color::hex(0xffe0c0), Color::hex(0xf0a070), Color::hex(0xa05a3a), 1.5);
    roundedRectPath(cr, w / 2 - 11, h - 36 + bob, 22, 22, 6);
    shade(cr, h - 36, h - 14, Color::hex(0xb02020), kInk, kLw);
    blob(cr, w / 2 + 2, h - 40 + bob, 9, 9, Color::hex(0xe8b890), kInk, kLw);
    eye(cr, w / 2 + 6, h - 41 + bob, 2.6, 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 + 2, h - 36 + bob);
    cairo_curve_to(cr, w / 2 + 4, h - 26 + bob, w / 2 + 10, h - 26 + bob, w / 2 + 10, h - 34 + bob);
    fillColor(cr, Color::hex(0x2a1a1a));
    cairo_new_path(cr);
    cairo_arc(cr, w / 2 + 2, h - 43 + bob, 9, kPi, 2 * kPi);
    fillColor(cr, Color::hex(0xf5b93a));
}

void fishcannon(cairo_t* cr, double w, double h, double t, int) {
    plinth(cr, w, h, Color::hex(0x50545e));
    // Fins, scales, eye and mouth all add r, but the post under the belly does not, so the fish
    // slides on its mount. In four frames the shift is 0, 3.8, 2.4 and 0.
    const double r = recoil(t);
    // A bronze fish-shaped cannon.
    polygonPath(cr, {44 + r, h - 30, 56 + r, h - 40, 56 + r, h - 20});
    shade(cr, h - 40, h - 20, Color::hex(0xb08a3a), kInk, 1.5);
    blob(cr, 28 + r, h - 30, 20, 11, Color::hex(0xc8a040), kInk, kLw);
    for (double x : {24.0, 32.0, 40.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, x + r, h - 30, 5, -kPi / 2, kPi / 2);
        strokeColor(cr, Color::hex(0x8a6a2a), 1);
    }
    eye(cr, 16 + r, h - 33, 3);
    ellipsePath(cr, 9 + r, h - 28, 3, 4);
    fillColor(cr, Color::hex(0x2a1a10));
    line(cr, 28, h - 20, 28, h - 16, kInk, 4);
    muzzleFlash(cr, 6, h - 28, t, Color::hex(0xff8a2a));
    (void)w;
}

// One line of the roster. The name becomes the start of the frame file names and is also what
// mapEnemies compares to find extra animations. Several painters have their frame count built in,
// so frames cannot be changed here alone.
struct Def {
    int id;
    const char* name;
    int w, h, frames;
    Paint paint;
};

// Calls the painter once per frame and names the results stem_0.png, stem_1.png and so on. A count
// of zero gives an empty list.
std::vector<Frame> animation(const std::string& stem, int n, int w, int h, const Paint& p, bool faceRight = false) {
    std::vector<Frame> out;
    for (int f = 0; f < n; ++f) {
        // The phase is f / n and never reaches 1, so a looping walk does not show its first pose
        // twice: five frames give 0, 0.2, 0.4, 0.6 and 0.8. Without the cast this would be integer
        // division and 0 on each frame.
        Image img = drawFrame(w, h, [&](cairo_t* cr, double W, double H) { p(cr, W, H, static_cast<double>(f) / n, f); });
        out.push_back({stem + "_" + std::to_string(f) + ".png", faceRight ? mirrored(img) : std::move(img)});
    }
    return out;
}

// Lists the enemies of one map with picture size, frame count and painter. The order here is the
// order in which they reach the sheet.
std::vector<Def> roster(int map) {
    // Wraps whitesnail, whose extra parameter does not fit Paint, with a fixed withdraw. The inner
    // lambda copies the value, because the outer parameter is gone by the time the painter runs.
    auto snail = [](double withdraw) {
        return [withdraw](cairo_t* cr, double w, double h, double t, int f) { whitesnail(cr, w, h, t, f, withdraw); };
    };
    switch (map) {
        case 0:
            // The ids on this map leave gaps, so an id cannot be worked out from a position in the
            // list.
            return {{11000, "beetle", 60, 52, 5, beetle},       {11002, "whitesnail", 60, 52, 5, snail(0)},
                    {11004, "hedgehog", 60, 50, 5, hedgehog},   {11006, "piranha", 56, 76, 7, piranha},
                    {11008, "redspider", 56, 52, 7, redspider}, {11009, "bird", 60, 52, 5, bird},
                    {11010, "frog", 60, 52, 5, frog},           {11012, "bee", 60, 52, 5, bee},
                    {11013, "fish", 52, 62, 7, fish},           {11014, "dragoncannon", 60, 60, 5, dragoncannon},
                    {11015, "mousecannon", 60, 60, 5, mousecannon}};
        case 1:
            return {{12000, "immortality", 60, 64, 5, immortality}, {12001, "vine", 50, 96, 6, vine},
                    {12002, "cloud", 72, 50, 1, stormCloud},        {12003, "elffish", 62, 54, 5, elffish},
                    {12004, "gourdcannon", 60, 60, 2, gourdcannon}, {12005, "cacticannon", 60, 64, 4, cacticannon}};
        case 2:
            return {{13000, "seaurchin", 56, 56, 5, seaurchin}, {13001, "turtle", 60, 48, 5, turtle},
                    {13002, "crab", 64, 50, 5, crab},           {13003, "jellyfish", 56, 60, 6, jellyfish},
                    {13004, "shrimp", 60, 56, 8, shrimp},       {13005, "yasha", 60, 64, 6, yasha},
                    {13006, "murloc", 60, 60, 5, murloc},
                    {13007, "octopus", 60, 60, 6, [](cairo_t* cr, double w, double h, double t, int f) { octopus(cr, w, h, t, f, false, f); }},
                    {13008, "actinia", 60, 60, 6, actinia},     {13009, "seahorse", 60, 62, 6, seahorse}};
        case 3:
            return {{14000, "skull", 60, 52, 9, skull},
                    {14001, "ghost", 60, 60, 7, ghost},
                    {14002, "kito", 60, 66, 9, [](cairo_t* cr, double w, double h, double t, int f) { kito(cr, w, h, t, f, false, f); }},
                    {14003, "zombie", 56, 68, 8, zombie},
                    {14004, "tau", 56, 70, 9, tau},
                    {14005, "frogcannon", 60, 56, 4, frogcannon},
                    {14006, "skullcannon", 60, 60, 6, skullcannon}};
        case 4:
            return {{15000, "hammer", 60, 64, 9, hammer},        {15001, "lantern", 56, 64, 6, lanternNpc},
                    {15002, "arrow", 60, 56, 8, arrowTrap},      {15003, "thunder", 64, 64, 7, thunder},
                    {15004, "brewmaster", 60, 64, 9, brewmaster}, {15005, "fountain", 56, 66, 10, fountain},
                    {15006, "treecannon", 60, 66, 4, treecannon}, {15007, "flowercannon", 60, 62, 4, flowercannon}};
        // Serves map 5 and also any number without a case of its own, so an unexpected value
        // yields these five enemies and not an empty list.
        default:
            return {{16000, "firetree", 64, 80, 6, firetree},
                    {16001, "taishanglaojun", 64, 64, 5, taishanglaojun},
                    {16002, "redarmer", 66, 68, 9, redarmer},
                    {16003, "redmaster", 60, 64, 9, redmaster},
                    {16004, "fishcannon", 60, 58, 4, fishcannon}};
    }
}

}  // namespace

// Turns each roster line into an id, a name and a list of frames. The walk comes first, and for
// three enemies the defence or attack frames are added behind it under their own file names.
std::vector<EnemyArt> mapEnemies(int map) {
    std::vector<EnemyArt> out;
    for (const Def& d : roster(map)) {
        EnemyArt e{d.id, d.name, {}};
        // Drawn facing left, except the red armour and the red master, which are drawn
        // facing right already (their painters look right).
        e.frames = animation(d.name, d.frames, d.w, d.h, d.paint);
        // A string is needed for the comparisons below: == between two character pointers would
        // compare addresses and not the text.
        const std::string n = d.name;
        if (n == "whitesnail")
            for (int f = 0; f < 6; ++f)
                e.frames.push_back({"whitesnail_defense_" + std::to_string(f) + ".png",
                                    drawFrame(d.w, d.h, [&](cairo_t* cr, double w, double h) {
                                        // Withdraw goes from 1/6 on the first frame to 1 on the
                                        // sixth, so the defence begins already moving and ends
                                        // fully inside the shell. The 6.0 forces a fractional
                                        // result; with whole numbers the first five frames would
                                        // all be 0.
                                        whitesnail(cr, w, h, 0, f, (f + 1) / 6.0);
                                    })});
        if (n == "octopus")
            for (Frame& f : animation("octopus_attack", 8, d.w, d.h, [](cairo_t* cr, double w, double h, double t, int k) {
                     // The eight frames above go with the 7.0 inside octopus. The number k is
                     // passed twice because the painter has an ignored frame argument and a
                     // separate one for the attack.
                     octopus(cr, w, h, t, k, true, k);
                 }))
                e.frames.push_back(std::move(f));
        if (n == "kito")
            for (Frame& f : animation("kito_attack", 7, d.w, d.h, [](cairo_t* cr, double w, double h, double t, int k) {
                     // Seven frames, to match the 6.0 in the axe swing of kito; with more, the axe
                     // would turn beyond its end position.
                     kito(cr, w, h, t, k, true, k);
                 }))
                e.frames.push_back(std::move(f));
        out.push_back(std::move(e));
    }
    return out;
}

// Collects all the pictures of one map: first the frames of its enemies in roster order, then one
// head per boss. The frames are moved out of a temporary list, so the images need not be copied
// here.
SheetBuilder mapMonsterSheet(int map) {
    SheetBuilder s("res/map_monster_" + std::to_string(map));
    for (EnemyArt& e : mapEnemies(map)) addAll(s, std::move(e.frames));
    for (const std::string& boss : mapBosses(map)) s.add(boss + "_head.png", bossHead(boss));
    return s;
}

}  // namespace worldgen
