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

const char* const kMapNames[6] = {"花果山", "黑松林", "东海龙宫", "幽冥地府", "天宫", "九天战场"};

// Helper: y up inside a button image of height h.
double up(double h, double y) { return h - y; }

void mountain(cairo_t* cr, const std::vector<double>& xy, const Color& c, double top, double bottom) {
    polygonPath(cr, xy);
    fillVertical(cr, top, bottom, c.lighter(0.25), c.darker(0.2), true);
    strokeColor(cr, pal::ink, 2.5);
}

void pine(cairo_t* cr, double x, double baseY, double s, const Color& c) {
    cairo_rectangle(cr, x - s * 0.08, baseY - s * 0.3, s * 0.16, s * 0.3);
    fillColor(cr, pal::soilDark, true);
    strokeColor(cr, pal::ink, 1.5);
    for (int i = 0; i < 3; ++i) {
        double y = baseY - s * (0.25 + 0.25 * i), hw = s * (0.45 - 0.1 * i);
        polygonPath(cr, {x - hw, y, x, y - s * 0.4, x + hw, y});
        fillVertical(cr, y - s * 0.4, y, c.lighter(0.2), c.darker(0.2), true);
        strokeColor(cr, pal::ink, 1.8);
    }
}

void flame(cairo_t* cr, double cx, double baseY, double w, double h, double phase) {
    const double sway = std::sin(phase) * w * 0.15;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, baseY);
    cairo_curve_to(cr, cx - w * 0.6, baseY - h * 0.5, cx + sway - w * 0.1, baseY - h * 0.6, cx + sway, baseY - h);
    cairo_curve_to(cr, cx + sway + w * 0.15, baseY - h * 0.6, cx + w * 0.6, baseY - h * 0.5, cx + w / 2, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - h, baseY, Color::hex(0xffe060), Color::hex(0xf03010), true);
    strokeColor(cr, Color::hex(0x8a1a08), 1.8);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.22, baseY);
    cairo_curve_to(cr, cx - w * 0.25, baseY - h * 0.3, cx + sway * 0.5, baseY - h * 0.4, cx + sway * 0.6, baseY - h * 0.6);
    cairo_curve_to(cr, cx + w * 0.2, baseY - h * 0.35, cx + w * 0.25, baseY - h * 0.2, cx + w * 0.22, baseY);
    cairo_close_path(cr);
    fillColor(cr, Color::hex(0xfff6b0));
}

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

void pavilion(cairo_t* cr, double cx, double baseY, double w, double h, const Color& wall, const Color& roof) {
    cairo_rectangle(cr, cx - w / 2, baseY - h, w, h);
    fillVertical(cr, baseY - h, baseY, wall.lighter(0.2), wall.darker(0.2), true);
    strokeColor(cr, pal::ink, 2);
    for (int i = 1; i < 4; ++i) {
        double x = cx - w / 2 + w * i / 4;
        cairo_move_to(cr, x, baseY - h);
        cairo_line_to(cr, x, baseY);
        strokeColor(cr, wall.darker(0.4), 1.5);
    }
    roundedRectPath(cr, cx - w * 0.12, baseY - h * 0.6, w * 0.24, h * 0.6, w * 0.1);
    fillColor(cr, pal::ink.withAlpha(0.8));
    palaceRoof(cr, cx, baseY - h, w, roof);
}

// Island base: an earth clod with grass, so every landmark stands on something.
void islandBase(cairo_t* cr, double w, double h, double topY, const Color& top, const Color& earth) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, topY);
    cairo_curve_to(cr, w * 0.3, topY - 8, w * 0.7, topY - 8, w - 8, topY);
    cairo_curve_to(cr, w - 14, h * 0.5 + topY * 0.5, w * 0.65, h - 6, w * 0.5, h - 4);
    cairo_curve_to(cr, w * 0.35, h - 6, 14, h * 0.5 + topY * 0.5, 8, topY);
    cairo_close_path(cr);
    fillVertical(cr, topY - 8, h, earth.lighter(0.1), earth.darker(0.35), true);
    strokeColor(cr, pal::ink, 2.5);
    ellipsePath(cr, w / 2, topY - 1, w / 2 - 8, 12);
    fillVertical(cr, topY - 13, topY + 11, top.lighter(0.3), top.darker(0.1), true);
    strokeColor(cr, pal::ink, 2.5);
}

Image mapButton(int j) {
    const int W = kMapSize[j][0], H = kMapSize[j][1];
    return drawFrame(W, H, [j](cairo_t* cr, double w, double h) {
        switch (j) {
            case 0: {  // Flower Fruit Mountain: green peaks, the Water Curtain Cave
                islandBase(cr, w, h, h - 46, pal::grass, pal::soil);
                mountain(cr, {24, h - 50, 70, 34, 98, 58, 122, 22, 168, h - 50}, Color::hex(0x59b04a), 20, h - 50);
                ellipsePath(cr, 98, h - 70, 18, 22);
                fillColor(cr, pal::ink.withAlpha(0.85));
                for (double x : {86.0, 94.0, 102.0, 110.0}) {
                    cairo_move_to(cr, x, h - 92);
                    cairo_line_to(cr, x, h - 52);
                    strokeColor(cr, Color::hex(0xbfe8ff, 0.9), 3);
                }
                pine(cr, 40, h - 48, 34, pal::grassDark);
                pine(cr, 150, h - 50, 30, pal::grassDark);
                break;
            }
            case 1: {  // Black Wind Mountain: dark crags and a cave mouth
                islandBase(cr, w, h, h - 40, Color::hex(0x6a8a5a), Color::hex(0x6a5a5a));
                mountain(cr, {16, h - 44, 60, 50, 88, 80, 116, 28, 150, 70, 182, h - 44}, Color::hex(0x5a5070), 28, h - 44);
                ellipsePath(cr, 110, h - 60, 20, 18);
                fillColor(cr, Color::hex(0x1a1020));
                cairo_arc(cr, 104, h - 64, 3, 0, 2 * kPi);
                fillColor(cr, Color::hex(0xffe060));
                cairo_arc(cr, 116, h - 64, 3, 0, 2 * kPi);
                fillColor(cr, Color::hex(0xffe060));
                break;
            }
            case 2: {  // East Sea Dragon Palace: a palace on a coral reef in the waves
                ellipsePath(cr, w / 2, h - 34, w / 2 - 4, 30);
                fillVertical(cr, h - 64, h - 4, Color::hex(0x7ad8ff), Color::hex(0x1f6cc0), true);
                strokeColor(cr, pal::ink, 2.5);
                for (int i = 0; i < 5; ++i) {
                    double x = 24 + i * 36;
                    cairo_new_path(cr);
                    cairo_arc(cr, x, h - 30, 10, kPi, 2 * kPi);
                    strokeColor(cr, pal::white.withAlpha(0.8), 2.5);
                }
                for (int side = -1; side <= 1; side += 2) {
                    double x = w / 2 + side * 62;
                    cairo_new_path(cr);
                    cairo_move_to(cr, x, h - 40);
                    cairo_curve_to(cr, x - side * 6, h - 70, x + side * 10, h - 80, x + side * 2, h - 96);
                    strokeColor(cr, Color::hex(0xff7a6a), 6);
                }
                pavilion(cr, w / 2, h - 46, 90, 40, Color::hex(0xd94a3a), pal::jade);
                pavilion(cr, w / 2, h - 104, 54, 22, Color::hex(0xd94a3a), pal::jade);
                break;
            }
            case 3: {  // Flaming Mountain: red rock ablaze
                islandBase(cr, w, h, h - 40, Color::hex(0xd88a4a), Color::hex(0x8a3a1a));
                mountain(cr, {18, h - 44, 56, 40, 92, 66, 130, 30, 168, h - 44}, Color::hex(0xd0482a), 30, h - 44);
                for (int i = 0; i < 4; ++i) flame(cr, 44 + i * 34, h - 44, 22, 34 + (i % 2) * 14, i);
                break;
            }
            case 4: {  // Peach Garden: a floating rock with peach trees
                cairo_new_path(cr);
                cairo_move_to(cr, 10, h - 70);
                cairo_curve_to(cr, 60, h - 82, 130, h - 82, w - 10, h - 70);
                cairo_curve_to(cr, w - 30, h - 30, w * 0.6, h - 6, w * 0.5, h - 4);
                cairo_curve_to(cr, w * 0.4, h - 6, 30, h - 30, 10, h - 70);
                cairo_close_path(cr);
                fillVertical(cr, h - 82, h, Color::hex(0xc8a070), Color::hex(0x6a4a30), true);
                strokeColor(cr, pal::ink, 2.5);
                ellipsePath(cr, w / 2, h - 72, w / 2 - 10, 14);
                fillVertical(cr, h - 86, h - 58, Color::hex(0xa8e07a), Color::hex(0x5aa040), true);
                strokeColor(cr, pal::ink, 2.5);
                pavilion(cr, w / 2, h - 74, 60, 26, Color::hex(0xf0e0c0), Color::hex(0xe05a7a));
                break;
            }
            default: {  // Heavenly Palace: golden halls on clouds
                cairo_arc(cr, w / 2, h - 70, 90, 0, 2 * kPi);
                fillRadial(cr, w / 2, h - 70, 90, Color::hex(0xfff3b0, 0.8), Color::hex(0xfff3b0, 0.0));
                pavilion(cr, w / 2, h - 50, 120, 42, pal::lacquer, pal::gold);
                pavilion(cr, w / 2, h - 112, 70, 24, pal::lacquer, pal::gold);
                for (int side = -1; side <= 1; side += 2) {
                    cairo_rectangle(cr, w / 2 + side * 78 - 6, h - 96, 12, 50);
                    fillVertical(cr, h - 96, h - 46, pal::gold, pal::goldDark, true);
                    strokeColor(cr, pal::ink, 2);
                }
                cloudPath(cr, w / 2, h - 30, w - 10, 50, 6);
                fillOutlined(cr, h - 60, h - 4, pal::white, pal::cloudShade, Color::hex(0x8aa8d0), 2.5);
                break;
            }
        }
        (void)up;
    });
}

// A decoration frame of w x h drawn centred.
using DecoFn = std::function<void(cairo_t*, double, double, int)>;
void addAnim(SheetBuilder& s, const std::string& stem, int frames, int w, int h, const DecoFn& fn) {
    for (int i = 0; i < frames; ++i)
        s.add(stem + "_" + std::to_string(i) + ".png",
              drawFrame(w, h, [&](cairo_t* cr, double fw, double fh) { fn(cr, fw, fh, i); }));
}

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

void smallCloud(cairo_t* cr, double cx, double cy, double w, double h, double alpha) {
    cloudPath(cr, cx, cy, w, h, 3);
    fillOutlined(cr, cy - h / 2, cy + h / 2, pal::white, pal::cloudShade, Color::hex(0x8aa8d0), 2, alpha);
}
}  // namespace

SheetBuilder chapterSheet() {
    SheetBuilder s("res/chapter");
    for (int j = 0; j < 6; ++j) s.add("c_" + std::to_string(j) + ".png", mapButton(j));
    for (int i = 0; i < 2; ++i)
        s.add("c_cloud_" + std::to_string(i) + ".png", drawFrame(480, 180, [i](cairo_t* cr, double w, double h) {
                  cloudPath(cr, w / 2, h / 2 + 10, w - 30, h - 40, i == 0 ? 6 : 5);
                  fillOutlined(cr, 20, h - 10, pal::white, pal::cloudShade, Color::hex(0x9ab8e0), 3, 0.95);
                  for (int k = 0; k < 3; ++k) {
                      cairo_new_path(cr);
                      cairo_arc(cr, w * (0.3 + 0.2 * k), h / 2 + 20, 14, kPi * 0.9, kPi * 2.2);
                      strokeColor(cr, Color::hex(0xb8d0ee), 3);
                  }
              }));
    s.add("choosen_circle.png", drawFrame(180, 70, [](cairo_t* cr, double w, double h) {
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
                  roundedRectPath(cr, side < 0 ? 2 : w - 14, 2, 12, h - 4, 5);
                  fillVertical(cr, 2, h - 2, pal::lacquer, pal::lacquerDark, true);
                  strokeColor(cr, pal::ink, 2);
              }
          }));
    for (int j = 0; j < 6; ++j)
        s.add("c_str_" + std::to_string(j) + ".png", drawFrame(150, 44, [j](cairo_t* cr, double w, double h) {
                  const Color line = pal::white;
                  const double size = std::string(kMapNames[j]).size() > 9 ? 26 : 30;
                  drawText(cr, kMapNames[j], w / 2, h / 2, size, Font::Cjk, pal::lacquerDark, &line, 1.5);
              }));
    s.add("c_num_bg.png", drawFrame(40, 40, [](cairo_t* cr, double w, double h) {
              cairo_arc(cr, w / 2, h / 2, 17, 0, 2 * kPi);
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
        cairo_line_to(cr, w / 2 + 16 + (i - 1) * 4, h - 34 - (i == 1 ? 3 : 0));
        strokeColor(cr, pal::ink, 6, true);
        strokeColor(cr, pal::fur, 3.5);
    });
    // Map 1: black wind whirling over the peak; two pines that pulse.
    addAnim(s, "c1_0", 5, 70, 60, [](cairo_t* cr, double w, double h, int i) {
        for (int k = 0; k < 3; ++k) {
            double a0 = i * 2 * kPi / 5 + k * 2.1;
            cairo_new_path(cr);
            cairo_arc(cr, w / 2, h / 2 + 4, 10 + k * 8, a0, a0 + 3.6);
            strokeColor(cr, Color::hex(0x2a2030, 0.85 - k * 0.2), 7 - k * 1.5);
        }
    });
    s.add("c1_1.png", drawFrame(40, 54, [](cairo_t* cr, double w, double h) { pine(cr, w / 2, h - 3, 46, Color::hex(0x3a6a4a)); }));
    s.add("c1_2.png", drawFrame(34, 44, [](cairo_t* cr, double w, double h) { pine(cr, w / 2, h - 3, 38, Color::hex(0x3a6a4a)); }));
    // Map 2: the dragon pearl bobbing over the palace; glowing palace gate.
    s.add("c2_0.png", drawFrame(44, 44, [](cairo_t* cr, double w, double h) {
              cairo_arc(cr, w / 2, h / 2, 20, 0, 2 * kPi);
              fillRadial(cr, w / 2, h / 2, 20, Color::hex(0xfff8c0, 0.9), Color::hex(0xffd040, 0.0));
              cairo_arc(cr, w / 2, h / 2, 10, 0, 2 * kPi);
              fillRadial(cr, w / 2 - 3, h / 2 - 3, 13, pal::white, Color::hex(0x8ad8ff), true);
              strokeColor(cr, Color::hex(0x2a6aa0), 2);
          }));
    addAnim(s, "c2_2", 3, 40, 40, [](cairo_t* cr, double w, double h, int i) {
        cairo_arc(cr, w / 2, h / 2, 8 + i * 5, 0, 2 * kPi);
        fillColor(cr, Color::hex(0x8afff0, 0.25 + 0.1 * i));
        roundedRectPath(cr, w / 2 - 7, h / 2 - 10, 14, 20, 7);
        fillVertical(cr, h / 2 - 10, h / 2 + 10, Color::hex(0xfff3a0), Color::hex(0xf0a020), true);
        strokeColor(cr, pal::ink, 1.8);
    });
    // Map 3: the big flame on the summit, two frames.
    addAnim(s, "c3_0", 2, 60, 70, [](cairo_t* cr, double w, double h, int i) {
        flame(cr, w / 2, h - 4, 40, 56 + i * 8, i * 1.8 - 0.9);
    });
    // Map 4: the cloud bed under the floating island, peach trees and peaches.
    s.add("c4_0.png", drawFrame(200, 60, [](cairo_t* cr, double w, double h) {
              cloudPath(cr, w / 2, h / 2, w - 12, h - 12, 5);
              fillOutlined(cr, 6, h - 6, pal::white, Color::hex(0xf8c8d8), Color::hex(0xd898b0), 2.5, 0.95);
          }));
    s.add("c4_1.png", drawFrame(50, 50, [](cairo_t* cr, double w, double h) { peachTree(cr, w / 2, h - 3, 44, 0, Color::hex(0xf8a0c0), true); }));
    s.add("c4_2.png", drawFrame(44, 46, [](cairo_t* cr, double w, double h) { peachTree(cr, w / 2, h - 3, 40, -2, Color::hex(0xf8a0c0), false); }));
    s.add("c4_3.png", drawFrame(44, 46, [](cairo_t* cr, double w, double h) { peachTree(cr, w / 2, h - 3, 40, 2, Color::hex(0xf8a0c0), true); }));
    s.add("c4_4.png", drawFrame(30, 30, [](cairo_t* cr, double w, double h) { iconPeach(cr, w / 2, h / 2, 26); }));
    s.add("c4_5.png", drawFrame(30, 30, [](cairo_t* cr, double w, double h) { iconPeach(cr, w / 2, h / 2, 24); }));
    // Map 5: drifting cloudlets and a glowing lantern, never greyed.
    addAnim(s, "c5_0", 3, 64, 36, [](cairo_t* cr, double w, double h, int i) {
        smallCloud(cr, w / 2 + (i - 1) * 4, h / 2, 52, 26, 0.95);
    });
    addAnim(s, "c5_1", 3, 40, 56, [](cairo_t* cr, double w, double h, int i) {
        cairo_arc(cr, w / 2, h / 2 + 4, 14 + i * 3, 0, 2 * kPi);
        fillColor(cr, Color::hex(0xfff3a0, 0.3));
        cairo_move_to(cr, w / 2, 2);
        cairo_line_to(cr, w / 2, 12);
        strokeColor(cr, pal::ink, 2);
        ellipsePath(cr, w / 2, h / 2 + 4, 11, 14);
        fillVertical(cr, h / 2 - 10, h / 2 + 18, Color::hex(0xff7a5a), pal::lacquerDark, true);
        strokeColor(cr, pal::ink, 2);
        cairo_move_to(cr, w / 2, h / 2 + 18);
        cairo_line_to(cr, w / 2, h - 2);
        strokeColor(cr, pal::gold, 3);
    });
    addAnim(s, "c5_2", 3, 44, 44, [](cairo_t* cr, double w, double h, int i) {
        starPath(cr, w / 2, h / 2, 12 + i * 4, 5 + i, 4, i * 0.3);
        fillColor(cr, Color::hex(0xfff6b0), true);
        strokeColor(cr, pal::gold, 1.5);
    });
    return s;
}

Image chapterBackground() {
    const int W = 1024, H = 768;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    auto iy = [](double designY) { return 768 - designY; };
    // Sky stays transparent at the top so the sky gradient and the cloud ring show.
    // Far mountains along the horizon.
    Lcg rng(20240611);
    for (int layer = 0; layer < 2; ++layer) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H);
        double base = 250 + layer * 30;
        cairo_line_to(cr, 0, base);
        for (double x = 0; x <= W + 80; x += 80) {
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
    strokeColor(cr, Color::hex(0xf0e0a0), 8, true);
    strokeColor(cr, Color::hex(0x2a6aa0), 2.5);
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(10, 330), y = rng.range(470, 750);
        if (x > 300 - (750 - y) * 0.4 && y < 700) continue;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 9, kPi * 1.1, kPi * 1.9);
        cairo_arc(cr, x + 16, y, 9, kPi * 1.1, kPi * 1.9);
        strokeColor(cr, Color{1, 1, 1, 0.75}, 2.5);
    }
    // Desert of the Flaming Mountain in the lower right.
    cairo_new_path(cr);
    cairo_move_to(cr, 640, H);
    cairo_curve_to(cr, 650, 600, 760, 460, W, 440);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    fillVertical(cr, 440, H, Color::hex(0xf0c080, 0.95), Color::hex(0xd88a4a));
    cairo_move_to(cr, 640, H + 10);
    cairo_curve_to(cr, 650, 600, 760, 460, W + 10, 440);
    strokeColor(cr, Color::hex(0xb8703a), 2.5);
    for (int i = 0; i < 6; ++i) {
        double x = 780 + rng.range(0, 220), y = 600 + rng.range(0, 150);
        polygonPath(cr, {x - 14, y, x - 4, y - 16, x + 8, y - 10, x + 16, y});
        fillVertical(cr, y - 16, y, Color::hex(0xe0784a), Color::hex(0xa0482a), true);
        strokeColor(cr, pal::ink, 1.5);
    }
    // Dark forest of the Black Wind Mountain around map 1.
    for (int i = 0; i < 16; ++i) {
        double x = 160 + rng.range(0, 260), y = 330 + rng.range(0, 90);
        pine(cr, x, y, rng.range(22, 34), Color::hex(0x3a6a4a));
    }
    // Green woods near map 0 and the peach orchard near map 4.
    for (int i = 0; i < 10; ++i) {
        double x = 700 + rng.range(0, 280), y = 320 + rng.range(0, 90);
        peachTree(cr, x, y, rng.range(24, 34), 0, pal::grass, false);
    }
    for (int i = 0; i < 8; ++i) {
        double x = 380 + rng.range(0, 260), y = 500 + rng.range(0, 120);
        peachTree(cr, x, y, rng.range(20, 28), 0, Color::hex(0xf8a0c0), true);
    }
    // Heaven's cloud bank under map 5.
    for (int i = 0; i < 4; ++i) smallCloud(cr, 380 + i * 75, iy(605) + 50 + (i % 2) * 10, 140, 50, 0.9);
    // Route linking the maps in order.
    const double dash[] = {10, 9};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_new_path(cr);
    const double order[6] = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 6; ++k) {
        int j = static_cast<int>(order[k]);
        double x = kMapPos[j][0], y = iy(kMapPos[j][1]) + 40;
        if (k == 0) {
            cairo_move_to(cr, x, y);
        } else {
            int p = static_cast<int>(order[k - 1]);
            double px = kMapPos[p][0], py = iy(kMapPos[p][1]) + 40;
            cairo_curve_to(cr, px + (x - px) * 0.3, py + 60, px + (x - px) * 0.7, y + 60, x, y);
        }
    }
    strokeColor(cr, Color::hex(0x8a4a20, 0.9), 5, true);
    strokeColor(cr, Color::hex(0xfff0c0), 2.5);
    cairo_set_dash(cr, nullptr, 0, 0);
    // A clearing under every landmark.
    for (int j = 0; j < 5; ++j) {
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
    polygonPath(cr, {bx - 4, by - 4, bx - 4, by - 56, bx + 26, by - 30, bx + 24, by - 6});
    fillVertical(cr, by - 56, by, Color::hex(0xf06a4a), pal::lacquerDark, true);
    strokeColor(cr, pal::ink, 2);
    return c.take();
}

}  // namespace artgen

namespace artgen {

Image chapterPreview(const SheetBuilder& sheet, const Image& background) {
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 1024, 768);
    fillVertical(cr, 0, 768, Color::hex(0xb2e6ff), Color::hex(0x62b8ff));
    auto put = [&](const std::string& name, double cx, double cy, double ax = 0.5, double ay = 0.5) {
        const Image* img = sheet.find(name);
        if (!img) return;
        cairo_set_source_surface(cr, img->surface(), cx - img->width() * ax, cy - img->height() * (1 - ay));
        cairo_paint(cr);
    };
    put("c_cloud_0.png", 512, 768 - 698);
    cairo_set_source_surface(cr, background.surface(), 0, 0);
    cairo_paint(cr);
    struct Deco {
        const char* name;
        double x, y;
    };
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
        const double left = kMapPos[j][0] - bw / 2, bottom = 768 - (kMapPos[j][1] - bh / 2);
        auto at = [&](double x, double y) { return std::pair{left + x, bottom - y}; };
        auto [rx, ry] = at(bw * 0.5, bh * 0.35);
        put("choosen_circle.png", rx, ry);
        if (j == 4) {
            auto [x, y] = at(0, -40);
            put("c4_0.png", x, y, 0.07, 0.0);
        }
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
        auto [tx, ty] = at(bw * 0.5 + 50, bh * 0.5 + 100);
        put("c_title_bg.png", tx, ty);
        put("c_str_" + std::to_string(j) + ".png", tx, ty);
        const Image* title = sheet.find("c_title_bg.png");
        put("c_num_bg.png", tx + title->width() / 2.0, ty - title->height() / 2.0);
        const Color line = pal::ink;
        drawText(cr, std::to_string(j + 1), tx + title->width() / 2.0, ty - title->height() / 2.0, 18,
                 Font::SansBold, Color::hex(0xfefd63), &line, 1);
    }
    put("btn_back_nor.png", 1024 - 20 - 60, 768 - 20 - 42);
    return c.take();
}

}  // namespace artgen
