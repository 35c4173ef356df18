// The store: band, item plates, tabs, goods pictures and hero skins.
#include "tools/artgen/Art.h"
#include "tools/artgen/Sheets.h"

#include <algorithm>
#include <cmath>

namespace artgen {

using namespace artkit;

namespace {
constexpr double kPi = 3.14159265358979323846;

// The normal state of a tab. The icon callback gets the centre and size, here (68, 35.28) and 46,
// and must draw from those values alone, because chosenTab calls the same one with a larger size.
Image tabButton(const Color& body, const std::function<void(cairo_t*, double, double, double)>& icon) {
    // Caption sits on the bottom edge (position (0.5, 0)), so the icon stays high.
    return drawFrame(136, 84, [&](cairo_t* cr, double w, double h) {
        glossyPlate(cr, 2, 2, w - 4, h - 6, 20, body, pal::gold);
        icon(cr, w / 2, h * 0.42, 46);
    });
}

// The chosen tab (its "_dow" picture, the toggle's selected state): raised,
// brighter, in a bright gold frame, so it reads as chosen rather than pressed
// or greyed out.
Image chosenTab(const Color& body, const std::function<void(cairo_t*, double, double, double)>& icon) {
    // The frame, plate rectangle and icon centre equal those of tabButton, so switching states
    // does not shift the tab. Only the colours, the added rings and the icon size (52 against 46)
    // differ; change the shared numbers in both functions.
    return drawFrame(136, 84, [&](cairo_t* cr, double w, double h) {
        glossyPlate(cr, 2, 2, w - 4, h - 6, 20, body.lighter(0.12), pal::goldLight);
        roundedRectPath(cr, 3, 3, w - 6, h - 8, 19);
        strokeColor(cr, pal::goldLight, 4);
        // The white line lies 4.5 px inside the gold ring on all sides. The height loses 17 rather
        // than 15 because the plate itself stops 4 px above the bottom of the frame.
        roundedRectPath(cr, 7.5, 7.5, w - 15, h - 17, 15);
        strokeColor(cr, pal::white.withAlpha(0.7), 1.5);
        icon(cr, w / 2, h * 0.42, 52);
    });
}

void addTab(SheetBuilder& s, const std::string& stem, const Color& body,
            const std::function<void(cairo_t*, double, double, double)>& icon) {
    // One stem gives two files, so "btn_map" becomes btn_map_nor.png and btn_map_dow.png, both
    // from the same colour and icon.
    s.add(stem + "_nor.png", tabButton(body, icon));
    s.add(stem + "_dow.png", chosenTab(body, icon));
}

// The six maps for the store: the chapter map's landmark of each world in a
// round window onto that world's sky.
void mapThumb(cairo_t* cr, double w, double h, int j) {
    // j picks the sky colours, the landmark and the printed number, and must be 0 to 5, as the
    // tables are indexed unchecked.
    const Color tops[6] = {Color::hex(0xb2e8ff), Color::hex(0x5c7df5), Color::hex(0x00112c),
                           Color::hex(0xd559ef), Color::hex(0xfcf3ec), Color::hex(0xb2e8ff)};
    const Color bottoms[6] = {Color::hex(0x50b7ff), Color::hex(0x8c00aa), Color::hex(0x1acbeb),
                              Color::hex(0x17006a), Color::hex(0xeb92b0), Color::hex(0x50b7ff)};
    const double cx = w / 2, cy = h / 2, r = 52;
    // This save is paired with the restore after the landmark. It confines the round clip, the
    // translation and the scale to the view inside the window, so that the rim and number are
    // drawn whole and at normal size.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, cy - r, cy + r, tops[j], bottoms[j]);
    const Image landmark = chapterLandmark(j);
    // With an empty landmark the window shows just the sky, and the division by its size is
    // skipped.
    if (!landmark.empty()) {
        // The longer side becomes 100 px, a little under the 104 px window, and the shape is kept:
        // 200 x 150 gets scale 0.5 and becomes 100 x 75.
        const double scale = 100.0 / std::max(landmark.width(), landmark.height());
        // Centres the landmark and rests its foot 6 px above the window's lowest point, at y =
        // 106; the 100 x 75 example starts at (10, 31). The translation must come before the
        // scale, or these pixel offsets would be scaled too.
        cairo_translate(cr, cx - landmark.width() * scale / 2, cy + r - 6 - landmark.height() * scale);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, landmark.surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    // Drawn after the restore so that the outer half of the stroke is not clipped away; it also
    // covers the edge of the clip.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    strokeColor(cr, pal::goldDark, 4);
    const Color line = pal::ink;
    // The number sits about 46 px from the centre towards the lower right, overlapping the rim,
    // and counts from 1.
    drawText(cr, std::to_string(j + 1), cx + r * 0.62, cy + r * 0.62, 24, Font::SansBold, pal::goldLight, &line, 2.5);
}

// A "x10" badge for the packs of ten.
void tenBadge(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y, 19, 0, 2 * kPi);
    // The gradient's centre is moved up and left by 4 px, so the light seems to come from there.
    fillRadial(cr, x - 4, y - 4, 24, Color::hex(0xf0604a), pal::lacquerDark, true);
    strokeColor(cr, pal::goldLight, 2.5);
    drawText(cr, "x10", x, y, 15, Font::SansBold, pal::white);
}
}  // namespace

// Puts the fixed pieces in first, then the tabs and the buy button, then the goods as
// store_item_<group>_<index>.png: group 0 for maps, 1 for props, 2 for equipment. The index in the
// name is also what selects the drawing, so reordering a group changes which picture each name
// holds.
SheetBuilder storeSheet() {
    SheetBuilder s("res/store");
    s.add("store_bg_bar.png", drawFrame(256, 200, [](cairo_t* cr, double w, double h) {
              cairo_rectangle(cr, 0, 10, w, h - 20);
              fillVertical(cr, 10, h - 10, Color::hex(0x9a2a20, 0.9), Color::hex(0x5a140e, 0.9));
              // The two gold rails lie inside the band's edges: 10 to 16 at the top and 184 to 190
              // at the bottom. The first value has to be 10.0, since a braced list mixing int and
              // double does not compile here.
              for (double y : {10.0, h - 16}) {
                  cairo_rectangle(cr, 0, y, w, 6);
                  fillVertical(cr, y, y + 6, pal::goldLight, pal::goldDark);
              }
              // Faint cloud scrolls along the band (they repeat every 128 px so a stretched band stays even).
              for (int k = 0; k < 2; ++k) {
                  // The scrolls fall at x = 64 and 192. Being 64 px from either end, they keep the
                  // 128 px spacing when copies of the band are set side by side, and none is cut
                  // at the joint.
                  double x = 64 + k * 128;
                  cairo_new_path(cr);
                  cairo_arc(cr, x, h / 2, 26, 0, 2 * kPi);
                  strokeColor(cr, Color::hex(0xffd070, 0.18), 4);
                  cairo_arc(cr, x + 10, h / 2 - 6, 10, 0, 2 * kPi);
                  strokeColor(cr, Color::hex(0xffd070, 0.18), 3);
              }
          }));
    s.add("store_item_bg.png", drawFrame(140, 140, [](cairo_t* cr, double w, double h) {
              cairo_arc(cr, w / 2, h / 2, 64, 0, 2 * kPi);
              fillRadial(cr, w / 2 - 10, h / 2 - 14, 80, pal::cream, pal::parchment.darker(0.1), true);
              strokeColor(cr, pal::goldDark, 5);
              cairo_arc(cr, w / 2, h / 2, 56, 0, 2 * kPi);
              strokeColor(cr, pal::gold.withAlpha(0.7), 2);
          }));
    s.add("store_item_star.png", drawFrame(40, 40, [](cairo_t* cr, double w, double h) {
              cairo_arc(cr, w / 2, h / 2, 18, 0, 2 * kPi);
              // The glow fades to zero opacity at radius 18, exactly where the circle ends, so it
              // shows no hard edge.
              fillRadial(cr, w / 2, h / 2, 18, Color::hex(0xffffff, 0.8), Color::hex(0xfff3a0, 0.0));
              starPath(cr, w / 2, h / 2, 16, 4, 4);
              fillColor(cr, pal::white, true);
              strokeColor(cr, pal::goldLight, 1);
          }));
    s.add("store_item_lock.png", drawFrame(70, 80, [](cairo_t* cr, double w, double h) { iconLock(cr, w / 2, h / 2, 72); }));
    s.add("item_count_bg.png", drawFrame(220, 56, [](cairo_t* cr, double w, double h) {
              // The left end is square and flush with the frame, the right end round. The top line
              // must stop at w - 28, the arc's centre, for the semicircle of radius 24 to join it
              // smoothly; it reaches x = 216, leaving room for the stroke.
              cairo_new_path(cr);
              cairo_move_to(cr, 0, 4);
              cairo_line_to(cr, w - 28, 4);
              cairo_arc(cr, w - 28, h / 2, h / 2 - 4, -kPi / 2, kPi / 2);
              cairo_line_to(cr, 0, h - 4);
              cairo_close_path(cr);
              fillVertical(cr, 4, h - 4, Color::hex(0xb8d870), Color::hex(0x6a8a30), true);
              strokeColor(cr, Color::hex(0x3a4a18), 3);
          }));
    addTab(s, "btn_map", pal::jade, [](cairo_t* cr, double x, double y, double sz) { iconScroll(cr, x, y, sz); });
    addTab(s, "btn_prop", Color::hex(0xe0606a), [](cairo_t* cr, double x, double y, double sz) { iconGinsengFruit(cr, x, y, sz); });
    addTab(s, "btn_weapon", pal::blue, [](cairo_t* cr, double x, double y, double sz) { iconShield(cr, x, y, sz); });
    addTab(s, "btn_skin", pal::purple, [](cairo_t* cr, double x, double y, double sz) { iconMonkeyHead(cr, x, y, sz); });
    // No icon is passed, so this plate carries only its colours.
    addButton(s, "btn_buy", plateButton(220, 80, Color::hex(0xf0a030), pal::lacquer), false);

    for (int j = 0; j < 6; ++j)
        s.add("store_item_0_" + std::to_string(j) + ".png",
              drawFrame(120, 120, [j](cairo_t* cr, double w, double h) { mapThumb(cr, w, h, j); }));
    // Props: blood, invincibility, shells; then the same in packs of ten.
    for (int i = 0; i < 6; ++i)
        s.add("store_item_1_" + std::to_string(i) + ".png", drawFrame(120, 120, [i](cairo_t* cr, double w, double h) {
                  // i = 4 gives p = 1 and pack = true, the pack of pills. The order blood,
                  // invincibility, shells must therefore be the same in both halves.
                  const int p = i % 3;
                  const bool pack = i >= 3;
                  // Draws a single prop of the kind p at a given place and size, so that single
                  // items and packs share one choice of icon.
                  auto one = [&](double x, double y, double sz) {
                      if (p == 0) iconGinsengFruit(cr, x, y, sz);
                      if (p == 1) iconPill(cr, x, y, sz);
                      if (p == 2) iconGourd(cr, x, y, sz, pal::purple);
                  };
                  if (pack) {
                      // Cairo paints later shapes over earlier ones: the two smaller items go down
                      // first, 10 px lower, then the larger one in front, and the badge last so
                      // nothing hides it. The badge, centred at (96, 96), ends about 4 px short of
                      // the frame.
                      one(w / 2 - 22, h / 2 + 6, 60);
                      one(w / 2 + 22, h / 2 + 6, 60);
                      one(w / 2, h / 2 - 4, 72);
                      tenBadge(cr, w - 24, h - 24);
                  } else {
                      one(w / 2, h / 2, 92);
                  }
              }));
    // Equipment: somersault cloud, golden bell, Book of Life and Death, jade vase.
    for (int e = 0; e < 4; ++e)
        s.add("store_item_2_" + std::to_string(e) + ".png", drawFrame(120, 120, [e](cairo_t* cr, double w, double h) {
                  // Exactly one branch matches each e from 0 to 3. Raising the loop bound without
                  // adding a branch would put an empty picture in the sheet.
                  if (e == 0) iconNimbus(cr, w / 2, h / 2, 110);
                  if (e == 1) iconBell(cr, w / 2, h / 2 + 4, 100);
                  if (e == 2) iconBook(cr, w / 2, h / 2, 100);
                  if (e == 3) iconVase(cr, w / 2, h / 2 + 4, 104);
              }));
    return s;
}

}  // namespace artgen
