// Menu, shared buttons and help pages.
#include "tools/artgen/Art.h"
#include "tools/artgen/Sheets.h"

#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
// Draws the menu, shared and help pictures with cairo and gathers them under file names in one
// SheetBuilder per group, which the public function returns to its caller. Each picture is made by
// drawFrame, which hands a lambda a context and the frame size, or by a button helper, which hands
// an icon lambda a centre and a size. The help pages share miniScreen as their backdrop and place
// heroes, arrows and buttons on it. Cairo's path, clip and dashes persist between calls, so the
// order of steps matters, and later shapes cover earlier ones.
constexpr double kPi = 3.14159265358979323846;

// Round icon button with room at the bottom for a caption drawn by the game.
Image captionButton(const Color& body, const Color& rim,
                    const std::function<void(cairo_t*, double, double, double)>& icon) {
    // The icon is centred 6 above the disc's own centre (46 against 52). With a nominal size of 56
    // it spans about y 18 to 74 and stays clear of the ribbon, whose top edge runs from 86 at the
    // ends to 93.5 in the middle.
    return drawFrame(112, 112, [&](cairo_t* cr, double w, double) {
        glossyCircle(cr, w / 2, 52, 48, body, rim);
        icon(cr, w / 2, 46, 56);
        // Ribbon behind the caption.
        cairo_new_path(cr);
        // The disc reaches down to y 100, so the ribbon must be painted after it to lie across its
        // lower edge.
        cairo_move_to(cr, 8, 86);
        cairo_curve_to(cr, 30, 96, 82, 96, 104, 86);
        cairo_line_to(cr, 100, 104);
        cairo_curve_to(cr, 80, 110, 32, 110, 12, 104);
        cairo_close_path(cr);
        // The final true keeps the path after the fill so that the stroke below has an outline to
        // follow. The same flag does this wherever a fill is followed by a stroke of the same
        // shape.
        fillVertical(cr, 86, 110, pal::lacquer, pal::lacquerDark, true);
        strokeColor(cr, pal::goldDark, 2);
    });
}

// A help page's "screen": sky, ground and a frame, inside the rectangle given.
void miniScreen(cairo_t* cr, double x, double y, double w, double h) {
    // The ground is a fixed 44 high, so h has to be well above that. Its surface lies at y + h -
    // 44, and callers stand their figures on that height.
    roundedRectPath(cr, x, y, w, h, 16);
    fillVertical(cr, y, y + h, Color::hex(0xb2e8ff), Color::hex(0x50b7ff), true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // cairo_clip_preserve leaves the rounded rectangle as the current path. It is dropped here, or
    // it would be filled again together with the first cloud.
    cairo_new_path(cr);
    // A fixed seed restarts the sequence on each call, so the pebbles do not change from one page
    // to the next.
    Lcg rng(7);
    for (int i = 0; i < 3; ++i) {
        cloudPath(cr, x + w * (0.2 + 0.3 * i), y + h * (0.18 + 0.08 * (i % 2)), 90, 34, 3);
        fillColor(cr, Color{1, 1, 1, 0.85});
    }
    const double g = y + h - 44;
    cairo_rectangle(cr, x, g, w, 44);
    fillVertical(cr, g, g + 44, pal::soil, pal::soilDark);
    cairo_rectangle(cr, x, g, w, 10);
    fillVertical(cr, g, g + 10, pal::grass.lighter(0.2), pal::grassDark);
    // Pebbles are 22 apart with up to 8 of sideways shift, so neighbouring centres stay at least
    // 14 apart and dots of radius 3 cannot touch. The last one may pass the right edge: with x =
    // 20 and w = 560 it starts at 576 and can shift to 584, where the clip cuts it at 580.
    for (double bx = x + 6; bx < x + w; bx += 22) {
        cairo_arc(cr, bx + rng.range(0, 8), g + 24 + rng.range(0, 10), 3, 0, 2 * kPi);
        fillColor(cr, pal::soilDark.darker(0.2));
    }
    cairo_restore(cr);
    // Restoring removes the clip, which would otherwise hide the outer half of the 4 wide frame.
    // The path must be built again because cairo_save and cairo_restore do not cover it.
    roundedRectPath(cr, x, y, w, h, 16);
    strokeColor(cr, pal::ink, 4);
}

void joystickPicture(cairo_t* cr, double cx, double cy, double r, double knobDx) {
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillRadial(cr, cx, cy, r, Color::hex(0xffffff, 0.35), Color::hex(0x1f4d80, 0.55), true);
    strokeColor(cr, Color::hex(0xffffff, 0.9), 3);
    iconArrow(cr, cx - r * 0.68, cy, r * 0.45, kPi, pal::goldLight);
    iconArrow(cr, cx + r * 0.68, cy, r * 0.45, 0, pal::goldLight);
    // Drawn last so that the knob covers the arrow on the side it is pushed towards.
    glossyCircle(cr, cx + knobDx, cy, r * 0.45, pal::gold, pal::goldDark);
}

// Draws a horizontal arrow whose head follows the order of the ends: 250 to 160 points left, 350
// to 440 points right.
void motionArrow(cairo_t* cr, double x0, double x1, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    // Dashes stay set in the context until changed, so any left by earlier drawing are cleared to
    // keep the shaft solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    strokeColor(cr, pal::white, 5);
    iconArrow(cr, x1, y, 26, x1 > x0 ? 0 : kPi, pal::white);
}
}  // namespace

// Names passed to addButton carry no extension, while names passed to add end in .png. Icon
// lambdas measure from the centre (x, y) in fractions of sz, so a drawing keeps its proportions if
// the button's icon size changes.
SheetBuilder menuSheet() {
    SheetBuilder s("res/menu");
    // The big play plate: lacquer red with gold trim and cloud scrolls at the ends.
    Image start = drawFrame(250, 104, [](cairo_t* cr, double w, double h) {
        glossyPlate(cr, 4, 4, w - 8, h - 10, 36, pal::lacquer, pal::gold);
        for (int side = -1; side <= 1; side += 2) {
            // side is -1 for the left end and 1 for the right, giving centres at 125 - 89 = 36 and
            // 125 + 89 = 214. The inner ring is shifted outwards by the same sign, which makes the
            // two scrolls mirror images.
            double cx = w / 2 + side * (w / 2 - 36);
            cairo_new_path(cr);
            cairo_arc(cr, cx, h / 2 - 3, 14, 0, 2 * kPi);
            strokeColor(cr, pal::goldLight.withAlpha(0.8), 3);
            cairo_arc(cr, cx + side * 4, h / 2 - 5, 6, 0, 2 * kPi);
            strokeColor(cr, pal::goldLight.withAlpha(0.8), 2.5);
        }
    });
    addButton(s, "btn_start", start, false);
    addButton(s, "btn_moregame", captionButton(pal::blue, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconMoreGames(cr, x, y, sz * 0.85);
              }), false);
    addButton(s, "btn_help", captionButton(pal::jade, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconQuestion(cr, x, y, sz, pal::white);
              }), false);
    addButton(s, "btn_setting", captionButton(pal::purple, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconGear(cr, x, y, sz, pal::white);
              }), false);
    // The level editor: a writing brush over a sheet with a grid.
    addButton(s, "btn_edit", captionButton(Color::hex(0x3a8f6b), pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  // At the usual size of 56 this gives 2.24; the floor of 1.5 takes over below
                  // 37.5 so that thin lines stay visible.
                  const double lw = std::max(1.5, sz * 0.04);
                  cairo_rectangle(cr, x - sz * 0.34, y - sz * 0.3, sz * 0.56, sz * 0.6);
                  fillColor(cr, pal::parchment, true);
                  strokeColor(cr, pal::ink, lw);
                  // The steps are a third of the sheet's 0.56 by 0.6, so two lines each way make
                  // nine cells. All four lines go into one path and are stroked once; stroking
                  // them separately would darken the crossings, since the ink is half transparent.
                  for (int i = 1; i < 3; ++i) {
                      cairo_move_to(cr, x - sz * 0.34 + i * sz * 0.187, y - sz * 0.3);
                      cairo_line_to(cr, x - sz * 0.34 + i * sz * 0.187, y + sz * 0.3);
                      cairo_move_to(cr, x - sz * 0.34, y - sz * 0.3 + i * sz * 0.2);
                      cairo_line_to(cr, x + sz * 0.22, y - sz * 0.3 + i * sz * 0.2);
                  }
                  strokeColor(cr, pal::ink.withAlpha(0.5), lw * 0.6);
                  cairo_new_path(cr);
                  cairo_move_to(cr, x + sz * 0.4, y - sz * 0.42);
                  cairo_line_to(cr, x - sz * 0.02, y + sz * 0.18);
                  strokeColor(cr, pal::lacquer, sz * 0.1);
                  // The bristles come after the handle to cover its lower end. Their point at 0.34
                  // passes the sheet's bottom edge at 0.3.
                  cairo_new_path(cr);
                  cairo_move_to(cr, x - sz * 0.02, y + sz * 0.12);
                  cairo_line_to(cr, x - sz * 0.12, y + sz * 0.34);
                  cairo_line_to(cr, x + sz * 0.06, y + sz * 0.2);
                  cairo_close_path(cr);
                  fillColor(cr, pal::ink, true);
              }), false);
    addButton(s, "btn_book", captionButton(Color::hex(0xe08a2a), pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconScroll(cr, x, y, sz * 0.95);
              }), false);

    // Ground tiles repeat every 64 pixels and are drawn without smoothing.
    s.add("ground_1.png", drawFrame(64, 64, [](cairo_t* cr, double w, double h) {
              cairo_rectangle(cr, 0, 0, w, h);
              fillVertical(cr, 0, h, pal::soil, pal::soilDark);
              cairo_rectangle(cr, 0, 0, w, 18);
              fillVertical(cr, 0, 18, pal::grass.lighter(0.25), pal::grassDark);
              for (int i = 0; i < 4; ++i) {
                  // Centres at 8, 24, 40 and 56 with radius 8 fill the width from 0 to 64 exactly,
                  // so the scallops meet across the seam of repeated tiles. With y pointing down,
                  // the arc from 0 to kPi is the lower half, hanging below the grass.
                  double x = 8 + i * 16;
                  cairo_new_path(cr);
                  cairo_arc(cr, x, 18, 8, 0, kPi);
                  fillColor(cr, pal::grassDark);
              }
              // Spots must stay inside the tile, or the repeat would show them cut. These cover x
              // 7 to 17 and 35 to 45.
              for (double x : {12.0, 40.0}) {
                  ellipsePath(cr, x, 42, 5, 3);
                  fillColor(cr, pal::soilDark.darker(0.25));
              }
              cairo_rectangle(cr, 0, 0, w, 3);
              fillColor(cr, pal::grass.lighter(0.5));
          }));
    s.add("ground_6.png", drawFrame(64, 64, [](cairo_t* cr, double w, double h) {
              cairo_rectangle(cr, 0, 0, w, h);
              // The gradient starts at soilDark, the colour ground_1 ends with, so this tile can
              // follow beneath it without a visible step.
              fillVertical(cr, 0, h, pal::soilDark, pal::soilDark.darker(0.15));
              for (double p : {10.0, 34.0, 54.0}) {
                  // The remainder scatters the heights: 10, 34 and 54 give about 21, 5.8 and 39.8.
                  // It lies below 56, so centres fall between 4 and 60 and a half height of 3.5
                  // never crosses the tile's edge.
                  ellipsePath(cr, p, std::fmod(p * 1.7, 56.0) + 4, 6, 3.5);
                  fillColor(cr, pal::soil.withAlpha(0.8));
              }
          }));
    s.add("bush.png", drawFrame(170, 92, [](cairo_t* cr, double w, double h) {
              const double puffs[][3] = {{34, 62, 30}, {80, 46, 40}, {128, 60, 32}, {58, 70, 26}, {110, 72, 24}};
              // Each row is centre x, centre y and radius. A puff is filled and outlined before
              // the next, so the order is back to front, with the two small low puffs in front.
              for (const auto& p : puffs) {
                  cairo_arc(cr, p[0], p[1], p[2], 0, 2 * kPi);
                  fillVertical(cr, p[1] - p[2], p[1] + p[2], pal::grass.lighter(0.3), pal::grassDark, true);
                  strokeColor(cr, pal::grassDark.darker(0.4), 2.5);
              }
              // The front puffs reach y 96 on a canvas 92 high. This strip covers the lower
              // outlines and gives the bush a flat foot.
              cairo_rectangle(cr, 4, h - 6, w - 8, 6);
              fillColor(cr, pal::grassDark);
              for (const auto& p : {std::pair{50.0, 40.0}, std::pair{96.0, 30.0}, std::pair{130.0, 52.0}}) {
                  cairo_arc(cr, p.first, p.second, 5, 0, 2 * kPi);
                  fillColor(cr, Color::hex(0xff7a8a), true);
                  strokeColor(cr, Color::hex(0xb0304a), 1.5);
              }
          }));
    for (int i = 0; i < 5; ++i)
        s.add("menu_hedgehog_" + std::to_string(i) + ".png", drawFrame(100, 80, [i](cairo_t* cr, double w, double h) {
                  drawHedgehog(cr, w / 2, h - 2, 90, i);
              }));
    return s;
}

SheetBuilder commonSheet() {
    SheetBuilder s("res/common");
    // Replays (the menu's list, the game-over panel): a play mark inside an arrow that comes round again.
    addButton(s, "btn_replay", captionButton(pal::lacquer, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  const double r = sz * 0.36;
                  cairo_new_path(cr);
                  // Angles grow clockwise on screen, so the ring runs from 27 degrees round to 315
                  // at the upper right, leaving a gap of 72 degrees for the arrowhead.
                  cairo_arc(cr, x, y, r, kPi * 0.15, kPi * 1.75);
                  strokeColor(cr, pal::white, sz * 0.09);
                  // The head sits on the arc's end point and follows its tangent: 1.75 pi plus a
                  // quarter turn is 2.25 pi, the same direction as 0.25 pi. If the arc's end
                  // moves, this angle must move with it.
                  iconArrow(cr, x + r * std::cos(kPi * 1.75), y + r * std::sin(kPi * 1.75), sz * 0.16, kPi * 0.25,
                            pal::white);
                  cairo_new_path(cr);
                  // The mark reaches further right than left because a triangle's weight lies near
                  // its base; its centroid ends up only 0.05 r from the ring's centre.
                  cairo_move_to(cr, x - r * 0.35, y - r * 0.5);
                  cairo_line_to(cr, x + r * 0.55, y);
                  cairo_line_to(cr, x - r * 0.35, y + r * 0.5);
                  cairo_close_path(cr);
                  fillColor(cr, pal::goldLight);
              }), false);
    addButton(s, "btn_back", plateButton(120, 84, pal::lacquer, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  // A return arrow curling back to the left.
                  cairo_new_path(cr);
                  // The right half of a circle, from top to bottom. Its top end is at 0.02 - 0.32
                  // = -0.30 of sz, the height used for the arrowhead below.
                  cairo_arc(cr, x + sz * 0.05, y + sz * 0.02, sz * 0.32, -kPi / 2, kPi / 2);
                  // The wide ink stroke keeps the path, and the white one on top leaves a border
                  // of (0.24 - 0.14) / 2 = 0.05 sz on each side.
                  strokeColor(cr, pal::ink, sz * 0.24, true);
                  strokeColor(cr, pal::white, sz * 0.14);
                  iconArrow(cr, x - sz * 0.18, y - sz * 0.3, sz * 0.6, kPi, pal::white);
              }), false);
    addButton(s, "btn_cancel", roundButton(78, Color::hex(0xe04a3a), pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconCross(cr, x, y, sz, pal::white);
              }), false);
    addButton(s, "btn_ok", roundButton(78, pal::green, pal::gold, [](cairo_t* cr, double x, double y, double sz) {
                  iconCheck(cr, x, y, sz, pal::white);
              }), true);
    s.add("check_box.png", drawFrame(52, 52, [](cairo_t* cr, double w, double h) {
              roundedRectPath(cr, 4, 4, w - 8, h - 8, 9);
              fillVertical(cr, 4, h - 4, pal::white, pal::cream.darker(0.08), true);
              strokeColor(cr, pal::ink, 3.5);
              roundedRectPath(cr, 9, 9, w - 18, h - 18, 6);
              strokeColor(cr, pal::goldDark.withAlpha(0.6), 1.5);
          }));
    s.add("check.png", drawFrame(60, 52, [](cairo_t* cr, double w, double h) {
              iconCheck(cr, w / 2, h / 2, 50, pal::green);
          }));
    addButton(s, "btn_store", captionButton(pal::gold, pal::lacquer, [](cairo_t* cr, double x, double y, double sz) {
                  iconShopBag(cr, x, y, sz);
              }), false);
    s.add("btn_freegold.png", captionButton(Color::hex(0xffcf4a), pal::lacquer, [](cairo_t* cr, double x, double y, double sz) {
              iconCoinPile(cr, x, y + 2, sz * 0.95);
          }));
    s.add("icon_setting.png", drawFrame(64, 64, [](cairo_t* cr, double w, double h) {
              glossyCircle(cr, w / 2, h / 2, 29, pal::purple, pal::gold);
              iconGear(cr, w / 2, h / 2, 40, pal::white);
          }));
    return s;
}

// Pages 0 and 2 are 252 high with the screen at y 10 to 242; pages 1 and 3 use the full height
// with it at 124 to 400. Feet on the ground are therefore at 198 and 356. Only the screen's width
// follows the frame: figures and buttons have fixed positions and must be placed anew if kTipW
// changes.
SheetBuilder helpSheet() {
    SheetBuilder s("res/help");
    const int W = kTipW, H = kTipH;
    s.add("tip_bg.png", drawFrame(W, H, [](cairo_t* cr, double w, double h) {
              roundedRectPath(cr, 3, 3, w - 6, h - 6, 22);
              fillVertical(cr, 0, h, pal::cream, pal::parchment, true);
              strokeColor(cr, pal::goldDark, 4);
              roundedRectPath(cr, 12, 12, w - 24, h - 24, 16);
              strokeColor(cr, pal::gold.withAlpha(0.7), 2);
              // Cloud corners.
              for (int i = 0; i < 4; ++i) {
                  // The low bit of i picks left or right and the next bit top or bottom, so 0 to 3
                  // are top left, top right, bottom left and bottom right. The small ring below is
                  // shifted towards the middle of the page in each case.
                  double x = (i % 2) ? w - 34 : 34, y = (i / 2) ? h - 34 : 34;
                  cairo_new_path(cr);
                  cairo_arc(cr, x, y, 10, 0, 2 * kPi);
                  strokeColor(cr, pal::goldDark.withAlpha(0.6), 2);
                  cairo_arc(cr, x + ((i % 2) ? -6 : 6), y + ((i / 2) ? -4 : 4), 4, 0, 2 * kPi);
                  strokeColor(cr, pal::goldDark.withAlpha(0.6), 2);
              }
          }));
    // Page 0: the joystick (illustration centred at 30 % height: a 600 x 252 box).
    s.add("tip_0.png", drawFrame(W, 252, [](cairo_t* cr, double w, double) {
              miniScreen(cr, 20, 10, w - 40, 232);
              drawHero(cr, 300, 198, 110, heroLook(0), 0.3);
              // Both arrows start 50 from the hero at x 300 and are 90 long, so they balance
              // around him.
              motionArrow(cr, 250, 160, 110);
              motionArrow(cr, 350, 440, 110);
              // The knob offset of 18 equals its radius, so it reaches 36 from the centre, inside
              // the rim of 40.
              joystickPicture(cr, 72, 210, 40, 18);
          }));
    // Page 1: jump and double jump; the jump button sits where the hand points.
    s.add("tip_1.png", drawFrame(W, H, [](cairo_t* cr, double w, double) {
              miniScreen(cr, 20, 124, w - 40, 276);
              cairo_rectangle(cr, 330, 250, 130, 24);
              fillVertical(cr, 250, 274, pal::gold, pal::goldDark, true);
              strokeColor(cr, pal::ink, 2.5);
              const double dash[] = {8, 8};
              cairo_set_dash(cr, dash, 2, 0);
              cairo_new_path(cr);
              cairo_move_to(cr, 120, 350);
              // The first curve is the jump from the ground; the second starts in mid-air at (280,
              // 215), rises again and ends on the ledge's top at (395, 250), where the landed hero
              // stands.
              cairo_curve_to(cr, 170, 190, 240, 170, 280, 215);
              cairo_curve_to(cr, 310, 150, 370, 150, 395, 250);
              strokeColor(cr, pal::white, 4);
              // Without this reset the outlines of the figures drawn next could come out dashed.
              cairo_set_dash(cr, nullptr, 0, 0);
              drawHero(cr, 120, 356, 90, heroLook(0), 0.0);
              drawHero(cr, 395, 250, 90, heroLook(0), 0.6);
              // The mid-air hero is drawn into a group and painted once at 0.45, so he fades as a
              // whole. Fading his parts one by one would let overlapping shapes show through each
              // other.
              cairo_push_group(cr);
              drawHero(cr, 270, 230, 90, heroLook(0), 0.8);
              cairo_pop_group_to_source(cr);
              cairo_paint_with_alpha(cr, 0.45);
              glossyCircle(cr, 540, 378, 34, pal::jade, pal::gold);
              iconUpArrows(cr, 540, 378, 36, pal::white);
          }));
    // Page 2: shooting fireballs at an imp; the shoot button at the lower right.
    s.add("tip_2.png", drawFrame(W, 252, [](cairo_t* cr, double w, double) {
              miniScreen(cr, 20, 10, w - 40, 232);
              drawHero(cr, 110, 198, 110, heroLook(0), 0.9);
              // The balls shrink and climb a little towards the imp: sizes 34, 31 and 28 at
              // heights 140, 136 and 132.
              for (int i = 0; i < 3; ++i) iconFireball(cr, 200 + i * 70, 140 - i * 4, 34 - i * 3);
              drawImp(cr, 420, 198, 80);
              // The burst follows the imp so that it lies over him, close to where a fourth ball
              // would be (410, 128).
              starPath(cr, 405, 120, 22, 10, 6);
              fillColor(cr, Color::hex(0xfff3a0), true);
              strokeColor(cr, Color::hex(0xe07010), 2);
              glossyCircle(cr, 540, 168, 34, Color::hex(0xf06a2a), pal::gold);
              iconFireball(cr, 540, 168, 40);
          }));
    // Page 3: the three prop buttons and what each one does.
    s.add("tip_3.png", drawFrame(W, H, [](cairo_t* cr, double w, double) {
              miniScreen(cr, 20, 124, w - 40, 276);
              const double xs[3] = {170, 300, 430};
              glossyCircle(cr, xs[0], 200, 40, Color::hex(0xff9aa6), pal::gold);
              iconGinsengFruit(cr, xs[0], 202, 56);
              glossyCircle(cr, xs[1], 200, 40, Color::hex(0xffe07a), pal::goldDark);
              iconPill(cr, xs[1], 202, 56);
              glossyCircle(cr, xs[2], 200, 40, Color::hex(0xc7a0ff), pal::gold);
              iconGourd(cr, xs[2], 202, 56, pal::purple);
              // What they give: blood, a golden aura, more shells.
              const Color line = pal::ink;
              drawText(cr, "+", xs[0] - 18, 290, 34, Font::SansBold, pal::lacquer, &line, 2);
              // A heart centred on xs[0] + 10: from the bottom point up the left side to the notch
              // at y 280, then back down the right. The control points lie 20 and 14 either side
              // of the centre, which keeps the halves equal.
              cairo_move_to(cr, xs[0] + 10, 300);
              cairo_curve_to(cr, xs[0] - 10, 282, xs[0] - 4, 268, xs[0] + 10, 280);
              cairo_curve_to(cr, xs[0] + 24, 268, xs[0] + 30, 282, xs[0] + 10, 300);
              cairo_close_path(cr);
              fillColor(cr, pal::lacquer, true);
              strokeColor(cr, line, 2);
              // The glow has to come before the hero so that it shines behind him.
              cairo_arc(cr, xs[1], 300, 30, 0, 2 * kPi);
              fillRadial(cr, xs[1], 300, 30, Color::hex(0xfff3a0, 0.9), Color::hex(0xffc030, 0.1));
              drawHero(cr, xs[1], 326, 56, heroLook(0));
              iconFireball(cr, xs[2] - 14, 300, 30);
              drawText(cr, "+5", xs[2] + 20, 300, 28, Font::SansBold, pal::white, &line, 2.5);
          }));
    // The hand: fingertip at the centre of its box so that its position is the point touched.
    s.add("tip_hand.png", drawFrame(120, 120, [](cairo_t* cr, double w, double h) {
              pointingHand(cr, w / 2, h / 2, 70);
          }));
    Image left = roundButton(84, pal::gold, pal::lacquer, [](cairo_t* cr, double x, double y, double sz) {
        iconArrow(cr, x, y, sz, kPi, pal::white);
    });
    Image right = roundButton(84, pal::gold, pal::lacquer, [](cairo_t* cr, double x, double y, double sz) {
        iconArrow(cr, x, y, sz, 0, pal::white);
    });
    addButton(s, "btn_left", left, false);
    addButton(s, "btn_right", right, false);
    return s;
}

}  // namespace artgen
