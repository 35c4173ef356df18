// Projectiles, effect animations, the hero's shield and equipment icons
// ("res/game_anim") and the props ("res/map_prop").
#include "tools/worldgen/World.h"

#include <cmath>
#include <string>

namespace worldgen {

using namespace artkit;

namespace {

// Palette shared by both sheets, so that outlines and gold parts match across icons, shots and
// props. Changing one of these recolours each picture that uses it.
const Color kInk = Color::hex(0x2a1a12);
const Color kGold = Color::hex(0xf5b93a);
const Color kGoldLight = Color::hex(0xffe79a);
const Color kRed = Color::hex(0xd8403a);

using Anim = std::function<void(cairo_t*, double w, double h, double t, int f)>;

// Names the frames stem_0.png, stem_1.png and so on, and gives the drawing function both the frame
// number f and the progress t. With four frames t is 0, 0.33, 0.67 and 1, so the last frame shows
// the end state. A single frame gets t = 0, which avoids dividing by zero.
void addAnim(SheetBuilder& s, const std::string& stem, int n, int w, int h, const Anim& a) {
    for (int f = 0; f < n; ++f)
        s.add(stem + "_" + std::to_string(f) + ".png",
              drawFrame(w, h, [&](cairo_t* cr, double W, double H) { a(cr, W, H, n > 1 ? f / (n - 1.0) : 0.0, f); }));
}
// Takes the full sprite name, with .png and, where wanted, the _0 that makes the picture look like
// the first frame of an animation.
void addStill(SheetBuilder& s, const std::string& name, int w, int h, const std::function<void(cairo_t*, double, double)>& d) {
    s.add(name, drawFrame(w, h, d));
}

// The halo reaches 1.8 times r, so a caller needs that much room around the centre: r = 8 needs
// 14.4, which just fits a 30 by 30 frame. The highlight sits up and to the left by 0.3 r, as in
// smokePuff.
void glowBall(cairo_t* cr, double cx, double cy, double r, const Color& core, const Color& glow) {
    circle(cr, cx, cy, r * 1.8);
    fillRadial(cr, cx, cy, r * 1.8, glow.withAlpha(0.55), glow.withAlpha(0));
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r, Color::hex(0xffffff), core, true);
    strokeColor(cr, core.darker(0.35), 1.2);
}

// A comet that flies left: head at the left, tail trailing to the right.
void cometLeft(cairo_t* cr, double w, double h, double t, const Color& core, const Color& glow) {
    // The head's place depends on the height alone: in a 70 by 34 frame it is at (19, 17). A wider
    // frame therefore makes the tail longer and leaves the head where it is.
    const double cx = h / 2 + 2, cy = h / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - h * 0.32);
    // Upper edge of the tail, out to the tip near the right border. The sine moves the tip up and
    // down by at most 3 units, which makes the tail flutter from frame to frame.
    cairo_curve_to(cr, w * 0.6, cy - h * 0.3 - std::sin(t * 6) * 3, w * 0.8, cy - 2, w - 2, cy + std::sin(t * 6) * 3);
    cairo_curve_to(cr, w * 0.8, cy + 2, w * 0.6, cy + h * 0.3, cx, cy + h * 0.32);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, glow.withAlpha(0.85), glow.darker(0.2).withAlpha(0.6));
    // Drawn last so that the ball and its halo cover the flat end where the tail starts.
    glowBall(cr, cx, cy, h * 0.26, core, glow);
}

// The rim keeps 80 % of the given alpha, so a puff has a soft shade but still a visible edge.
// Callers fade it out by lowering alpha over t.
void smokePuff(cairo_t* cr, double cx, double cy, double r, double alpha) {
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, Color::hex(0xffffff, alpha), Color::hex(0xc8c0b0, alpha * 0.8));
}

}  // namespace

// Each drawing function gets its frame size as w and h and works from there, though many also use
// fixed offsets that suit the size given in the call. Check those offsets when changing a size.
// The direction a shot faces is part of its drawing.
SheetBuilder gameAnimSheet() {
    SheetBuilder s("res/game_anim");
    // Dust kicked up by a jump: puffs spreading sideways and fading.
    addAnim(s, "jump_smoke", 8, 90, 40, [](cairo_t* cr, double w, double h, double t, int) {
        // Spacing grows from 6 to 15 units, so the outer puffs end 30 from the middle with radius
        // 11, inside the half width of 45. They also rise with their distance from the centre, up
        // to 8 units, while alpha falls from 0.9 to 0.09.
        for (int k = -2; k <= 2; ++k) smokePuff(cr, w / 2 + k * (6 + t * 9), h - 10 - std::abs(k) * t * 4, 6 + t * 5, 0.9 * (1 - t * 0.9));
    });
    addAnim(s, "touchdown_smoke", 7, 110, 36, [](cairo_t* cr, double w, double h, double t, int) {
        for (int k = -3; k <= 3; ++k) {
            // Without a middle puff the dust parts to both sides, unlike the jump. The outermost
            // ends 45 from the centre with radius 9, just inside the half width of 55.
            if (k == 0) continue;
            smokePuff(cr, w / 2 + k * (5 + t * 10), h - 8 - t * 6, 5 + t * 4, 0.9 * (1 - t * 0.85));
        }
    });
    // Golden sparkling aura of invincibility around the hero.
    addAnim(s, "invincible", 6, 140, 140, [](cairo_t* cr, double w, double h, double t, int) {
        circle(cr, w / 2, h / 2, w / 2 - 4);
        // Nearly clear in the middle and stronger at the rim, so the figure under the aura stays
        // visible.
        fillRadial(cr, w / 2, h / 2, w / 2 - 4, Color::hex(0xfff0a0, 0.05), Color::hex(0xffc83a, 0.45));
        for (int k = 0; k < 8; ++k) {
            // Stars are 45 degrees apart and turn 90 degrees from first frame to last, so in the
            // last frame they stand on the same eight spots as at the start. Their orbit of 56
            // plus the largest star of 10 gives 66, the aura's own radius.
            const double a = t * kPi / 2 + k * kPi / 4, r = w / 2 - 14;
            starPath(cr, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), 7 + 3 * std::sin(t * 6 + k), 2.5, 4);
            fillColor(cr, Color::hex(0xffffff, 0.95));
        }
    });
    // Ripples spreading from the stamp of the northern king.
    addAnim(s, "ripple", 3, 220, 120, [](cairo_t* cr, double w, double h, double t, int) {
        for (int k = 0; k < 3; ++k) {
            const double r = 0.3 + 0.35 * t + k * 0.2;
            // A ring larger than the frame is dropped: for k = 2 the last frame gives 0.3 + 0.35 +
            // 0.4 = 1.05, so that frame shows two rings.
            if (r > 1) continue;
            ellipsePath(cr, w / 2, h / 2, w / 2 * r, h / 2 * r);
            // Larger rings are fainter, and the outer ones thinner: 6, 4.5 and 3 units.
            strokeColor(cr, Color::hex(0x9ae0ff, 1 - r * 0.8), 6 - k * 1.5);
        }
    });
    // The puff of smoke and swirl out of which a summoned enemy appears.
    addAnim(s, "appearanim", 6, 110, 110, [](cairo_t* cr, double w, double h, double t, int) {
        for (int k = 0; k < 7; ++k) {
            // Seven evenly spaced puffs move out from 12 to 44 units while the whole ring turns by
            // 3 radians. The height is squeezed by 0.8 below, which makes the ring look tilted.
            const double a = k * 2 * kPi / 7 + t * 3, r = 12 + t * 32;
            smokePuff(cr, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a) * 0.8, 10 + t * 6, 0.85 * (1 - t * 0.7));
        }
        cairo_new_path(cr);
        // Two turns of a spiral whose radius grows with the angle. Its outer end is about 15 from
        // the centre at t = 0 and 52 at t = 1, still inside the half width of 55.
        for (double a = 0; a < 4 * kPi; a += 0.2) {
            const double r = a * 3 * (0.4 + t);
            // On an empty path cairo_line_to acts as a move, so the first point needs no case of
            // its own; the cairo_new_path before the loop is what makes the path empty.
            cairo_line_to(cr, w / 2 + r * std::cos(a + t * 5), h / 2 + r * std::sin(a + t * 5));
        }
        strokeColor(cr, Color::hex(0xb070ff, 0.8 * (1 - t * 0.5)), 3);
    });
    // Wind streaks behind a boss that speeds up.
    addAnim(s, "speedup_anim", 4, 140, 90, [](cairo_t* cr, double w, double h, double t, int f) {
        for (int k = 0; k < 6; ++k) {
            // Rows are 13 apart, and odd frames shift them down by 4 so that the streaks flicker.
            const double y = 10 + k * 13 + (f % 2) * 4;
            // The remainder scatters the starts without random numbers, so each run draws the same
            // picture: k = 1, f = 2 gives 83 % 40 = 3 and x0 = 13. A start is at most 49 and a
            // length at most 90, which ends at 139 in the 140 wide frame.
            const double x0 = 10 + ((k * 37 + f * 23) % 40), len = 50 + (k % 3) * 20;
            line(cr, x0, y, x0 + len, y, Color::hex(0xffffff, 0.85), 4 - (k % 2));
            // A blue core over the first half of the white streak, from the same start, so it has
            // to be drawn second.
            line(cr, x0, y, x0 + len * 0.5, y, Color::hex(0x8ad0ff, 0.9), 2);
        }
        (void)t;
        (void)w;
        (void)h;
    });
    addStill(s, "shield.png", 150, 150, [](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, w / 2 - 3);
        // The low alpha in the middle lets the hero show through, while the rim marks the edge.
        fillRadial(cr, w / 2, h / 2, w / 2 - 3, Color::hex(0x8ad0ff, 0.08), Color::hex(0x5ab0ff, 0.5), true);
        strokeColor(cr, Color::hex(0xd0f0ff, 0.9), 3);
        ellipsePath(cr, w * 0.38, h * 0.3, w * 0.16, h * 0.08);
        fillColor(cr, Color::hex(0xffffff, 0.6));
        // Six faint spokes, 60 degrees apart, from 30 to 60 units out, which keeps them clear of
        // the rim at 72.
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3;
            line(cr, w / 2 + 30 * std::cos(a), h / 2 + 30 * std::sin(a), w / 2 + 60 * std::cos(a), h / 2 + 60 * std::sin(a),
                 Color::hex(0xd0f0ff, 0.35), 2);
        }
    });
    // The four pieces of equipment.
    addStill(s, "jindouyun_icon.png", 64, 64, [](cairo_t* cr, double w, double h) {
        cloudPath(cr, w / 2, h / 2 + 4, w - 8, h * 0.55, 3);
        fillOutlined(cr, h * 0.2, h * 0.8, Color::hex(0xfff6c0), Color::hex(0xf0b040), kInk, 1.8);
        for (double x : {18.0, 30.0, 42.0}) {
            // cairo_arc joins the current point to its start with a line, so each curl needs an
            // empty path. The arc covers three quarters of a circle, which leaves the curl open.
            cairo_new_path(cr);
            cairo_arc(cr, x, h / 2 + 6, 4, 0, 1.5 * kPi);
            strokeColor(cr, Color::hex(0xd08a1c), 1.5);
        }
    });
    addStill(s, "jinzhongzhao_icon.png", 64, 64, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // Outline of the bell: up the left side to the crown at y = 8, then down the mirrored
        // right side. Closing the path draws the bottom edge, which the rim below covers.
        cairo_move_to(cr, 10, h - 10);
        cairo_curve_to(cr, 12, 20, 20, 8, w / 2, 8);
        cairo_curve_to(cr, w - 20, 8, w - 12, 20, w - 10, h - 10);
        cairo_close_path(cr);
        shade(cr, 8, h - 10, kGold, kInk, 2);
        roundedRectPath(cr, 6, h - 14, w - 12, 8, 3);
        shade(cr, h - 14, h - 6, kGold.darker(0.2), kInk, 1.5);
        for (double y : {24.0, 36.0}) line(cr, 16, y, w - 16, y, Color::hex(0xb9761c), 1.5);
        // The knob spans y = 2 to 10 and so overlaps the crown at 8; drawn last, it hides the
        // join.
        circle(cr, w / 2, 6, 4);
        fillColor(cr, kGold, true);
        strokeColor(cr, kInk, 1.2);
    });
    addStill(s, "shengsipu_icon.png", 64, 64, [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 10, 6, w - 20, h - 12, 3);
        shade(cr, 6, h - 6, Color::hex(0x3a3a5a), kInk, 2);
        cairo_rectangle(cr, 14, 10, 6, h - 20);
        fillColor(cr, Color::hex(0xd8c090));
        // The label spans x = 26 to 46, and both characters are placed at its middle, 36. Move
        // them together with the label.
        roundedRectPath(cr, 26, 14, 20, 34, 2);
        fillColor(cr, Color::hex(0xf3dfae), true);
        strokeColor(cr, kInk, 1);
        drawText(cr, "生", 36, 23, 11, Font::Cjk, Color::hex(0x8a1f17));
        drawText(cr, "死", 36, 39, 11, Font::Cjk, Color::hex(0x1a1a1a));
        (void)w;
    });
    addStill(s, "yujingping_icon.png", 64, 64, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // Runs down the left side, round the belly and up the right side with mirrored control
        // points. The heights are fixed numbers for a 64 unit frame, which is why h goes unused.
        cairo_move_to(cr, w / 2 - 5, 12);
        cairo_curve_to(cr, w / 2 - 6, 24, 12, 30, 14, 44);
        cairo_curve_to(cr, 16, 58, w - 16, 58, w - 14, 44);
        cairo_curve_to(cr, w - 12, 30, w / 2 + 6, 24, w / 2 + 5, 12);
        cairo_close_path(cr);
        shade(cr, 10, 58, Color::hex(0xe8fff4), Color::hex(0x1f6f57), 2);
        // The lip is 14 wide against a neck of 10 and covers its open top edge, so it comes after
        // the body.
        cairo_rectangle(cr, w / 2 - 7, 8, 14, 5);
        shade(cr, 8, 13, Color::hex(0x3fae8a), kInk, 1.2);
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, 8);
        cairo_curve_to(cr, w / 2 - 8, 0, w / 2 + 10, 2, w / 2 + 6, 6);
        strokeColor(cr, Color::hex(0x3fae8a), 2.5);
        cloudPath(cr, w / 2, 44, 22, 10, 2);
        fillColor(cr, Color::hex(0x7ad0b0, 0.8));
        (void)h;
    });

    // --- projectiles ---------------------------------------------------------
    // The hero's shots face left (the game mirrors them for shots to the right).
    addAnim(s, "wukongbullet", 4, 70, 34, [](cairo_t* cr, double w, double h, double t, int f) {
        // Adding f spreads the flutter over the frames: t + f is 0, 1.33, 2.67 and 4, which moves
        // the tail tip by about 0, 3, -0.9 and -2.7 units. The other two shots of the hero do the
        // same.
        cometLeft(cr, w, h, t + f, Color::hex(0xffb02a), Color::hex(0xff6a2a));
    });
    addAnim(s, "xingzhebullet", 4, 70, 34, [](cairo_t* cr, double w, double h, double t, int f) {
        cometLeft(cr, w, h, t + f, Color::hex(0x8ad0ff), Color::hex(0x3a7fe0));
    });
    addAnim(s, "dashengbullet", 4, 90, 44, [](cairo_t* cr, double w, double h, double t, int f) {
        cometLeft(cr, w, h, t + f, Color::hex(0xffe04a), Color::hex(0xff3a2a));
        // The centre repeats the head position worked out in cometLeft, so the two must change
        // together. With radius 10 the star stays inside the ball, whose radius here is 11.4.
        starPath(cr, h / 2 + 2, h / 2, 10, 4, 5, f * 0.3);
        fillColor(cr, Color::hex(0xffffff));
    });
    // The ray faces right: its head sits at 85 % of the width.
    addStill(s, "raybullet_0.png", 110, 30, [](cairo_t* cr, double w, double h) {
        // The beam ends at x = 93.5, the centre of the ball, which is drawn over it to hide the
        // end. The halo then reaches 93.5 + 16.2 = 109.7 in a frame 110 wide, so a bigger ball
        // would be cut off.
        roundedRectPath(cr, 4, h / 2 - 5, w * 0.85 - 4, 10, 5);
        fillVertical(cr, h / 2 - 5, h / 2 + 5, Color::hex(0xffffff, 0.9), Color::hex(0x9ae0ff, 0.7));
        glowBall(cr, w * 0.85, h / 2, 9, Color::hex(0xbff0ff), Color::hex(0x5ab0ff));
    });
    // The shock wave faces left: a crescent of force.
    addAnim(s, "shockwave", 3, 100, 200, [](cairo_t* cr, double w, double h, double t, int) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.5, 6);
        // The control points may lie left of the frame because the curve does not reach them: its
        // leftmost point moves from 12.5 at t = 0 to 5 at t = 1. The inner edge stays put, so the
        // crescent gets thicker as it goes.
        cairo_curve_to(cr, 0 - t * 10, h * 0.3, 0 - t * 10, h * 0.7, w * 0.5, h - 6);
        cairo_curve_to(cr, w * 0.3, h * 0.7, w * 0.3, h * 0.3, w * 0.5, 6);
        fillVertical(cr, 0, h, Color::hex(0xfff0c0, 0.9), Color::hex(0xffa03a, 0.8), true);
        strokeColor(cr, Color::hex(0xd06a1a, 0.9), 2);
        for (double y : {0.3, 0.5, 0.7}) line(cr, w * 0.5, h * y, w - 6, h * y, Color::hex(0xffe0a0, 0.6), 3);
    });
    // Generic thrown and shot shell: a spinning ball of fire (faces right).
    addAnim(s, "shell_0", 4, 30, 30, [](cairo_t* cr, double w, double h, double, int f) {
        glowBall(cr, w / 2, h / 2, 8, Color::hex(0xff8a2a), Color::hex(0xffd04a));
        // A four-pointed star looks the same after a quarter turn, and four steps of kPi / 8 make
        // exactly that, so the animation loops without a jump.
        starPath(cr, w / 2, h / 2, 6, 2.5, 4, f * kPi / 8);
        fillColor(cr, Color::hex(0xfff0c0));
    });
    addStill(s, "firetree_bullet_0.png", 40, 30, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // The point is at the right and the blunt tail at the left; both curves end where they
        // began, which closes the flame without a line.
        cairo_move_to(cr, w - 4, h / 2);
        cairo_curve_to(cr, w * 0.5, h * 0.1, w * 0.2, h * 0.2, 4, h / 2 - 4);
        cairo_curve_to(cr, w * 0.2, h * 0.8, w * 0.5, h * 0.9, w - 4, h / 2);
        fillVertical(cr, 0, h, Color::hex(0xffe04a), Color::hex(0xe83a1a), true);
        strokeColor(cr, Color::hex(0x8a1a0a), 1.2);
    });
    // Lord Lao's ring: a golden gong-ring, spinning over four frames, and its still frame.
    auto ring = [](cairo_t* cr, double w, double h, double a) {
        // The circle is stroked twice at one radius: dark at width 9, then gold at width 6, which
        // leaves a dark border of 1.5 on either side.
        circle(cr, w / 2, h / 2, w / 2 - 5);
        strokeColor(cr, kInk, 9);
        circle(cr, w / 2, h / 2, w / 2 - 5);
        // The gradient runs across the ring along angle a, from light gold to brown. Changing a
        // moves the light round the rim, and that alone makes the plain circle seem to spin.
        cairo_pattern_t* p = cairo_pattern_create_linear(w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a),
                                                         w / 2 - w / 2 * std::cos(a), h / 2 - h / 2 * std::sin(a));
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.7);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.45, 0.1);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // cairo_set_source holds its own reference to the pattern, so this releases the one made
        // here and nothing leaks from frame to frame.
        cairo_pattern_destroy(p);
    };
    // Quarter turns for frames 0 to 3: a fifth would be back at the first, so the loop has no
    // repeated frame. Using t in place of f would not give these steps.
    addAnim(s, "taishanglaojun_bullet", 4, 56, 56, [ring](cairo_t* cr, double w, double h, double, int f) { ring(cr, w, h, f * kPi / 2); });
    addStill(s, "taishanglaojun_bullet.png", 56, 56, [ring](cairo_t* cr, double w, double h) { ring(cr, w, h, 0.6); });
    addStill(s, "nzqiankunquan_0.png", 70, 70, [](cairo_t* cr, double w, double h) {
        // Three strokes build the ring: ink 11 wide, gold 8 wide at the same radius, and a thin
        // highlight at radius 27, a little inside the middle of the gold band.
        circle(cr, w / 2, h / 2, w / 2 - 6);
        strokeColor(cr, kInk, 11);
        circle(cr, w / 2, h / 2, w / 2 - 6);
        strokeColor(cr, kGold, 8);
        circle(cr, w / 2, h / 2, w / 2 - 8);
        strokeColor(cr, kGoldLight, 2);
        for (int k = 0; k < 3; ++k) {
            // Three studs, 120 degrees apart, centred on the ring's middle radius so that they
            // follow it if the size changes.
            const double a = k * 2 * kPi / 3;
            circle(cr, w / 2 + (w / 2 - 6) * std::cos(a), h / 2 + (h / 2 - 6) * std::sin(a), 3);
            fillColor(cr, kRed);
        }
    });
    // The cloud bomb: a dark cloud ball with a fuse at its top right.
    addStill(s, "cloud_boom_0.png", 44, 44, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // The fuse goes first so that the cloud covers its lower end.
        cairo_move_to(cr, w * 0.7, h * 0.3);
        cairo_curve_to(cr, w * 0.8, h * 0.15, w * 0.9, h * 0.12, w - 3, 3);
        strokeColor(cr, Color::hex(0x8a6a3a), 2);
        cloudPath(cr, w / 2 - 2, h / 2 + 3, w - 10, h * 0.7, 3);
        fillOutlined(cr, 0, h, Color::hex(0x7a7a90), Color::hex(0x3a3a50), kInk, 1.5);
        circle(cr, w / 2 - 6, h / 2 + 2, 3);
        fillColor(cr, Color::hex(0xffe04a));
    });
    addAnim(s, "cloudbomb_boom", 4, 100, 100, [](cairo_t* cr, double w, double h, double t, int) {
        // The star grows from 20 to 46 units and turns by one radian. Its final size equals the
        // gradient radius of 46 below, so the tips get the outer colour.
        starPath(cr, w / 2, h / 2, 20 + t * 26, 10 + t * 12, 10, t);
        fillRadial(cr, w / 2, h / 2, 46, Color::hex(0xffffff, 1 - t * 0.6), Color::hex(0xff7a2a, 0.9 - t * 0.6));
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3 + t, r = 20 + t * 24;
            smokePuff(cr, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), 8 + t * 4, 0.8 * (1 - t * 0.6));
        }
    });
    // Draws one of a few stock shapes and adds _0.png to the name, so callers pass the bare stem.
    // The shape numbers are plain ints matched by the switch; an unknown number ends up as the
    // spiked seed.
    auto simpleShell = [&](const std::string& name, int w, int h, const Color& c, int shape) {
        addStill(s, name + "_0.png", w, h, [c, shape](cairo_t* cr, double W, double H) {
            switch (shape) {
                // A radius of 0.28 H gives a halo of about 0.5 H, so the ball fills the frame
                // height whatever the size.
                case 0: glowBall(cr, W / 2, H / 2, H * 0.28, c, c.lighter(0.4)); break;
                case 1:  // bolt pointing right
                    cairo_new_path(cr);
                    cairo_move_to(cr, W - 2, H / 2);
                    cairo_curve_to(cr, W * 0.6, 2, W * 0.2, H * 0.2, 2, H / 2);
                    cairo_curve_to(cr, W * 0.2, H * 0.8, W * 0.6, H - 2, W - 2, H / 2);
                    // The gradient is centred at 70 % of the width, which puts the hottest part
                    // near the tip.
                    fillRadial(cr, W * 0.7, H / 2, W * 0.7, Color::hex(0xffffff), c, true);
                    strokeColor(cr, c.darker(0.4), 1.5);
                    break;
                case 2:  // leaf or petal
                    ellipsePath(cr, W / 2, H / 2, W / 2 - 3, H / 2 - 5);
                    shade(cr, 0, H, c, kInk, 1.5);
                    line(cr, 4, H / 2, W - 4, H / 2, c.darker(0.4), 1.2);
                    break;
                default:  // seed with a spike
                    circle(cr, W / 2, H / 2, H * 0.3);
                    shade(cr, 0, H, c, kInk, 1.5);
                    // The spikes use the same centre and radius as the seed, so they start at its
                    // edge; change both together.
                    spikes(cr, W / 2, H / 2, H * 0.3, 4, 0, 2 * kPi, 8, c.darker(0.3), kInk, 0.8);
            }
        });
    };
    simpleShell("frogcannon_shell", 40, 34, Color::hex(0x7cff9a), 0);
    simpleShell("fishcannon_shell", 44, 26, Color::hex(0xff8a2a), 1);
    simpleShell("dragoncannon_shell", 48, 30, Color::hex(0xff5a2a), 1);
    simpleShell("skullcannon_shell", 40, 34, Color::hex(0x9a7aff), 0);
    simpleShell("actiniacannon_shell", 40, 40, Color::hex(0xff8ad0), 3);
    simpleShell("seahorsecannon_shell", 40, 34, Color::hex(0x8ae0ff), 0);
    simpleShell("mousecannon_shell", 40, 26, Color::hex(0xffd04a), 1);
    simpleShell("gourdcannon_shell", 40, 34, Color::hex(0xff7a2a), 0);
    simpleShell("cacticannon_shell", 40, 40, Color::hex(0x6ac04a), 3);
    simpleShell("treecannon_shell", 44, 30, Color::hex(0x5ac04a), 2);
    simpleShell("flowercannon_shell", 44, 30, Color::hex(0xff8ac0), 2);
    addStill(s, "stone_0.png", 56, 50, [](cairo_t* cr, double w, double h) {
        // Mixes shares of the frame with fixed margins, so the outline stays uneven but keeps a
        // few units off the border for the stroke.
        polygonPath(cr, {6, h * 0.6, w * 0.2, h * 0.15, w * 0.6, 4, w - 4, h * 0.4, w * 0.8, h - 4, w * 0.3, h - 6});
        shade(cr, 0, h, Color::hex(0x9a8a7a), kInk, 2.2);
        line(cr, w * 0.35, h * 0.3, w * 0.5, h * 0.65, Color::hex(0x6a5a4a), 1.5);
    });
    // Ice shard and venom blob face left (the bosses set their scale for it).
    addStill(s, "icebullet_0.png", 70, 36, [](cairo_t* cr, double w, double h) {
        // The tip is at x = 2, and the tail has two points at w - 4 with a notch at w - 10 between
        // them. The upper and lower halves mirror each other.
        polygonPath(cr, {2, h / 2, w * 0.35, 3, w - 4, h * 0.3, w - 10, h / 2, w - 4, h * 0.7, w * 0.35, h - 3});
        fillVertical(cr, 0, h, Color::hex(0xe8ffff), Color::hex(0x6ac8f0), true);
        strokeColor(cr, Color::hex(0x2a7ab0), 1.8);
        line(cr, 8, h / 2, w * 0.7, h / 2, Color::hex(0xffffff, 0.8), 2);
    });
    addStill(s, "venombullet_0.png", 56, 36, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 4, h / 2);
        cairo_curve_to(cr, 10, 2, w * 0.6, 4, w - 4, h / 2 - 4);
        // Cuts the notch between the two tails of the blob; the right-hand ends sit at different
        // heights so that it looks ragged.
        cairo_curve_to(cr, w * 0.7, h / 2, w * 0.7, h / 2 + 2, w - 6, h / 2 + 8);
        cairo_curve_to(cr, w * 0.6, h - 2, 10, h - 2, 4, h / 2);
        fillRadial(cr, 14, h / 2, w * 0.7, Color::hex(0xd0ff8a), Color::hex(0x5a9a2a), true);
        strokeColor(cr, Color::hex(0x2a5a1a), 1.5);
        for (double x : {14.0, 24.0}) {
            circle(cr, x, h / 2 - 3, 2.5);
            fillColor(cr, Color::hex(0xf0ffd0));
        }
    });
    // Lightning charges over four frames and flies as the fifth; faces left.
    addAnim(s, "lightning", 5, 120, 60, [](cairo_t* cr, double w, double h, double t, int f) {
        // Share of the full length: 0.3, 0.5, 0.7, 0.9, and then 1. The left end stays at x = 4,
        // so the right end moves from 37.6 to 116 in the 120 wide frame.
        const double len = f < 4 ? 0.3 + 0.2 * f : 1.0;
        cairo_new_path(cr);
        const double x0 = 4, x1 = x0 + (w - 8) * len;
        cairo_move_to(cr, x0, h / 2);
        const int steps = 6;
        // Points go up and down in turn, 18 units off the axis, and adding f swaps the sides on
        // each frame, so the bolt crackles. The factor (k < steps) is 0 for the last point, which
        // brings the bolt back to the middle line.
        for (int k = 1; k <= steps; ++k)
            cairo_line_to(cr, x0 + (x1 - x0) * k / steps, h / 2 + ((k + f) % 2 ? -1 : 1) * h * 0.3 * (k < steps));
        strokeColor(cr, Color::hex(0x5a8aff, 0.7), 9);
        // The same zigzag again, now for a thin white core over the wide blue glow. Both loops
        // must stay identical or the core slips out of the glow.
        cairo_new_path(cr);
        cairo_move_to(cr, x0, h / 2);
        for (int k = 1; k <= steps; ++k)
            cairo_line_to(cr, x0 + (x1 - x0) * k / steps, h / 2 + ((k + f) % 2 ? -1 : 1) * h * 0.3 * (k < steps));
        strokeColor(cr, Color::hex(0xffffff), 3);
        glowBall(cr, x0 + 6, h / 2, 6 + t * 3, Color::hex(0xd0e0ff), Color::hex(0x5a8aff));
    });
    // The southern king's sword wave: a crescent that rises over four frames; faces left.
    addAnim(s, "slashwave", 4, 90, 130, [](cairo_t* cr, double w, double h, double t, int) {
        // The foot stays at h - 2 while the top climbs: 71.5, 49.8, 28.2 and 6.5 in the 130 high
        // frame. The control points are taken from top and h, so the curve stretches with it.
        const double top = h * (0.55 - 0.5 * t);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.6, top);
        cairo_curve_to(cr, 0, top + (h - top) * 0.3, 0, h - 10, w * 0.6, h - 2);
        // Returns to the starting point on a flatter curve, so the crescent has sharp ends at top
        // and bottom.
        cairo_curve_to(cr, w * 0.3, h - 12, w * 0.3, top + (h - top) * 0.3, w * 0.6, top);
        fillVertical(cr, top, h, Color::hex(0xe0f0ff, 0.95), Color::hex(0x6a8aff, 0.85), true);
        strokeColor(cr, Color::hex(0x2a4aa0), 1.5);
    });
    addStill(s, "inkbullet_0.png", 60, 50, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        circle(cr, w / 2, h / 2, h * 0.36);
        circle(cr, w / 2 + 12, h / 2 - 8, 6);
        circle(cr, w / 2 - 14, h / 2 + 10, 5);
        fillColor(cr, Color::hex(0x1a1024));
        // A lighter spot, up and to the left of the centre, added after the dark body so that it
        // stays visible as a wet gleam.
        circle(cr, w / 2 - 5, h / 2 - 6, 4);
        fillColor(cr, Color::hex(0x7a6a9a));
    });
    // The axe of the horned demon (faces left), the fountain's water (points up)
    // and the trap's bolt (points left).
    addStill(s, "kito_bullet.png", 44, 44, [](cairo_t* cr, double w, double h) {
        // The handle is drawn before the blade, which then overlaps its upper end.
        line(cr, w * 0.75, h - 4, w * 0.45, 6, Color::hex(0x6a4a2a), 4);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.48, 8);
        cairo_curve_to(cr, 2, 4, 2, h * 0.5, w * 0.42, h * 0.42);
        cairo_close_path(cr);
        shade(cr, 4, h * 0.5, Color::hex(0xc8ccd8), kInk, 1.8);
    });
    addStill(s, "fountain_water.png", 44, 70, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, 2);
        // Control points mirror each other about w / 2 and sit low, so the drop has a thin tip at
        // the top and its bulk near the base.
        cairo_curve_to(cr, w - 2, h * 0.5, w - 4, h - 4, w / 2, h - 4);
        cairo_curve_to(cr, 4, h - 4, 2, h * 0.5, w / 2, 2);
        fillVertical(cr, 0, h, Color::hex(0xe0ffff, 0.95), Color::hex(0x4ab0f0, 0.9), true);
        strokeColor(cr, Color::hex(0x2a7ab0), 1.5);
        ellipsePath(cr, w * 0.4, h * 0.6, 4, 8);
        fillColor(cr, Color::hex(0xffffff, 0.7));
    });
    addStill(s, "arrow_bullet.png", 60, 14, [](cairo_t* cr, double w, double h) {
        line(cr, 10, h / 2, w - 4, h / 2, Color::hex(0x6a4a2a), 2.5);
        // The tip is at x = 2 and the barbs at 14, with a notch at 12. The shaft starts at 10, so
        // the head covers its front end.
        polygonPath(cr, {2, h / 2, 14, 2, 12, h / 2, 14, h - 2});
        fillColor(cr, Color::hex(0xc8ccd8), true);
        strokeColor(cr, kInk, 1);
        // Each feather is 6 long, so the pair covers x = 48 to 60 without a gap and ends exactly
        // at the frame's edge.
        for (double x : {w - 12, w - 6}) {
            polygonPath(cr, {x, h / 2, x + 6, 1, x + 4, h / 2, x + 6, h - 1});
            fillColor(cr, kRed);
        }
    });
    return s;
}

namespace {

// Draws relative to the centre, with each length a share of s, so the fruit can be scaled freely.
// The leaves come first and the fruit covers their inner parts.
void peach(cairo_t* cr, double cx, double cy, double s) {
    for (int side = -1; side <= 1; side += 2) {
        // The shift and tilt apply while the ellipse is built. Its points are already placed when
        // cairo_restore runs, so the leaf stays tilted while shade works in normal coordinates
        // again, where cy and cy + s * 0.5 mean what they say.
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.12, cy + s * 0.32);
        cairo_rotate(cr, side * 0.6);
        ellipsePath(cr, 0, 0, s * 0.1, s * 0.2);
        cairo_restore(cr);
        shade(cr, cy, cy + s * 0.5, Color::hex(0x5cc046), kInk, 1.2);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.42);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.3, cx + s * 0.45, cy + s * 0.32, cx, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.45, cy + s * 0.32, cx - s * 0.5, cy - s * 0.3, cx, cy - s * 0.42);
    fillRadial(cr, cx - s * 0.1, cy, s * 0.5, Color::hex(0xfff0d0), Color::hex(0xff7a8a), true);
    strokeColor(cr, kInk, 1.5);
}

// The ball's radius is 0.3 s and its halo 0.54 s: for s = 44 that is 23.8, just inside the half
// width of 24 of a 48 unit frame.
void pill(cairo_t* cr, double cx, double cy, double s, const Color& c) {
    glowBall(cr, cx, cy, s * 0.3, c, c.lighter(0.4));
    drawText(cr, "丹", cx, cy, s * 0.3, Font::Cjk, c.darker(0.5));
}

}  // namespace

// Holds single pictures, so the names carry no frame number, unlike most of those in
// gameAnimSheet.
SheetBuilder mapPropSheet() {
    SheetBuilder s("res/map_prop");
    addStill(s, "taozi.png", 44, 44, [](cairo_t* cr, double w, double h) { peach(cr, w / 2, h / 2, 40); });
    // Laojun's golden elixir: an extra life.
    addStill(s, "laojundan.png", 48, 48, [](cairo_t* cr, double w, double h) { pill(cr, w / 2, h / 2, 44, kGold); });
    // Juling fruit: blood.
    addStill(s, "julingguo.png", 48, 48, [](cairo_t* cr, double w, double h) {
        blob(cr, w / 2, h / 2 + 3, 16, 15, Color::hex(0xd8302a), kInk, 1.8);
        // Stalk, leaf and highlight follow the fruit because they overlap it.
        line(cr, w / 2, h / 2 - 12, w / 2 + 4, 4, Color::hex(0x6a4a2a), 2.5);
        ellipsePath(cr, w / 2 + 9, 8, 7, 4);
        shade(cr, 4, 12, Color::hex(0x5cc046), kInk, 1);
        ellipsePath(cr, w / 2 - 6, h / 2 - 3, 4, 6);
        fillColor(cr, Color::hex(0xffffff, 0.6));
    });
    // Three-flavour pill: shells.
    addStill(s, "sanweidan.png", 48, 48, [](cairo_t* cr, double w, double h) {
        for (int k = 0; k < 3; ++k) {
            const Color c = k == 0 ? Color::hex(0xff7a2a) : k == 1 ? Color::hex(0x5ab0ff) : Color::hex(0x6ad06a);
            // Sets the balls in a triangle, at (13, 29), (24, 16) and (35, 29). Neighbours are 17
            // apart or more and the radius is 8, so the balls do not touch while their halos run
            // together.
            glowBall(cr, w / 2 + (k - 1) * 11, h / 2 + (k == 1 ? -8 : 5), 8, c, c.lighter(0.4));
        }
    });
    // Iron-arm star: invincibility.
    addStill(s, "tiebixing.png", 48, 48, [](cairo_t* cr, double w, double h) {
        starPath(cr, w / 2, h / 2, 21, 9, 5);
        // The gradient radius of 22 is slightly more than the star's 21, so its tips nearly reach
        // the darker colour.
        fillRadial(cr, w / 2, h / 2, 22, Color::hex(0xffffff), Color::hex(0x9aa4c0), true);
        strokeColor(cr, kInk, 1.8);
        starPath(cr, w / 2, h / 2, 10, 4, 5);
        fillColor(cr, kGold);
    });
    addStill(s, "proplight.png", 80, 80, [](cairo_t* cr, double w, double h) {
        for (int k = 0; k < 12; ++k) {
            const double a = k * kPi / 6;
            cairo_new_path(cr);
            // Starting at the centre makes cairo_arc add a line from there to the rim, which turns
            // the short arc into a wedge.
            cairo_move_to(cr, w / 2, h / 2);
            // Each ray spans 0.2 radians, about 11 degrees, and they are 30 degrees apart, which
            // leaves clear gaps between them.
            cairo_arc(cr, w / 2, h / 2, w / 2 - 2, a - 0.1, a + 0.1);
            cairo_close_path(cr);
            fillRadial(cr, w / 2, h / 2, w / 2, Color::hex(0xfff0a0, 0.8), Color::hex(0xffd04a, 0));
        }
        circle(cr, w / 2, h / 2, w * 0.3);
        fillRadial(cr, w / 2, h / 2, w * 0.3, Color::hex(0xffffff, 0.8), Color::hex(0xffe07a, 0));
    });
    // Collectibles without an effect (type 11): a gold ingot and a coin.
    addStill(s, "yuanbao.png", 48, 36, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 4, 12);
        // The lower edge sags to y = 30 in the middle and the upper one to 18, which gives the
        // boat shape with raised ends. The dome spans y = 6 to 22, so it covers the upper edge
        // there and must come second.
        cairo_curve_to(cr, 10, h, w - 10, h, w - 4, 12);
        cairo_curve_to(cr, w - 14, 20, 14, 20, 4, 12);
        shade(cr, 10, h, kGold, kInk, 1.6);
        ellipsePath(cr, w / 2, 14, 10, 8);
        shade(cr, 6, 22, kGoldLight, kInk, 1.4);
    });
    addStill(s, "coin.png", 40, 40, [](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, 17);
        shade(cr, 3, h - 3, kGold, kInk, 1.8);
        // The square hole is painted in dark gold and not cut out, so the background does not show
        // through the coin.
        cairo_rectangle(cr, w / 2 - 5, h / 2 - 5, 10, 10);
        fillColor(cr, kGold.darker(0.45));
    });
    return s;
}

}  // namespace worldgen
