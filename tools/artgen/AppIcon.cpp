// The game's icon for the desktop: the Monkey King's face riding a golden-edged
// cloud on a sky-blue lacquered tile, the look of the menu's buttons.
#include "tools/artgen/Art.h"
#include "tools/artgen/Sheets.h"

#include <algorithm>
#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

namespace {

// The face alone, for 16 to 24 pixels: fur, bare face, two eyes and a thin
// golden band; the finer strokes of the big face would blur into one blot.
void smallMonkeyFace(cairo_t* cr, double cx, double cy, double r) {
    const double lw = 1.0;
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, cx + side * r * 1.02, cy + r * 0.15, r * 0.36, r * 0.36);
        fillColor(cr, pal::fur, true);
        strokeColor(cr, pal::furDark.darker(0.3), lw * 0.8);
    }
    ellipsePath(cr, cx, cy, r, r);
    fillVertical(cr, cy - r, cy + r, pal::fur.lighter(0.25), pal::fur.darker(0.1), true);
    strokeColor(cr, pal::furDark.darker(0.3), lw);
    ellipsePath(cr, cx, cy + r * 0.22, r * 0.68, r * 0.6);
    fillColor(cr, pal::face);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.1, r * 0.92, kPi * 1.15, kPi * 1.85);
    strokeColor(cr, pal::gold, std::max(1.0, r * 0.2));
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, cx + side * r * 0.32, cy + r * 0.1, r * 0.14, r * 0.2);
        fillColor(cr, pal::ink);
    }
    if (r >= 5) {  // room for the smile from 22 pixels up
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.35, r * 0.3, kPi * 0.2, kPi * 0.8);
        strokeColor(cr, pal::ink, 0.9);
    }
}

}  // namespace

Image appIcon(int size) {
    if (size <= 24) {
        return drawFrame(size, size, [](cairo_t* cr, double w, double h) {
            roundedRectPath(cr, 0.5, 0.5, w - 1, h - 1, w * 0.2);
            fillVertical(cr, 0, h, pal::sky.lighter(0.35), pal::skyDark, true);
            strokeColor(cr, pal::goldDark, 1.0);
            smallMonkeyFace(cr, w / 2, h * 0.4, w * 0.27);
            const double cloudY = h * 0.8;
            cloudPath(cr, w / 2, cloudY, w * 0.86, h * 0.28, 3);
            fillOutlined(cr, cloudY - h * 0.14, cloudY + h * 0.14, pal::white, Color::hex(0xffe3a8), pal::goldDark, 1.0);
        });
    }
    return drawFrame(size, size, [](cairo_t* cr, double w, double h) {
        const double margin = w * 0.04;
        const double tile = w - 2 * margin;
        glossyPlate(cr, margin, margin, tile, tile, tile * 0.22, pal::sky, pal::gold);
        // A far cloud behind the face, for depth.
        cloudPath(cr, w * 0.7, h * 0.3, tile * 0.34, tile * 0.16, 3);
        fillColor(cr, Color{1, 1, 1, 0.55});
        iconMonkeyHead(cr, w / 2, margin + tile * 0.42, tile * 0.7);
        // The somersault cloud he rides, in front of his chin.
        const double lw = std::max(1.0, tile * 0.028);
        const double cloudY = margin + tile * 0.77;
        cloudPath(cr, w / 2, cloudY, tile * 0.82, tile * 0.3, 4);
        fillOutlined(cr, cloudY - tile * 0.15, cloudY + tile * 0.15, pal::white, Color::hex(0xffd98a),
                     pal::goldDark, lw * 1.2);
        // The cloud's swirls, as on the store's nimbus.
        const double swirls[][3] = {{-0.16, 0.03, 0.06}, {0.18, 0.05, 0.05}};  // x, y, radius (tile units)
        for (const auto& sw : swirls) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2 + tile * sw[0], cloudY + tile * sw[1], tile * sw[2], kPi, kPi * 2.6);
            strokeColor(cr, pal::gold, lw);
        }
    });
}

}  // namespace artgen
