// The play screen: HUD panels and icons, control buttons, panel buttons,
// the boss blood bar pieces and the joystick.
#include "tools/artgen/Art.h"
#include "tools/artgen/Sheets.h"

#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
// Cairo takes angles in radians, and standard C++ does not promise M_PI, so pi is spelled out
// here.
constexpr double kPi = 3.14159265358979323846;

// Control buttons are translucent-rimmed discs so the world stays visible.
Image controlButton(int size, const Color& body, const std::function<void(cairo_t*, double, double, double)>& icon) {
    // The icon callback is passed on with its signature unchanged: context, centre x, centre y,
    // size. What sets these discs apart is the goldLight rim; the pause, restart and play buttons
    // call roundButton directly with pal::gold.
    return roundButton(size, body, pal::goldLight, icon);
}
}  // namespace

// Builds the sheet frame by frame: plain pictures go in through s.add under their full file name,
// buttons through addButton under a stem. Drawing happens in lambdas that work from the width and
// height, or the centre and size, handed to them, so changing a frame's size carries most of its
// layout along.
SheetBuilder gameSheet() {
    SheetBuilder s("res/game");
    s.add("num_panel.png", drawFrame(150, 52, [](cairo_t* cr, double w, double h) {
              // A radius of half the height makes the ends full semicircles. The inner line sits 5
              // px further in with a radius 5 px smaller (23, then 18), which keeps the two
              // outlines parallel round the ends.
              roundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
              // The closing true keeps the path alive, because the gold stroke after it sets no
              // path of its own.
              fillVertical(cr, 3, h - 3, Color::hex(0xfff6dc, 0.95), Color::hex(0xf3dfae, 0.95), true);
              strokeColor(cr, pal::goldDark, 3.5);
              roundedRectPath(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
              strokeColor(cr, pal::gold.withAlpha(0.6), 1.5);
          }));
    s.add("shell_pic.png", drawFrame(52, 52, [](cairo_t* cr, double w, double h) { iconFireball(cr, w / 2, h / 2, 48); }));
    s.add("lifehead_pic.png", drawFrame(56, 52, [](cairo_t* cr, double w, double h) { iconMonkeyHead(cr, w / 2, h / 2 + 2, 50); }));
    addButton(s, "pause_btn", roundButton(72, pal::jade, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconPause(cr, x, y, sz, pal::white);
              }), false);
    // The discs shrink from 140 for jump to 112 for shoot and 84 for the three item buttons. Each
    // icon scales from the sz it receives, so a disc can be resized without touching its icon.
    addButton(s, "btn_jumpx", controlButton(140, pal::jade, [](cairo_t* cr, double x, double y, double sz) {
                  iconUpArrows(cr, x, y, sz * 0.9, pal::white);
              }), false);
    addButton(s, "btn_shootx", controlButton(112, Color::hex(0xf06a2a), [](cairo_t* cr, double x, double y, double sz) {
                  iconStaffBurst(cr, x, y, sz * 1.1);
              }), true);
    addButton(s, "btn_bloodx", controlButton(84, Color::hex(0xff9aa6), [](cairo_t* cr, double x, double y, double sz) {
                  iconGinsengFruit(cr, x, y + 2, sz * 1.05);
              }), true);
    addButton(s, "btn_invinciblex", controlButton(84, Color::hex(0xffe07a), [](cairo_t* cr, double x, double y, double sz) {
                  iconPill(cr, x, y + 2, sz * 1.05);
              }), true);
    addButton(s, "btn_shellx", controlButton(84, Color::hex(0xc7a0ff), [](cairo_t* cr, double x, double y, double sz) {
                  iconGourd(cr, x, y + 2, sz * 1.05, pal::purple);
              }), true);
    // Pause panel: leave (home) and play, centred on the panel's bottom edge.
    addButton(s, "restart_btn", roundButton(104, Color::hex(0xe04a3a), pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconHome(cr, x, y, sz, pal::white);
              }), false);
    addButton(s, "play_btn", roundButton(104, pal::green, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  // The play glyph sits 3 px right of the centre it is given, unlike the home
                  // glyph above.
                  iconPlay(cr, x + 3, y, sz, pal::white);
              }), false);
    s.add("go_laojundan.png", drawFrame(110, 110, [](cairo_t* cr, double w, double h) { iconPill(cr, w / 2, h / 2, 104); }));
    // A double arrow: the centres lie 0.6 sz apart while each arrow is 0.8 sz in size, so the pair
    // reads as one mark. Angle 0 points right, as on the joystick.
    addButton(s, "btn_continue", plateButton(200, 80, pal::green, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconArrow(cr, x - sz * 0.3, y, sz * 0.8, 0, pal::white);
                  iconArrow(cr, x + sz * 0.3, y, sz * 0.8, 0, pal::white);
              }), false);
    // Boss blood bar: a nine-slice panel, the bar (stretched) and its left cap.
    s.add("bloodpanel_bg.png", drawFrame(60, 36, [](cairo_t* cr, double w, double h) {
              // The corners end 14 px from each side (2 px margin plus radius 12). That leaves a
              // straight run of 32 px across and 8 px down, so nine-slice insets under 14 px would
              // stretch the curves.
              roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
              fillVertical(cr, 2, h - 2, Color::hex(0x4a2a17, 0.92), Color::hex(0x2a160a, 0.92), true);
              strokeColor(cr, pal::gold, 3);
          }));
    s.add("bloodbar_mid.png", drawFrame(16, 14, [](cairo_t* cr, double w, double h) {
              // The fill runs to both side edges with no margin or outline, so every pixel column
              // is alike and stretching sideways changes nothing.
              cairo_rectangle(cr, 0, 0, w, h);
              fillVertical(cr, 0, h, Color::hex(0xff8a6a), Color::hex(0xb01010));
              cairo_rectangle(cr, 0, 2, w, 3);
              fillColor(cr, Color{1, 1, 1, 0.45});
          }));
    s.add("bloodbar_pre.png", drawFrame(8, 14, [](cairo_t* cr, double w, double h) {
              // The cap has the bar's height of 14 and the same gradient, so the two meet without
              // a step in colour. The path runs along the top to x = 7, round the left side, and
              // back along the bottom to the right edge.
              cairo_new_path(cr);
              cairo_move_to(cr, w, 0);
              cairo_line_to(cr, h / 2, 0);
              // The negative arc goes from the top to the bottom through the left side. Plain
              // cairo_arc would sweep through the right, to x = 14, outside the 8 px frame.
              cairo_arc_negative(cr, h / 2, h / 2, h / 2, -kPi / 2, kPi / 2);
              cairo_line_to(cr, w, h);
              cairo_close_path(cr);
              fillVertical(cr, 0, h, Color::hex(0xff8a6a), Color::hex(0xb01010));
          }));
    return s;
}

// Two separate pictures, the 200 px base and the 92 px knob, so that the knob can be moved over
// the base.
SheetBuilder joystickSheet() {
    SheetBuilder s("res/joy_stick");
    s.add("joystickbg.png", drawFrame(200, 200, [](cairo_t* cr, double w, double h) {
              // With r = 96 the 4 px rim reaches 98 px from the centre, just inside the 100 px
              // half-width. A larger r or a thicker rim would soon be cut off by the frame.
              const double cx = w / 2, cy = h / 2, r = 96;
              cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
              fillRadial(cr, cx, cy, r, Color::hex(0xffffff, 0.3), Color::hex(0x1f4d80, 0.55), true);
              strokeColor(cr, Color::hex(0xffffff, 0.9), 4);
              cairo_arc(cr, cx, cy, r - 12, 0, 2 * kPi);
              strokeColor(cr, Color::hex(0xffffff, 0.35), 2);
              // The arrows sit 67.2 px either side of the centre, inside the inner ring at 84. The
              // left one is turned by pi, and there is none for up or down.
              iconArrow(cr, cx - r * 0.7, cy, 40, kPi, pal::goldLight);
              iconArrow(cr, cx + r * 0.7, cy, 40, 0, pal::goldLight);
          }));
    s.add("joystick.png", drawFrame(92, 92, [](cairo_t* cr, double w, double h) {
              glossyCircle(cr, w / 2, h / 2, 42, pal::gold, pal::goldDark);
              starPath(cr, w / 2, h / 2 - 1, 14, 6, 5);
              // The star is slightly see-through, so the gold of the knob tints it.
              fillColor(cr, pal::lacquer.withAlpha(0.85));
          }));
    return s;
}

}  // namespace artgen
