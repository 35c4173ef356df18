// Standalone images: menu sky pieces, panel nine-slices, the gold digits,
// the age-rating badge and the world map.
#include "tools/artgen/Art.h"
#include "tools/artgen/Sheets.h"

#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
// Cairo's y axis points down, so angles grow clockwise on screen and the range from pi to 2 pi is
// the upper half of a circle.
constexpr double kPi = 3.14159265358979323846;

Image rainbow() {
    return drawFrame(820, 420, [](cairo_t* cr, double w, double h) {
        const Color bands[7] = {Color::hex(0xff4a4a), Color::hex(0xff9a3a), Color::hex(0xffe04a), Color::hex(0x6ad04a),
                                Color::hex(0x4ab0ff), Color::hex(0x5a6aff), Color::hex(0xb06aff)};
        // The centre lies 10 px below the frame, so the flat ends of the arcs fall outside the
        // picture.
        const double cx = w / 2, cy = h + 10, band = 22;
        for (int i = 0; i < 7; ++i) {
            cairo_new_path(cr);
            // The radius is the middle of the stroke. Stepping it by exactly one stroke width
            // makes the bands touch without overlapping, which would show as darker seams at this
            // opacity: band 0 has radius 379 and covers 368 to 390, band 1 has 357 and covers 346
            // to 368.
            cairo_arc(cr, cx, cy, w / 2 - 20 - band * i - band / 2, kPi, 2 * kPi);
            strokeColor(cr, bands[i].withAlpha(0.55), band);
        }
        // Soft cloud feet hide the ends.
        for (int side = -1; side <= 1; side += 2) {
            // The clouds are centred at x = 95 and 725 and are 190 wide, so they span 0 to 190 and
            // 630 to 820. The bands come down between about x = 20 and 174 on the left, mirrored
            // on the right, and are covered.
            cloudPath(cr, cx + side * (w / 2 - 95), h - 36, 190, 70, 4);
            fillOutlined(cr, h - 80, h, pal::white, pal::cloudShade, Color::hex(0x9ab8e0), 2.5);
        }
    });
}

// k indexes both tables unchecked and must be 0 to 3. A new cloud needs an entry in each table and
// a higher loop bound in standaloneImages.
Image menuCloud(int k) {
    const int sizes[4][2] = {{260, 120}, {200, 96}, {300, 130}, {220, 100}};
    const int puffs[4] = {4, 3, 5, 4};
    // puffs is captured by reference to a local array, so this relies on the callback running
    // before menuCloud returns.
    return drawFrame(sizes[k][0], sizes[k][1], [k, &puffs](cairo_t* cr, double w, double h) {
        cloudPath(cr, w / 2, h / 2 + 4, w - 16, h - 22, puffs[k]);
        fillOutlined(cr, 8, h - 8, pal::white, pal::cloudShade, Color::hex(0x9ab8e0), 3);
        // An auspicious-cloud curl on each.
        cairo_new_path(cr);
        // Each curl is an open arc of 1.6 pi, or 288 degrees. The path is cleared first because
        // cairo_arc draws a line from any current point to its start.
        cairo_arc(cr, w * 0.35, h * 0.62, h * 0.11, kPi * 0.8, kPi * 2.4);
        strokeColor(cr, Color::hex(0xb8d0ee), 3);
        cairo_arc(cr, w * 0.62, h * 0.6, h * 0.09, kPi * 0.8, kPi * 2.4);
        strokeColor(cr, Color::hex(0xb8d0ee), 3);
    });
}

// Nine-slice panels: corners and edges live in the outer thirds, the middle
// third is flat so it stretches cleanly.
Image outsidePanel() {
    // The frame is built from stacked fills, each smaller one leaving a border of the one below: 3
    // px of dark gold, then 6 px of gold, then the lacquer. The thirds are 40 px, and the widest
    // corner ends at 28 px, so nothing curved reaches the stretched part.
    return drawFrame(120, 120, [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 2, 2, w - 4, h - 4, 26);
        fillColor(cr, pal::goldDark);
        roundedRectPath(cr, 5, 5, w - 10, h - 10, 23);
        fillColor(cr, pal::gold);
        roundedRectPath(cr, 11, 11, w - 22, h - 22, 18);
        fillColor(cr, pal::lacquer);
        roundedRectPath(cr, 11, 11, w - 22, h - 22, 18);
        strokeColor(cr, pal::lacquerDark, 2);
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks the side and i / 2 the row: 0 is top left, 1 top right, 2
            // bottom left, 3 bottom right. The studs reach about 28 px in, so they stay within the
            // corner slices.
            double x = (i % 2) ? w - 22 : 22, y = (i / 2) ? h - 22 : 22;
            cairo_arc(cr, x, y, 5, 0, 2 * kPi);
            fillColor(cr, pal::goldLight, true);
            strokeColor(cr, pal::goldDark, 1.5);
        }
        // The ink outline goes last, since the fills would otherwise cover its inner half.
        roundedRectPath(cr, 2, 2, w - 4, h - 4, 26);
        strokeColor(cr, pal::ink, 2.5);
    });
}

Image insidePanel() {
    return drawFrame(90, 90, [](cairo_t* cr, double w, double h) {
        // The thirds are 30 px; the outer corner ends at 18 px and the inner line's at 19, which
        // keeps both out of the stretched middle.
        roundedRectPath(cr, 2, 2, w - 4, h - 4, 16);
        fillColor(cr, pal::cream, true);
        strokeColor(cr, Color::hex(0xa8743a), 3);
        roundedRectPath(cr, 8, 8, w - 16, h - 16, 11);
        strokeColor(cr, Color::hex(0xd8b070), 1.5);
    });
}

// The keyboard focus: a gold frame with a warm halo round a button, clear in
// the middle. A nine-slice: the corners fill the outer thirds.
Image focusGlow() {
    return drawFrame(96, 96, [](cairo_t* cr, double w, double h) {
        // The halo goes from inset 3 at opacity 0.10 to inset 13 at 0.45. The strokes are 3 px
        // wide but only 2 px apart, so they overlap and the glow builds smoothly towards the
        // frame.
        for (int i = 0; i < 6; ++i) {
            const double inset = 3 + i * 2.0;
            roundedRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, 24 - i * 2.0);
            strokeColor(cr, pal::goldLight.withAlpha(0.10 + 0.07 * i), 3);
        }
        // The 3.5 px light stroke lies on the 6.5 px dark one along the same path, leaving a 1.5
        // px dark edge on both sides. Everything here is stroked and nothing filled, which keeps
        // the middle clear.
        roundedRectPath(cr, 15, 15, w - 30, h - 30, 13);
        strokeColor(cr, pal::goldDark, 6.5);
        roundedRectPath(cr, 15, 15, w - 30, h - 30, 13);
        strokeColor(cr, pal::goldLight, 3.5);
        roundedRectPath(cr, 19.5, 19.5, w - 39, h - 39, 9);
        strokeColor(cr, pal::white.withAlpha(0.55), 1.2);
    });
}

// Ten equal cells, '0' to '9', for the character-map label of the store's gold.
Image goldDigits() {
    // A character-map label finds a digit by its offset, so the cell width must stay the same for
    // all ten; the picture is 320 x 44.
    const int cell = 32, height = 44;
    return drawFrame(cell * 10, height, [&](cairo_t* cr, double, double h) {
        const Color outline = Color::hex(0x6a3a0a);
        for (int d = 0; d < 10; ++d) {
            const double cx = d * cell + cell / 2.0;
            // Save and restore bracket each digit because a cairo clip can only shrink: without
            // the restore, the second cell would intersect the first and nothing more would be
            // drawn. The clip keeps an outline out of the neighbouring cells.
            cairo_save(cr);
            cairo_rectangle(cr, d * cell, 0, cell, h);
            cairo_clip(cr);
            // The font is part of the saved state, so it is chosen again for each digit. Where
            // this family is not installed, cairo substitutes another and the digits change shape.
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 36);
            const std::string text(1, static_cast<char>('0' + d));
            cairo_text_extents_t ext;
            // The extents centre the ink, not the advance width. With a bearing of 2 and a width
            // of 20 in the first cell (centre 16), the pen starts at 4 and the ink spans 6 to 26.
            cairo_text_extents(cr, text.c_str(), &ext);
            cairo_new_path(cr);
            // Same baseline for every digit so numbers line up.
            cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, h - 7);
            cairo_text_path(cr, text.c_str());
            // The outline is stroked first and the path kept; the fill then covers its inner half,
            // leaving 2.5 px outside the digit.
            strokeColor(cr, outline, 5, true);
            fillVertical(cr, 4, h - 6, Color::hex(0xfff6b0), Color::hex(0xf0a020));
            cairo_restore(cr);
        }
    });
}

// Age-rating badge: the rating text goes at 56 % height, the caption at 14 %.
Image ageBadge() {
    return drawFrame(100, 128, [](cairo_t* cr, double w, double h) {
        roundedRectPath(cr, 3, 3, w - 6, h - 6, 10);
        fillColor(cr, pal::white, true);
        strokeColor(cr, Color::hex(0x2a9a3a), 4);
        // The green plate ends at 0.7 of the height, y = 89.6, and the white below it is left for
        // the caption. The gradient ends at the same 0.7, so change both together.
        roundedRectPath(cr, 8, 8, w - 16, h * 0.7 - 8, 7);
        fillVertical(cr, 8, h * 0.7, Color::hex(0x5ad05a), Color::hex(0x1f8a2a));
    });
}
}  // namespace

// Draws every picture on the spot and returns it with its path under the asset root. The landscape
// and the icon come from chapterBackground and appIcon; the rest are drawn by the helpers above.
std::vector<NamedImage> standaloneImages() {
    std::vector<NamedImage> out;
    out.push_back({"imgs/rainbow.png", rainbow()});
    // Files count from 1 while the tables count from 0, so k = 0 becomes cloud_1.png.
    for (int k = 0; k < 4; ++k) out.push_back({"imgs/cloud_" + std::to_string(k + 1) + ".png", menuCloud(k)});
    out.push_back({"imgs/chapter_bg.png", chapterBackground()});
    out.push_back({"imgs/outside_bg.png", outsidePanel()});
    out.push_back({"imgs/inside_bg.png", insidePanel()});
    out.push_back({"imgs/num_gold.png", goldDigits()});
    out.push_back({"imgs/app_icon.png", appIcon(128)});  // the window's icon
    out.push_back({"imgs/focus_glow.png", focusGlow()});
    out.push_back({"res/game_age.png", ageBadge()});
    return out;
}

}  // namespace artgen
