// Scenery of the six maps: blocks that fill a 50 x 50 cell, custom blocks,
// foot boards and decorations ("res/map_res_i").
#include "tools/worldgen/World.h"

#include <cmath>
#include <string>

#include "game/level/NodeType.h"

namespace worldgen {

using namespace artkit;

namespace {

// Builds the name prefix of one map's pictures, so px(3) gives "m3_". Both mapResSheet and
// breakableNames build names with it, so a change here renames the pictures and the names looked
// up together.
std::string px(int map) { return "m" + std::to_string(map) + "_"; }

// Body of a ground cell: soil with specks and the map's own texture.
void soilBody(cairo_t* cr, const MapLook& L, int map, double w, double h, std::uint32_t seed) {
    // Fills the whole w x h area first, so anything meant to lie on the soil has to be drawn after
    // this call. The size is free: solid uses it for one cell and customBlock for several.
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, L.soil, L.soilDark);
    Lcg rng(seed);
    // The number of specks grows with the area, one per 400 square pixels, rounded down. A 50 x 50
    // cell gets 2500 / 400 = 6, and a 200 x 100 custom block gets 50. Centres stay 4 pixels inside
    // the edges.
    for (int i = 0; i < static_cast<int>(w * h / 400); ++i) {
        const double x = rng.range(4, w - 4), y = rng.range(4, h - 4);
        // On map 3 every third speck, starting with the first, becomes a bone chip, so a single
        // cell shows two chips (i = 0 and 3) and four soil specks. The continue skips the ellipse
        // for that position.
        if (map == 3 && i % 3 == 0) {  // bone chips
            line(cr, x - 3, y, x + 3, y, Color::hex(0xd8d2c0), 2);
            continue;
        }
        ellipsePath(cr, x, y, rng.range(1.5, 4), rng.range(1, 2.5));
        fillColor(cr, (i % 2 ? L.soilDark : L.soil.lighter(0.2)).withAlpha(0.8));
    }
}

// Surface strip on top of a ground cell.
void surface(cairo_t* cr, const MapLook& L, int map, double w) {
    // Nominal depth of the strip. The wavy lower edge meets both sides of the block exactly at
    // this height, so neighbouring cells join without a step.
    const double t = 14;
    cairo_new_path(cr);
    // The cloud map has a different outline and none of the trimmings below, so this branch paints
    // everything it needs and returns.
    if (map == 4) {  // cloud top
        // Puffs stand every 12.5 pixels, a quarter of a cell, including one at x = 0 and one at x
        // = w. The half puffs at the two sides complete each other when cells lie side by side.
        for (double x = 0; x <= w; x += 12.5) circle(cr, x, t - 4, 9);
        cairo_rectangle(cr, 0, 0, w, t - 2);
        fillColor(cr, L.top);
        for (double x = 6; x <= w; x += 12.5) circle(cr, x, t - 8, 3);
        fillColor(cr, L.topDark.withAlpha(0.5));
        return;
    }
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, t);
    // Walks back from right to left in scallops 10 pixels wide, each sagging below t and returning
    // to it. The width has to be a multiple of 10 for the last one to end at x = 0; a 50-pixel
    // cell takes five. The control points lie at t + 5, so the curve itself dips only about 3.75
    // pixels.
    for (double x = w; x > 0; x -= 10) cairo_curve_to(cr, x - 3, t + 5, x - 7, t + 5, x - 10, t);
    cairo_close_path(cr);
    fillVertical(cr, 0, t + 5, L.top.lighter(0.15), L.topDark);
    cairo_rectangle(cr, 0, 0, w, 3);
    fillColor(cr, L.top.lighter(0.45));
    // Flowers stand at x = 8, 25 and 42 in a single cell. The step of 17 is odd, so x switches
    // between even and odd and the two accent colours take turns.
    if (map == 0)
        for (double x = 8; x < w; x += 17) {
            circle(cr, x, 7, 2.5);
            fillColor(cr, static_cast<int>(x) % 2 ? L.accent : L.accent2);
        }
    if (map == 2)
        for (double x = 10; x < w; x += 21) {
            ellipsePath(cr, x, 8, 3, 2);
            fillColor(cr, Color::hex(0xffb0a0));
        }
    // The step is a quarter of a cell, so the dots at 4, 16.5, 29 and 41.5 keep the same spacing
    // across the border to the next cell, whose first dot falls at 54.
    if (map == 5)
        for (double x = 4; x < w; x += 12.5) {
            circle(cr, x, 6, 1.6);
            fillColor(cr, L.topDark.darker(0.4));
        }
}

// Paints a wall by covering the area with mortar and laying bricks 3 pixels smaller than their
// slots, so the mortar shows through as joints. rows and cols divide the height and width and must
// not be zero.
void bricks(cairo_t* cr, const Color& c, const Color& mortar, double w, double h, int rows, int cols) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillColor(cr, mortar);
    const double bh = h / rows;
    for (int r = 0; r < rows; ++r) {
        const double off = (r % 2) * (w / cols / 2);
        // Starts one brick early because odd rows are shifted by half a brick. With w = 50 and
        // cols = 2, such a row has bricks at -12.5, 12.5 and 37.5; the first and last are cut by
        // the edges and look continuous with the same row of the next cell. Bricks wholly outside
        // do no harm.
        for (int k = -1; k <= cols; ++k) {
            const double x = off + k * (w / cols);
            roundedRectPath(cr, x + 1.5, r * bh + 1.5, w / cols - 3, bh - 3, 2.5);
            fillVertical(cr, r * bh, (r + 1) * bh, c.lighter(0.22), c.darker(0.12), true);
            // Empties the path before the next brick, so that a finished brick is not filled again
            // with the next one's gradient.
            cairo_new_path(cr);
        }
    }
}

// Gives a flat face a raised look: a light strip b pixels wide along the top and left, a dark one
// along the bottom and right. Each pair is filled as one path, so the corner shared by its two
// strips is tinted once, not twice. It is translucent and has to come after the face colour.
void bevel(cairo_t* cr, double w, double h, double b) {
    cairo_rectangle(cr, 0, 0, w, b);
    cairo_rectangle(cr, 0, 0, b, h);
    fillColor(cr, Color{1, 1, 1, 0.3});
    cairo_rectangle(cr, 0, h - b, w, b);
    cairo_rectangle(cr, w - b, 0, b, h);
    fillColor(cr, Color{0, 0, 0, 0.28});
}

// Paints one solid cell. Kind 0 is ground with a surface, 1 is soil for the inside of the ground,
// 2 is a brick wall, and any other value gives the hard block. The seeds 11 + map and 23 + map
// keep the specks of kinds 0 and 1 different from each other and from map to map.
Image solid(const MapLook& L, int map, int kind) {
    return drawFrame(kCell, kCell, [&](cairo_t* cr, double w, double h) {
        switch (kind) {
            case 0: soilBody(cr, L, map, w, h, 11 + map); surface(cr, L, map, w); break;
            case 1: soilBody(cr, L, map, w, h, 23 + map); break;
            case 2: bricks(cr, L.stone, L.stoneDark.darker(0.3), w, h, 3, 2); break;
            default: {
                cairo_rectangle(cr, 0, 0, w, h);
                fillVertical(cr, 0, h, L.stone.lighter(0.1), L.stoneDark);
                bevel(cr, w, h, 4);
                // A square-holed coin in relief: the hard block of every map.
                circle(cr, w / 2, h / 2, 13);
                strokeColor(cr, L.stoneDark.darker(0.3), 3);
                cairo_rectangle(cr, w / 2 - 5, h / 2 - 5, 10, 10);
                strokeColor(cr, L.stoneDark.darker(0.3), 2.5);
                // Four rivets, one near each corner, 7 pixels in from both edges and so clear of
                // the 4-pixel bevel.
                for (double cx : {7.0, w - 7}) for (double cy : {7.0, h - 7}) {
                    circle(cr, cx, cy, 2);
                    fillColor(cr, L.stone.lighter(0.5));
                }
            }
        }
    });
}

// Paints a breakable cell: kind 0 is a brick wall, anything else the crate. The bricks are laid in
// four rows, against three in the solid wall, and take their colour from the second accent mixed
// with soil, which helps to tell the two walls apart.
Image breakable(const MapLook& L, int kind) {
    return drawFrame(kCell, kCell, [&](cairo_t* cr, double w, double h) {
        if (kind == 0) {
            bricks(cr, L.accent2.mix(L.soil, 0.45), L.soilDark.darker(0.35), w, h, 4, 2);
            bevel(cr, w, h, 2);
        } else {
            // A wooden crate bound with straps.
            cairo_rectangle(cr, 0, 0, w, h);
            fillVertical(cr, 0, h, L.wood.lighter(0.15), L.woodDark);
            // Board joints come first, then the frame, the diagonal brace and the nails, so that
            // each part covers the ends of the one before. The frame's 4-pixel stroke is centred 3
            // pixels in and covers pixels 1 to 5 along each side.
            for (double y : {12.5, 25.0, 37.5}) line(cr, 2, y, w - 2, y, L.woodDark.darker(0.3), 1.5);
            cairo_rectangle(cr, 3, 3, w - 6, h - 6);
            strokeColor(cr, L.woodDark.darker(0.4), 4);
            line(cr, 5, 5, w - 5, h - 5, L.woodDark.darker(0.4), 4);
            for (double cx : {6.0, w - 6}) for (double cy : {6.0, h - 6}) {
                circle(cr, cx, cy, 2);
                fillColor(cr, Color::hex(0xd8c070));
            }
        }
    });
}

// Draws level * 2 random zigzags of 3 + level / 2 segments, with whole-number division. Level 0
// draws nothing, level 1 two cracks of three segments, level 5 ten cracks of five, and the lines
// get thicker too. The coordinates are fixed for a 50 x 50 cell and do not scale with the picture.
void crackLines(cairo_t* cr, int level, std::uint32_t seed) {
    Lcg rng(seed);
    // With one seed, levels 2 and 3 both use four segments, so level 3 repeats the cracks of level
    // 2 and adds two; levels 4 and 5 pair up in the same way. Between pairs the segment count
    // changes, which shifts the random sequence, and cracks after the first move elsewhere.
    for (int i = 0; i < level * 2; ++i) {
        double x = rng.range(10, 40), y = rng.range(8, 42);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 3 + level / 2; ++k) {
            x += rng.range(-9, 9);
            y += rng.range(-9, 9);
            // Only the drawn point is held inside the cell. x and y themselves wander on, so a
            // crack that strays outside runs along the border until its walk comes back in.
            cairo_line_to(cr, std::clamp(x, 1.0, 49.0), std::clamp(y, 1.0, 49.0));
        }
        strokeColor(cr, Color::hex(0x1a1010, 0.85), 1.2 + 0.25 * level);
    }
}

// One stage of a block that cracks, from level 0, unbroken, to level 5 in the sheet. The face is
// the same at each stage and the seed is fixed, so between stages only the cracks and the final
// darkening differ.
Image cracking(const MapLook& L, int level) {
    return drawFrame(kCell, kCell, [&](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, h, L.stone.mix(L.top, 0.25).lighter(0.1), L.stoneDark);
        bevel(cr, w, h, 3);
        cairo_rectangle(cr, 6, 6, w - 12, h - 12);
        strokeColor(cr, L.stoneDark.withAlpha(0.6), 1.5);
        crackLines(cr, level, 77);
        // The last two stages are also dimmed, by 24 percent black at level 4 and 30 percent at
        // level 5. The tint goes over the whole cell, cracks included.
        if (level >= 4) {
            cairo_rectangle(cr, 0, 0, w, h);
            fillColor(cr, Color{0, 0, 0, 0.06 * level});
        }
    });
}

// One stage of a sandy block falling apart, levels 0 to 2 in the sheet. Specks and holes have
// generators of their own, so the number of holes cannot disturb the speckled ground, which stays
// the same from stage to stage.
Image crumbling(const MapLook& L, int level) {
    return drawFrame(kCell, kCell, [&](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, h, L.top.mix(L.soil, 0.6), L.soil.darker(0.2));
        Lcg rng(300);
        for (int i = 0; i < 26; ++i) {
            circle(cr, rng.range(3, 47), rng.range(3, 47), rng.range(2, 5));
            fillColor(cr, L.soilDark.withAlpha(0.55));
        }
        // Sand running out through the holes as it crumbles.
        Lcg holes(400);
        // Each hole takes exactly two random numbers, so a later stage keeps the holes of the
        // earlier one in place, makes them larger and adds four. Level 1 has four holes with radii
        // 4 and 2.7; level 2 has eight with radii 5 and 3.4.
        for (int i = 0; i < level * 4; ++i) {
            const double x = holes.range(8, 42), y = holes.range(10, 40);
            ellipsePath(cr, x, y, 3 + level, 2 + level * 0.7);
            fillColor(cr, L.soilDark.darker(0.55));
        }
        // The level is doubled to make three stages cover the range of cracks: 0, 2 and 4 give no
        // cracks, four and eight.
        crackLines(cr, level * 2, 9);
        // The top edge is painted last and stays whole, so holes and cracks never cut into the
        // strip that marks where the block begins.
        cairo_rectangle(cr, 0, 0, w, 4);
        fillColor(cr, L.top.lighter(0.2));
    });
}

// The colours are fixed, so the prize block looks the same on every map even though it is stored
// under each map's prefix.
Image prize(const MapLook& L) {
    return drawFrame(kCell, kCell, [&](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, h, Color::hex(0xe0503a), Color::hex(0x8a1f17));
        cairo_rectangle(cr, 2, 2, w - 4, h - 4);
        strokeColor(cr, Color::hex(0xf5b93a), 4);
        for (double cx : {6.0, w - 6}) for (double cy : {6.0, h - 6}) {
            circle(cr, cx, cy, 2.5);
            fillColor(cr, Color::hex(0xffe79a));
        }
        // Dark bed for the turntable picture. Its radius of 15 almost matches the wheel, an
        // octagon whose corners lie 16 pixels from the centre and whose sides come within about
        // 14.8, so the two sizes should be changed together.
        circle(cr, w / 2, h / 2, 15);
        fillColor(cr, Color::hex(0x5a1008, 0.6));
        (void)L;
    });
}

// A golden eight-trigram wheel that spins on a prize block.
Image turntable() {
    return drawFrame(34, 34, [](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2;
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            cairo_line_to(cr, cx + 16 * std::cos(a), cy + 16 * std::sin(a));
        }
        cairo_close_path(cr);
        fillVertical(cr, 0, h, Color::hex(0xffe79a), Color::hex(0xd08a1c), true);
        strokeColor(cr, Color::hex(0x7a4a10), 1.5);
        for (int i = 0; i < 8; ++i) {
            // The extra eighth of pi puts each trigram on the middle of an octagon side, not on a
            // corner. Its strokes reach 0.3 radians either way, less than pi / 8 (about 0.39), so
            // neighbours stay apart.
            const double a = i * kPi / 4 + kPi / 8;
            for (int k = 0; k < 3; ++k) {
                const double r = 9 + k * 2.2;
                // The three bits of i choose which lines are broken, which yields eight different
                // trigrams. For i = 5, binary 101, the inner and outer lines are broken and the
                // middle one is whole.
                const bool broken = (i >> k) & 1;
                const double da = broken ? 0.12 : 0.0;
                cairo_new_path(cr);
                // A line is drawn as two arcs around a. When broken, they stop 0.12 radians short
                // of it and leave a gap; otherwise they meet there and look like one. The new
                // sub-path is needed because cairo_arc would join its start to the current point
                // and bridge the gap.
                cairo_arc(cr, cx, cy, r, a - 0.3, a - da);
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, r, a + da, a + 0.3);
                strokeColor(cr, Color::hex(0x7a4a10), 1.3);
            }
        }
        // Yin and yang at the centre.
        circle(cr, cx, cy, 6);
        fillColor(cr, Color::hex(0xffffff), true);
        strokeColor(cr, Color::hex(0x222222), 1);
        cairo_new_path(cr);
        // Outlines the dark half as one closed shape, each arc starting where the last one ended:
        // down the right side of the big circle, up around the lower small circle on its right,
        // then up around the upper one on its left. That takes a bite out of the dark half at the
        // bottom and adds a bulge at the top.
        cairo_arc(cr, cx, cy, 6, -kPi / 2, kPi / 2);
        cairo_arc_negative(cr, cx, cy + 3, 3, kPi / 2, -kPi / 2);
        cairo_arc(cr, cx, cy - 3, 3, kPi / 2, 3 * kPi / 2);
        fillColor(cr, Color::hex(0x222222));
    });
}

// Paints a block of cw x ch cells as one picture. Blocks one cell wide become pillars, which in
// this sheet means 1x2 and 1x3; wider ones are ground with stone slabs and the map's surface.
Image customBlock(const MapLook& L, int map, int cw, int ch) {
    return drawFrame(cw * kCell, ch * kCell, [&](cairo_t* cr, double w, double h) {
        if (ch >= cw && cw == 1) {
            // A pillar: column with capital and base.
            cairo_rectangle(cr, 0, 0, w, h);
            fillColor(cr, L.stoneDark.darker(0.2));
            // The shaft stays the current path while its gradient is built and is used up by
            // cairo_fill below. It starts 8 pixels from the ends while capital and base are 10
            // high, so they overlap it and leave no seam.
            cairo_rectangle(cr, 6, 8, w - 12, h - 16);
            cairo_pattern_t* p = cairo_pattern_create_linear(6, 0, w - 6, 0);
            const Color a = (map == 4 ? L.wood : L.stone).lighter(0.3), b = (map == 4 ? L.wood : L.stone).darker(0.25);
            cairo_pattern_add_color_stop_rgb(p, 0, b.r, b.g, b.b);
            // The light stop sits at 0.35, left of the middle, with dark stops on both sides. This
            // makes the flat rectangle look round and lit from the left.
            cairo_pattern_add_color_stop_rgb(p, 0.35, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // cairo_set_source holds its own reference to the pattern, so this gives up only the
            // one obtained on creation. Without it each pillar would leak a pattern.
            cairo_pattern_destroy(p);
            for (double y : {0.0, h - 10}) {
                cairo_rectangle(cr, 0, y, w, 10);
                fillVertical(cr, y, y + 10, L.accent2.lighter(0.2), L.accent2.darker(0.3), true);
                strokeColor(cr, L.ink, 1.5);
            }
            return;
        }
        // The seed mixes both dimensions, so each size in the sheet gets its own specks: 2x1 uses
        // 65, 2x2 uses 66 and 3x1 uses 72.
        soilBody(cr, L, map, w, h, 50 + cw * 7 + ch);
        // Stone slabs set into the ground, then the surface on top.
        for (int r = 1; r < ch * 2; r += 2)
            for (int c = 0; c < cw; ++c) {
                // r counts half cells and takes odd values only, so slabs lie in the lower half of
                // each row of cells, clear of the surface strip. Skipping sums divisible by 3
                // breaks up the grid: a 4x2 block has slabs in columns 0, 1 and 3 of its upper row
                // and in columns 1 and 2 of its lower one.
                if ((r + c) % 3 == 0) continue;
                roundedRectPath(cr, c * kCell + 6, r * 25 + 2, kCell - 12, 20, 5);
                fillColor(cr, L.stone.withAlpha(0.55), true);
                strokeColor(cr, L.stoneDark.withAlpha(0.6), 1.2);
            }
        surface(cr, L, map, w);
        cairo_rectangle(cr, 1, 1, w - 2, h - 2);
        strokeColor(cr, L.ink.withAlpha(0.5), 2);
    });
}

// Foot board of type 5 to 9; each type has its own mark so the player can read it.
Image footBoard(const MapLook& L, int map, int type, int cells) {
    // Boards are only 28 pixels high, about half a cell, while their length is a whole number of
    // cells: 100 pixels for two and 150 for three.
    const int w = cells * kCell, h = 28;
    return drawFrame(w, h, [&](cairo_t* cr, double W, double H) {
        // Plain wood is the starting point and the tests below replace it by type, so body has to
        // be final before the board is painted. The marks read it too.
        Color body = L.wood;
        if (type == NODE_FALLING_BOARD) body = L.wood.mix(Color::hex(0xb05030), 0.5);   // falls: reddish, cracked
        if (type == NODE_VANISHING_BOARD) body = L.wood.mix(Color::hex(0x9a9aa8), 0.6);   // vanishes: pale
        if (type == NODE_FADING_BOARD) body = L.wood.mix(Color::hex(0x6ad0ff), 0.6);   // fades: glassy blue
        if (type == NODE_SINKING_BOARD) body = L.wood.mix(Color::hex(0x5aa050), 0.5);   // sinks: mossy
        // On the cloud map only the plain board turns white. The other types keep their tints
        // there, since the colour tells the player how a board behaves.
        if (map == 4 && type == NODE_BOARD) body = Color::hex(0xf0f6ff);
        roundedRectPath(cr, 1, 2, W - 2, H - 5, 8);
        fillVertical(cr, 2, H - 3, body.lighter(0.25), body.darker(0.25), true);
        strokeColor(cr, L.ink, 2);
        for (double x = 22; x < W - 10; x += 26) line(cr, x, 5, x, H - 7, body.darker(0.4), 1.5);
        roundedRectPath(cr, 5, 4, W - 10, 5, 2.5);
        fillColor(cr, Color{1, 1, 1, 0.35});
        auto mark = [&](double cx) {
            const double cy = H / 2;
            // The marks are chosen by plain numbers, while the body colours above use the NODE_
            // names. If the values in NodeType.h change, these cases have to change with them, or
            // colour and mark will disagree.
            switch (type) {
                case 6:  // a downward arrow
                    polygonPath(cr, {cx - 6, cy - 4, cx + 6, cy - 4, cx, cy + 6});
                    fillColor(cr, Color::hex(0xffe0a0), true);
                    strokeColor(cr, L.ink, 1.2);
                    break;
                case 7:  // an hourglass
                    // The corners are given in crossing order, top left, top right, bottom left,
                    // bottom right, so the outline intersects itself at the centre and forms two
                    // triangles, tip to tip.
                    polygonPath(cr, {cx - 5, cy - 6, cx + 5, cy - 6, cx - 5, cy + 6, cx + 5, cy + 6});
                    fillColor(cr, Color::hex(0xffffff), true);
                    strokeColor(cr, L.ink, 1.2);
                    break;
                case 8:  // a crescent
                    circle(cr, cx, cy, 6);
                    fillColor(cr, Color::hex(0xfff6c0));
                    // The crescent is a full disc partly covered by a second one in the board's
                    // own colour, shifted right and up. The order of the two circles matters.
                    circle(cr, cx + 3, cy - 2, 5);
                    fillColor(cr, body);
                    break;
                case 9:  // waves
                    cairo_new_path(cr);
                    cairo_move_to(cr, cx - 8, cy);
                    cairo_curve_to(cr, cx - 4, cy - 5, cx, cy + 5, cx + 8, cy);
                    strokeColor(cr, Color::hex(0xe0ffd0), 2);
                    break;
                default:  // a cloud scroll
                    cloudPath(cr, cx, cy, 18, 10, 2);
                    fillColor(cr, L.accent2.withAlpha(0.8));
            }
        };
        mark(W / 2);
        // Only longer boards have room for three marks. At 150 pixels they stand at 30, 75 and
        // 120, while a 100-pixel board has a single mark at 50.
        if (cells >= 3) {
            mark(W / 2 - 45);
            mark(W / 2 + 45);
        }
        if (type == NODE_FALLING_BOARD) crackLines(cr, 1, 5);
    });
}

// --- decorations --------------------------------------------------------------

void tree(cairo_t* cr, double w, double h, const Color& leaf, const Color& leafDark, const Color& trunk,
          const Color& ink, const Color* fruit, std::uint32_t seed) {
    // Draws the trunk first and the crown over its top end. Most sizes are fractions of w and h,
    // so one routine serves trees of different shapes. The seed affects nothing but the positions
    // of the fruit.
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - 9, h);
    cairo_curve_to(cr, w / 2 - 6, h * 0.7, w / 2 - 4, h * 0.55, w / 2 - 3, h * 0.45);
    cairo_line_to(cr, w / 2 + 5, h * 0.45);
    cairo_curve_to(cr, w / 2 + 5, h * 0.6, w / 2 + 7, h * 0.75, w / 2 + 11, h);
    cairo_close_path(cr);
    shade(cr, h * 0.4, h, trunk, ink, 2);
    Lcg rng(seed);
    // Each row holds the centre as fractions of w and h, then the radius as a fraction of w. The
    // circles are collected into one path, so a single gradient runs through the whole crown.
    const double puffs[][3] = {{0.5, 0.28, 0.3}, {0.28, 0.38, 0.22}, {0.72, 0.38, 0.22}, {0.38, 0.18, 0.2},
                               {0.62, 0.2, 0.2}};
    cairo_new_path(cr);
    for (auto& p : puffs) circle(cr, w * p[0], h * p[1], w * p[2]);
    fillOutlined(cr, 0, h * 0.6, leaf.lighter(0.2), leafDark, ink, 2);
    if (fruit)
        for (int i = 0; i < 7; ++i) {
            const double x = rng.range(w * 0.22, w * 0.78), y = rng.range(h * 0.12, h * 0.46);
            circle(cr, x, y, 5);
            fillRadial(cr, x - 1.5, y - 1.5, 6, fruit->lighter(0.5), *fruit, true);
            strokeColor(cr, ink, 1);
        }
}

void pine(cairo_t* cr, double w, double h, const Color& leaf, const Color& trunk, const Color& ink) {
    cairo_rectangle(cr, w / 2 - 5, h * 0.75, 10, h * 0.25);
    shade(cr, h * 0.75, h, trunk, ink, 1.5);
    for (int i = 0; i < 3; ++i) {
        // Each tier starts above the base of the one before, is wider, and is painted over it. The
        // tiers span 0.05 to 0.40, 0.25 to 0.58 and 0.45 to 0.76 of the height; the last just
        // covers the top of the trunk at 0.75.
        const double top = h * (0.05 + i * 0.2), base = h * (0.4 + i * 0.18), half = w * (0.28 + i * 0.1);
        polygonPath(cr, {w / 2, top, w / 2 + half, base, w / 2 - half, base});
        shade(cr, top, base, leaf.darker(i * 0.08), ink, 2);
    }
}

void bush(cairo_t* cr, double w, double h, const Color& leaf, const Color& leafDark, const Color& ink,
          const Color& flower, bool flowers) {
    cairo_new_path(cr);
    // The radii depend on h while the centres are spread over w, so the shape is meant for
    // pictures clearly wider than tall, such as 120 x 70. The rectangle fills the gaps between the
    // circles and gives the bush a flat foot.
    circle(cr, w * 0.3, h * 0.62, h * 0.34);
    circle(cr, w * 0.55, h * 0.45, h * 0.42);
    circle(cr, w * 0.78, h * 0.64, h * 0.32);
    cairo_rectangle(cr, w * 0.12, h * 0.6, w * 0.78, h * 0.38);
    fillOutlined(cr, 0, h, leaf.lighter(0.25), leafDark, ink, 2);
    if (!flowers) return;
    // The seed is fixed, so bushes of the same size carry their flowers in the same places and
    // differ only in colour.
    Lcg rng(5);
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(w * 0.2, w * 0.8), y = rng.range(h * 0.25, h * 0.75);
        starPath(cr, x, y, 5, 2.5, 5);
        fillColor(cr, flower, true);
        strokeColor(cr, ink, 0.8);
    }
}

void rock(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    polygonPath(cr, {4, h, w * 0.12, h * 0.45, w * 0.35, h * 0.12, w * 0.62, h * 0.2, w * 0.85, h * 0.4, w - 3,
                     h});
    shade(cr, 0, h, c, ink, 2.2);
    line(cr, w * 0.35, h * 0.3, w * 0.45, h * 0.7, c.darker(0.3), 1.5);
    line(cr, w * 0.62, h * 0.35, w * 0.7, h * 0.8, c.darker(0.3), 1.5);
}

void grass(cairo_t* cr, double w, double h, const Color& leaf, const Color& ink) {
    for (int i = 0; i < 9; ++i) {
        // The lean runs through -6, 0 and 6 while the height in the curve below alternates between
        // two values, so the pattern repeats only after six blades. The shade also follows i % 3,
        // which ties each direction to one tone.
        const double x = w * (0.1 + i * 0.1), lean = (i % 3 - 1) * 6;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 3, h);
        cairo_curve_to(cr, x, h * 0.6, x + lean, h * 0.3, x + lean * 1.5, h * (0.05 + (i % 2) * 0.2));
        cairo_curve_to(cr, x + lean, h * 0.4, x + 2, h * 0.7, x + 3, h);
        cairo_close_path(cr);
        fillColor(cr, leaf.darker((i % 3) * 0.12), true);
        strokeColor(cr, ink.withAlpha(0.7), 1);
    }
}

void cloudDeco(cairo_t* cr, double w, double h, const Color& c, const Color& shadeC) {
    // The cloud is 8 pixels smaller than the picture both ways, which leaves a margin of about 4
    // pixels for the outline. The outline is a darker tone of the shadow colour, giving a softer
    // edge than the ink of other decorations.
    cloudPath(cr, w / 2, h / 2, w - 8, h - 8, 3);
    fillOutlined(cr, 4, h - 4, c, shadeC, shadeC.darker(0.2), 1.5);
}

void lantern(cairo_t* cr, double w, double h, const Color& c, const Color& ink, const Color& glow) {
    line(cr, w / 2, 0, w / 2, h * 0.15, ink, 2);
    // The glow goes down before the lantern body, so it shows only around it. It fades to full
    // transparency at its rim and so ends without a visible edge.
    circle(cr, w / 2, h * 0.5, w * 0.7);
    fillRadial(cr, w / 2, h * 0.5, w * 0.7, glow.withAlpha(0.45), glow.withAlpha(0));
    ellipsePath(cr, w / 2, h * 0.5, w * 0.36, h * 0.3);
    shade(cr, h * 0.2, h * 0.8, c, ink, 2);
    for (double dx : {-0.18, 0.0, 0.18}) line(cr, w / 2 + dx * w, h * 0.23, w / 2 + dx * w, h * 0.77, c.darker(0.35), 1);
    cairo_rectangle(cr, w / 2 - w * 0.18, h * 0.15, w * 0.36, h * 0.07);
    cairo_rectangle(cr, w / 2 - w * 0.18, h * 0.78, w * 0.36, h * 0.07);
    fillColor(cr, Color::hex(0xf5b93a), true);
    strokeColor(cr, ink, 1);
    for (double dx : {-4.0, 0.0, 4.0}) line(cr, w / 2 + dx, h * 0.86, w / 2 + dx, h * 0.98, Color::hex(0xf5b93a), 1.5);
}

// A pavilion: stone base, red columns, curved tiled roof.
void pavilion(cairo_t* cr, double w, double h, const Color& roof, const Color& column, const Color& base,
              const Color& ink) {
    // Built from the ground up: base, columns, beam, roof. Each part hides the joint with the one
    // before, so the beam covers the column tops and the roof overlaps the beam. Only the colours
    // vary, which lets one routine also serve as hut, palace gate and camp tent.
    cairo_rectangle(cr, w * 0.08, h * 0.88, w * 0.84, h * 0.12);
    shade(cr, h * 0.88, h, base, ink, 2);
    for (double x : {0.2, 0.4, 0.6, 0.8}) {
        cairo_rectangle(cr, w * x - 4, h * 0.42, 8, h * 0.46);
        shade(cr, h * 0.42, h * 0.88, column, ink, 1.5);
    }
    cairo_rectangle(cr, w * 0.14, h * 0.4, w * 0.72, h * 0.07);
    shade(cr, h * 0.4, h * 0.47, Color::hex(0x3f9a80), ink, 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h * 0.3);
    cairo_curve_to(cr, w * 0.15, h * 0.42, w * 0.3, h * 0.4, w * 0.5, h * 0.4);
    cairo_curve_to(cr, w * 0.7, h * 0.4, w * 0.85, h * 0.42, w, h * 0.3);
    cairo_curve_to(cr, w * 0.85, h * 0.3, w * 0.7, h * 0.15, w * 0.55, h * 0.08);
    cairo_line_to(cr, w * 0.45, h * 0.08);
    cairo_curve_to(cr, w * 0.3, h * 0.15, w * 0.15, h * 0.3, 0, h * 0.3);
    cairo_close_path(cr);
    shade(cr, h * 0.05, h * 0.42, roof, ink, 2.2);
    // Draws seven tile lines, from 0.2 to 0.8 of the width. The limit of 0.85 leaves room for
    // rounding, since adding 0.1 repeatedly might land slightly above 0.8 and drop the last line.
    for (double x = 0.2; x < 0.85; x += 0.1) line(cr, w * x, h * 0.2, w * (x + 0.02), h * 0.38, roof.darker(0.35), 1.2);
    circle(cr, w / 2, h * 0.06, 4);
    fillColor(cr, Color::hex(0xf5b93a), true);
    strokeColor(cr, ink, 1);
}

void sign(cairo_t* cr, double w, double h, const std::string& text, const Color& wood, const Color& ink) {
    cairo_rectangle(cr, w / 2 - 4, h * 0.5, 8, h * 0.5);
    shade(cr, h * 0.5, h, wood.darker(0.2), ink, 1.5);
    roundedRectPath(cr, 4, 4, w - 8, h * 0.52, 4);
    shade(cr, 4, h * 0.56, wood, ink, 2);
    // The text size follows the height alone, so the width has to suit the number of characters.
    // Three characters at height 100 take about 90 pixels, which fits the 102-pixel board of a
    // sign 110 wide. An empty text leaves the board blank, as the blank signposts need.
    if (!text.empty()) drawText(cr, text, w / 2, h * 0.3, h * 0.3, Font::Cjk, ink);
}

void fence(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    // The two rails come first, so the pointed pales stand in front of them.
    for (double y : {h * 0.35, h * 0.7}) {
        cairo_rectangle(cr, 2, y, w - 4, 6);
        shade(cr, y, y + 6, c, ink, 1.5);
    }
    for (double x = 6; x < w; x += 22) {
        polygonPath(cr, {x, h, x, h * 0.12, x + 5, 0, x + 10, h * 0.12, x + 10, h});
        shade(cr, 0, h, c.lighter(0.1), ink, 1.5);
    }
}

void mushroom(cairo_t* cr, double w, double h, const Color& cap, const Color& ink, bool glow) {
    if (glow) {
        circle(cr, w / 2, h * 0.4, w * 0.55);
        fillRadial(cr, w / 2, h * 0.4, w * 0.55, cap.withAlpha(0.5), cap.withAlpha(0));
    }
    cairo_rectangle(cr, w / 2 - 6, h * 0.45, 12, h * 0.55);
    shade(cr, h * 0.45, h, Color::hex(0xf2e8d0), ink, 1.5);
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of a circle. Closing
    // the path draws the flat underside of the cap.
    cairo_arc(cr, w / 2, h * 0.5, w * 0.42, kPi, 2 * kPi);
    cairo_close_path(cr);
    shade(cr, h * 0.1, h * 0.5, cap, ink, 2);
    for (double dx : {-0.2, 0.05, 0.22}) {
        // Spots farther from the middle sit up to about 2 pixels lower, following the curve of the
        // cap.
        circle(cr, w / 2 + dx * w, h * 0.32 + std::abs(dx) * 10, 3.5);
        fillColor(cr, Color::hex(0xffffff, 0.85));
    }
}

void seaweed(cairo_t* cr, double w, double h, const Color& c, const Color& ink, int strands) {
    for (int i = 0; i < strands; ++i) {
        // Spreads the strands evenly from 0.2 to 0.8 of the width; four of them stand at 0.2, 0.4,
        // 0.6 and 0.8. The lower limit of 1 on the divisor prevents a division by zero when there
        // is a single strand.
        const double x = w * (0.2 + 0.6 * i / std::max(1, strands - 1));
        cairo_new_path(cr);
        cairo_move_to(cr, x - 4, h);
        // The outline climbs the left side of the strand through six points that sway by turns,
        // and the next loop comes down the right side with the same sway, 6 pixels over. At k = 6
        // the offset is cancelled to narrow the tip, and k = 0 ends at x - 4, where the path
        // began.
        for (int k = 1; k <= 6; ++k) {
            const double y = h - h * k / 6.5, sway = (k % 2 ? 7 : -7);
            cairo_line_to(cr, x + sway - 3 + (k == 6 ? 3 : 0), y);
        }
        for (int k = 5; k >= 0; --k) {
            const double y = h - h * k / 6.5, sway = (k % 2 ? 7 : -7);
            cairo_line_to(cr, x + sway + 3, y);
        }
        cairo_close_path(cr);
        fillVertical(cr, 0, h, c.lighter(0.2), c.darker(0.2), true);
        strokeColor(cr, ink, 1.2);
    }
}

void coral(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    // The lambda has to call itself, which is why it is stored in a std::function and captured by
    // reference. From depth 3 it draws 1 + 2 + 4 + 8 = 15 pieces, each 0.72 times as long as its
    // parent, thinner and lighter. The longest chain adds up to about 0.89 of h, so it stays
    // within the picture.
    std::function<void(double, double, double, double, int)> branch = [&](double x, double y, double a, double len,
                                                                        int depth) {
        const double x1 = x + len * std::cos(a), y1 = y + len * std::sin(a);
        // Each piece is drawn twice, in ink and then 2 pixels narrower in colour, which leaves a
        // 1-pixel outline on both sides.
        line(cr, x, y, x1, y1, ink, 2 + depth * 1.6 + 2);
        line(cr, x, y, x1, y1, c.lighter(0.1 * (3 - depth)), 2 + depth * 1.6);
        if (depth > 0) {
            branch(x1, y1, a - 0.45, len * 0.72, depth - 1);
            branch(x1, y1, a + 0.4, len * 0.72, depth - 1);
        }
    };
    branch(w / 2, h - 2, -kPi / 2, h * 0.34, 3);
}

void tombstone(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.15, h);
    cairo_line_to(cr, w * 0.15, h * 0.35);
    // The arc starts at 0.15 w and ends at 0.85 w, exactly where the straight sides stand, so no
    // step appears. Its radius depends on w while its centre depends on h, so the picture has to
    // be at least as tall as it is wide or the top is cut off.
    cairo_arc(cr, w / 2, h * 0.35, w * 0.35, kPi, 2 * kPi);
    cairo_line_to(cr, w * 0.85, h);
    cairo_close_path(cr);
    shade(cr, 0, h, c, ink, 2);
    drawText(cr, "冥", w / 2, h * 0.5, w * 0.35, Font::Cjk, c.darker(0.5));
    cairo_rectangle(cr, 0, h - 6, w, 6);
    fillColor(cr, c.darker(0.4));
}

void ghostFire(cairo_t* cr, double w, double h, const Color& c) {
    // A soft halo below, then the flame over it, white at the tip and turning to c at the bottom.
    // The left side stops short of the tip and the closing line runs straight back to it, which
    // gives the flame its bent point.
    circle(cr, w / 2, h * 0.6, w * 0.5);
    fillRadial(cr, w / 2, h * 0.6, w * 0.5, c.withAlpha(0.6), c.withAlpha(0));
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, h * 0.05);
    cairo_curve_to(cr, w * 0.85, h * 0.45, w * 0.85, h * 0.9, w / 2, h * 0.9);
    cairo_curve_to(cr, w * 0.15, h * 0.9, w * 0.2, h * 0.5, w * 0.45, h * 0.3);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, Color::hex(0xffffff), c, true);
    strokeColor(cr, c.darker(0.4), 1.2);
}

void deadTree(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    // Grows like the coral, with 15 limbs at depth 3, but the two children turn by different
    // angles and shrink by 0.68 and 0.62, which makes the crown lopsided. The longest chain
    // reaches about 0.93 of h.
    std::function<void(double, double, double, double, int)> branch = [&](double x, double y, double a, double len,
                                                                        int depth) {
        const double x1 = x + len * std::cos(a), y1 = y + len * std::sin(a);
        line(cr, x, y, x1, y1, ink, depth * 2.5 + 3);
        line(cr, x, y, x1, y1, c, depth * 2.5 + 1);
        if (depth > 0) {
            branch(x1, y1, a - 0.55, len * 0.68, depth - 1);
            branch(x1, y1, a + 0.35, len * 0.62, depth - 1);
        }
    };
    branch(w / 2, h, -kPi / 2, h * 0.38, 3);
}

void banner(cairo_t* cr, double w, double h, const Color& cloth, const Color& ink, const std::string& text) {
    line(cr, 8, 2, 8, h, Color::hex(0x5a3a20), 4);
    circle(cr, 8, 3, 3);
    fillColor(cr, Color::hex(0xf5b93a));
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 8);
    cairo_line_to(cr, w - 2, 8);
    // Pulls the middle of the right edge in by 6 pixels to form the notch of the flag. The text is
    // centred slightly left of the cloth's full middle for the same reason.
    cairo_line_to(cr, w - 8, h * 0.35);
    cairo_line_to(cr, w - 2, h * 0.62);
    cairo_line_to(cr, 10, h * 0.62);
    cairo_close_path(cr);
    shade(cr, 8, h * 0.62, cloth, ink, 1.8);
    drawText(cr, text, (w + 6) / 2, h * 0.35, h * 0.26, Font::Cjk, Color::hex(0xffe79a));
}

void drum(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    line(cr, w * 0.2, h * 0.5, w * 0.1, h, Color::hex(0x5a3a20), 4);
    line(cr, w * 0.8, h * 0.5, w * 0.9, h, Color::hex(0x5a3a20), 4);
    ellipsePath(cr, w / 2, h * 0.45, w * 0.38, h * 0.34);
    shade(cr, h * 0.1, h * 0.8, c, ink, 2);
    ellipsePath(cr, w / 2, h * 0.45, w * 0.24, h * 0.28);
    fillColor(cr, Color::hex(0xf3dfae), true);
    strokeColor(cr, ink, 1.5);
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * kPi / 10;
        // Ten studs, 36 degrees apart. The factor 0.31 lies halfway between the skin (0.24 w, 0.28
        // h) and the outer rim (0.38 w, 0.34 h), so the studs stay on the coloured band if the
        // drum is resized.
        circle(cr, w / 2 + w * 0.31 * std::cos(a), h * 0.45 + h * 0.31 * std::sin(a), 1.5);
        fillColor(cr, Color::hex(0xf5b93a));
    }
}

void spear(cairo_t* cr, double w, double h, const Color& ink) {
    line(cr, w * 0.3, h, w * 0.7, h * 0.15, Color::hex(0x6a4a2a), 4);
    polygonPath(cr, {w * 0.7, h * 0.15, w * 0.62, h * 0.2, w * 0.8, 0, w * 0.76, h * 0.22});
    fillColor(cr, Color::hex(0xc8ccd8), true);
    strokeColor(cr, ink, 1.2);
    circle(cr, w * 0.68, h * 0.22, 4);
    fillColor(cr, Color::hex(0xd0302a));
    rock(cr, w, h * 0.3 + 0, Color::hex(0x6a6270), ink);
}

void shellDeco(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    cairo_new_path(cr);
    // Starting at the bottom centre makes cairo_arc add a line to its left end, and closing the
    // path adds the one on the right, so a half circle becomes a fan. The five ribs below are 30
    // degrees apart and stop short of the rim.
    cairo_move_to(cr, w / 2, h);
    cairo_arc(cr, w / 2, h * 0.6, w * 0.45, kPi, 2 * kPi);
    cairo_close_path(cr);
    shade(cr, 0, h, c, ink, 2);
    for (int i = 1; i < 6; ++i) {
        const double a = kPi + i * kPi / 6;
        line(cr, w / 2, h * 0.95, w / 2 + w * 0.42 * std::cos(a), h * 0.6 + w * 0.42 * std::sin(a), c.darker(0.3), 1.2);
    }
}

void lotus(cairo_t* cr, double w, double h, const Color& c, const Color& leaf, const Color& ink) {
    ellipsePath(cr, w / 2, h * 0.85, w * 0.48, h * 0.14);
    shade(cr, h * 0.7, h, leaf, ink, 1.5);
    for (int i = -2; i <= 2; ++i) {
        // Saving and restoring for each petal keeps the turns from adding up; each is tilted from
        // upright by i * 0.38 radians, up to about 44 degrees. The gradient is set in the turned
        // coordinates and so runs along the petal. Petals are drawn from left to right, each
        // overlapping the one before.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.8);
        cairo_rotate(cr, i * 0.38);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -w * 0.16, -h * 0.25, -w * 0.05, -h * 0.5, 0, -h * 0.62);
        cairo_curve_to(cr, w * 0.05, -h * 0.5, w * 0.16, -h * 0.25, 0, 0);
        fillVertical(cr, -h * 0.62, 0, c.lighter(0.5), c, true);
        strokeColor(cr, ink, 1.2);
        cairo_restore(cr);
    }
}

void incense(cairo_t* cr, double w, double h, const Color& c, const Color& ink) {
    for (double dx : {-0.25, 0.25}) line(cr, w / 2 + dx * w, h * 0.7, w / 2 + dx * w * 1.3, h, c.darker(0.3), 4);
    ellipsePath(cr, w / 2, h * 0.6, w * 0.38, h * 0.2);
    shade(cr, h * 0.4, h * 0.8, c, ink, 2);
    cairo_rectangle(cr, w * 0.18, h * 0.4, w * 0.64, 6);
    shade(cr, h * 0.4, h * 0.4 + 6, c.lighter(0.2), ink, 1.5);
    // Three sticks rise from the rim of the bowl, each with a wisp of smoke that starts at its tip
    // and bends right, then left, up to the top of the picture.
    for (double dx : {-6.0, 0.0, 6.0}) {
        line(cr, w / 2 + dx, h * 0.4, w / 2 + dx, h * 0.15, Color::hex(0xc83a2a), 2);
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 + dx, h * 0.15);
        cairo_curve_to(cr, w / 2 + dx + 8, h * 0.1, w / 2 + dx - 8, h * 0.05, w / 2 + dx + 2, 0);
        strokeColor(cr, Color::hex(0xffffff, 0.6), 1.5);
    }
}

// One decoration: the label returned by decorationNames, the picture size in pixels and the
// routine that paints it at that size. blank stays empty for everything but signposts, and
// mapResSheet tests it before adding the second picture.
struct Deco {
    const char* what;
    int w, h;
    std::function<void(cairo_t*, double, double)> draw;
    // A signpost also comes blank and wider ("..._blank.png"): the game writes
    // the map's name on it in languages other than Chinese.
    std::function<void(cairo_t*, double, double)> blank = nullptr;
};

// All blank signs share this size, although the lettered ones are between 90 and 120 wide. The
// same sign routine draws both, since it takes its measures from w and h.
constexpr int kBlankSignW = 190, kBlankSignH = 110;

// Lists the 13 decorations of a map. The position in the list becomes the number in the picture's
// name, so inserting or reordering entries renumbers the pictures after them; a new one belongs at
// the end. Any map outside 0 to 4 gets the last list.
std::vector<Deco> decorations(int map) {
    const MapLook& L = mapLook(map);
    const Color red = Color::hex(0xd8403a), gold = Color::hex(0xf5b93a), white = Color::hex(0xffffff);
    const Color peach = Color::hex(0xff9a9a);
    auto tr = [&](const Color& leaf, const Color& dark, const Color* fruit, std::uint32_t seed) {
        return [=](cairo_t* cr, double w, double h) { tree(cr, w, h, leaf, dark, L.wood, L.ink, fruit, seed); };
    };
    std::vector<Deco> d;
    switch (map) {
        case 0:
            d = {{"peach tree", 150, 180, tr(L.leaf, L.leafDark, &peach, 1)},
                 {"pine", 90, 160, [=](cairo_t* cr, double w, double h) { pine(cr, w, h, L.leafDark, L.wood, L.ink); }},
                 {"flowering bush", 120, 70, [=](cairo_t* cr, double w, double h) { bush(cr, w, h, L.leaf, L.leafDark, L.ink, L.accent, true); }},
                 {"yellow flowers", 100, 60, [=](cairo_t* cr, double w, double h) { bush(cr, w, h, L.leaf.lighter(0.1), L.leafDark, L.ink, L.accent2, true); }},
                 {"rock", 90, 60, [=](cairo_t* cr, double w, double h) { rock(cr, w, h, L.stone, L.ink); }},
                 {"grass", 80, 40, [=](cairo_t* cr, double w, double h) { grass(cr, w, h, L.leaf, L.ink); }},
                 {"cloud", 160, 70, [=](cairo_t* cr, double w, double h) { cloudDeco(cr, w, h, white, Color::hex(0xcfe3f7)); }},
                 {"sign 花果山", 110, 100, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "花果山", L.wood, L.ink); }, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "", L.wood, L.ink); }},
                 {"fence", 120, 50, [=](cairo_t* cr, double w, double h) { fence(cr, w, h, L.wood, L.ink); }},
                 {"mushroom", 50, 50, [=](cairo_t* cr, double w, double h) { mushroom(cr, w, h, red, L.ink, false); }},
                 {"banana tree", 110, 170, tr(L.leaf.lighter(0.2), L.leafDark, &L.accent2, 9)},
                 {"pavilion", 200, 170, [=](cairo_t* cr, double w, double h) { pavilion(cr, w, h, L.leafDark, red, L.stone, L.ink); }},
                 {"lotus", 70, 60, [=](cairo_t* cr, double w, double h) { lotus(cr, w, h, L.accent, L.leaf, L.ink); }}};
            break;
        case 1:
            d = {{"dark tree", 160, 200, tr(L.leaf, L.leafDark, nullptr, 2)},
                 {"pine", 90, 170, [=](cairo_t* cr, double w, double h) { pine(cr, w, h, L.leafDark, L.wood, L.ink); }},
                 {"glowing mushroom", 60, 60, [=](cairo_t* cr, double w, double h) { mushroom(cr, w, h, L.accent2, L.ink, true); }},
                 {"orange mushroom", 50, 50, [=](cairo_t* cr, double w, double h) { mushroom(cr, w, h, L.accent, L.ink, false); }},
                 {"bush", 120, 70, [=](cairo_t* cr, double w, double h) { bush(cr, w, h, L.leaf, L.leafDark, L.ink, L.accent2, true); }},
                 {"rock", 90, 60, [=](cairo_t* cr, double w, double h) { rock(cr, w, h, L.stone, L.ink); }},
                 {"grass", 80, 40, [=](cairo_t* cr, double w, double h) { grass(cr, w, h, L.leaf, L.ink); }},
                 {"firefly lantern", 40, 70, [=](cairo_t* cr, double w, double h) { lantern(cr, w, h, L.accent, L.ink, L.accent); }},
                 {"sign 林", 90, 100, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "林", L.wood, L.ink); }, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "", L.wood, L.ink); }},
                 {"fence", 120, 50, [=](cairo_t* cr, double w, double h) { fence(cr, w, h, L.wood, L.ink); }},
                 {"dusk cloud", 160, 70, [=](cairo_t* cr, double w, double h) { cloudDeco(cr, w, h, Color::hex(0xffb08a), Color::hex(0xa070a0)); }},
                 {"hut", 180, 150, [=](cairo_t* cr, double w, double h) { pavilion(cr, w, h, Color::hex(0x7a5a3a), L.wood, L.stone, L.ink); }},
                 {"dead tree", 110, 150, [=](cairo_t* cr, double w, double h) { deadTree(cr, w, h, L.wood, L.ink); }}};
            break;
        case 2:
            d = {{"red coral", 100, 120, [=](cairo_t* cr, double w, double h) { coral(cr, w, h, L.accent, L.ink); }},
                 {"yellow coral", 80, 90, [=](cairo_t* cr, double w, double h) { coral(cr, w, h, L.accent2, L.ink); }},
                 {"seaweed", 60, 140, [=](cairo_t* cr, double w, double h) { seaweed(cr, w, h, L.leaf, L.ink, 2); }},
                 {"seaweed bed", 110, 90, [=](cairo_t* cr, double w, double h) { seaweed(cr, w, h, L.leafDark, L.ink, 4); }},
                 {"shell", 50, 40, [=](cairo_t* cr, double w, double h) { shellDeco(cr, w, h, Color::hex(0xffc0b0), L.ink); }},
                 {"rock", 90, 60, [=](cairo_t* cr, double w, double h) { rock(cr, w, h, L.stone, L.ink); }},
                 {"pearl lantern", 40, 70, [=](cairo_t* cr, double w, double h) { lantern(cr, w, h, Color::hex(0xf0f0ff), L.ink, Color::hex(0xb0ffff)); }},
                 {"palace gate", 200, 170, [=](cairo_t* cr, double w, double h) { pavilion(cr, w, h, Color::hex(0x2a9a9a), L.wood, L.stone, L.ink); }},
                 {"sign 龙宫", 110, 100, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "龙宫", L.wood, L.ink); }, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "", L.wood, L.ink); }},
                 {"sea grass", 80, 40, [=](cairo_t* cr, double w, double h) { grass(cr, w, h, L.leaf, L.ink); }},
                 {"starfish", 44, 44, [=](cairo_t* cr, double w, double h) {
                      starPath(cr, w / 2, h / 2, w * 0.46, w * 0.2, 5);
                      shade(cr, 0, h, Color::hex(0xff8a4a), L.ink, 1.5);
                  }},
                 {"jade pillar", 40, 150, [=](cairo_t* cr, double w, double h) {
                      cairo_rectangle(cr, 6, 8, w - 12, h - 14);
                      shade(cr, 0, h, L.stone, L.ink, 2);
                      // Carves a cloud every 26 pixels, starting at 24. At the listed height of
                      // 150 that makes five, the last at 128, clear of the gold base drawn
                      // afterwards.
                      for (double y = 24; y < h - 10; y += 26) {
                          cloudPath(cr, w / 2, y, w - 16, 12, 2);
                          fillColor(cr, L.stone.lighter(0.4));
                      }
                      for (double y : {0.0, h - 8}) {
                          cairo_rectangle(cr, 0, y, w, 8);
                          shade(cr, y, y + 8, gold, L.ink, 1.5);
                      }
                  }},
                 {"lotus", 70, 60, [=](cairo_t* cr, double w, double h) { lotus(cr, w, h, L.accent, L.leaf, L.ink); }}};
            break;
        case 3:
            d = {{"tombstone", 60, 70, [=](cairo_t* cr, double w, double h) { tombstone(cr, w, h, L.stone, L.ink); }},
                 {"ghost fire", 40, 60, [=](cairo_t* cr, double w, double h) { ghostFire(cr, w, h, L.accent); }},
                 {"blue ghost fire", 40, 60, [=](cairo_t* cr, double w, double h) { ghostFire(cr, w, h, Color::hex(0x6ab0ff)); }},
                 {"dead tree", 120, 170, [=](cairo_t* cr, double w, double h) { deadTree(cr, w, h, L.wood, L.ink); }},
                 {"rock", 90, 60, [=](cairo_t* cr, double w, double h) { rock(cr, w, h, L.stone, L.ink); }},
                 {"dry grass", 80, 40, [=](cairo_t* cr, double w, double h) { grass(cr, w, h, Color::hex(0x8a8a5a), L.ink); }},
                 {"white lantern", 40, 70, [=](cairo_t* cr, double w, double h) { lantern(cr, w, h, Color::hex(0xf0f0f0), L.ink, L.accent); }},
                 {"gate of the underworld", 200, 170, [=](cairo_t* cr, double w, double h) { pavilion(cr, w, h, Color::hex(0x3a3a4a), L.accent2, L.stone, L.ink); }},
                 {"sign 冥府", 110, 100, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "冥府", L.wood, L.ink); }, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "", L.wood, L.ink); }},
                 {"bone fence", 120, 50, [=](cairo_t* cr, double w, double h) { fence(cr, w, h, Color::hex(0xd8d2c0), L.ink); }},
                 {"ghost mushroom", 60, 60, [=](cairo_t* cr, double w, double h) { mushroom(cr, w, h, L.accent, L.ink, true); }},
                 {"soul banner", 70, 140, [=](cairo_t* cr, double w, double h) { banner(cr, w, h, Color::hex(0xe8e8e8), L.ink, "魂"); }},
                 {"mist", 160, 70, [=](cairo_t* cr, double w, double h) { cloudDeco(cr, w, h, Color::hex(0x9a90b0, 0.85), Color::hex(0x5a5070)); }}};
            break;
        case 4:
            d = {{"cloud", 160, 70, [=](cairo_t* cr, double w, double h) { cloudDeco(cr, w, h, white, Color::hex(0xcfe3f7)); }},
                 {"golden cloud", 130, 60, [=](cairo_t* cr, double w, double h) { cloudDeco(cr, w, h, Color::hex(0xfff0b0), Color::hex(0xf0b040)); }},
                 {"red pillar", 40, 160, [=](cairo_t* cr, double w, double h) {
                      cairo_rectangle(cr, 7, 10, w - 14, h - 18);
                      shade(cr, 0, h, red, L.ink, 2);
                      // Gold capital and base, drawn after the shaft so that they cover its two
                      // ends.
                      for (double y : {0.0, h - 10}) {
                          cairo_rectangle(cr, 0, y, w, 10);
                          shade(cr, y, y + 10, gold, L.ink, 1.5);
                      }
                  }},
                 {"palace lantern", 40, 70, [=](cairo_t* cr, double w, double h) { lantern(cr, w, h, red, L.ink, gold); }},
                 {"heavenly pavilion", 220, 180, [=](cairo_t* cr, double w, double h) { pavilion(cr, w, h, gold, red, Color::hex(0xf0f0f0), L.ink); }},
                 {"sign 南天门", 120, 100, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "南天门", red, gold); }, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "", red, gold); }},
                 {"celestial bush", 120, 70, [=](cairo_t* cr, double w, double h) { bush(cr, w, h, L.leaf, L.leafDark, L.ink, L.accent2, true); }},
                 {"lotus", 70, 60, [=](cairo_t* cr, double w, double h) { lotus(cr, w, h, L.accent2, L.leaf, L.ink); }},
                 {"jade rock", 90, 60, [=](cairo_t* cr, double w, double h) { rock(cr, w, h, L.stone, L.ink); }},
                 {"incense burner", 60, 70, [=](cairo_t* cr, double w, double h) { incense(cr, w, h, gold, L.ink); }},
                 {"balustrade", 120, 50, [=](cairo_t* cr, double w, double h) { fence(cr, w, h, Color::hex(0xf0f0f0), L.ink); }},
                 {"peach tree", 150, 180, tr(L.leaf, L.leafDark, &peach, 4)},
                 {"crane", 70, 90, [=](cairo_t* cr, double w, double h) {
                      // The legs come first so that the body hides where they start.
                      line(cr, w * 0.45, h * 0.6, w * 0.4, h, L.ink, 2);
                      line(cr, w * 0.55, h * 0.6, w * 0.6, h, L.ink, 2);
                      ellipsePath(cr, w * 0.5, h * 0.52, w * 0.3, h * 0.13);
                      shade(cr, h * 0.4, h * 0.65, white, L.ink, 1.5);
                      cairo_new_path(cr);
                      cairo_move_to(cr, w * 0.25, h * 0.5);
                      cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.3, h * 0.1, w * 0.2, h * 0.05);
                      strokeColor(cr, L.ink, 4);
                      // The neck is drawn a second time, thinner and in white, over the ink
                      // stroke, leaving an outline of 1 pixel. The curve is rebuilt for it and has
                      // to match the first one point for point.
                      cairo_new_path(cr);
                      cairo_move_to(cr, w * 0.25, h * 0.5);
                      cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.3, h * 0.1, w * 0.2, h * 0.05);
                      strokeColor(cr, white, 2);
                      circle(cr, w * 0.2, h * 0.05, 3);
                      fillColor(cr, red);
                      line(cr, w * 0.17, h * 0.06, w * 0.02, h * 0.1, Color::hex(0x8a8a6a), 2);
                      cairo_new_path(cr);
                      cairo_move_to(cr, w * 0.78, h * 0.5);
                      cairo_line_to(cr, w * 0.98, h * 0.45);
                      strokeColor(cr, L.ink, 4);
                  }}};
            break;
        default:
            d = {{"red war banner", 70, 150, [=](cairo_t* cr, double w, double h) { banner(cr, w, h, L.accent, L.ink, "天"); }},
                 {"yellow war banner", 70, 150, [=](cairo_t* cr, double w, double h) { banner(cr, w, h, Color::hex(0xd8a020), L.ink, "兵"); }},
                 {"broken spear", 70, 110, [=](cairo_t* cr, double w, double h) { spear(cr, w, h, L.ink); }},
                 {"rock", 90, 60, [=](cairo_t* cr, double w, double h) { rock(cr, w, h, L.stone, L.ink); }},
                 {"storm cloud", 160, 70, [=](cairo_t* cr, double w, double h) { cloudDeco(cr, w, h, Color::hex(0x8a8498), Color::hex(0x4a4458)); }},
                 {"war drum", 80, 80, [=](cairo_t* cr, double w, double h) { drum(cr, w, h, red, L.ink); }},
                 {"camp tent", 200, 150, [=](cairo_t* cr, double w, double h) { pavilion(cr, w, h, Color::hex(0x8a3a2a), L.wood, L.stone, L.ink); }},
                 {"sign 战", 90, 100, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "战", L.wood, L.ink); }, [=](cairo_t* cr, double w, double h) { sign(cr, w, h, "", L.wood, L.ink); }},
                 {"palisade", 120, 60, [=](cairo_t* cr, double w, double h) { fence(cr, w, h, L.wood, L.ink); }},
                 {"burnt tree", 120, 160, [=](cairo_t* cr, double w, double h) { deadTree(cr, w, h, Color::hex(0x3a2a2a), L.ink); }},
                 {"war lantern", 40, 70, [=](cairo_t* cr, double w, double h) { lantern(cr, w, h, L.accent, L.ink, L.accent2); }},
                 {"ember", 40, 60, [=](cairo_t* cr, double w, double h) { ghostFire(cr, w, h, Color::hex(0xff7a2a)); }},
                 {"ash grass", 80, 40, [=](cairo_t* cr, double w, double h) { grass(cr, w, h, Color::hex(0x7a7a5a), L.ink); }}};
    }
    return d;
}

}  // namespace

// Returns the names of the two breakable blocks without the ".png" ending. They have to agree with
// the "break_" pictures added in mapResSheet, including their number.
std::vector<std::string> breakableNames(int map) { return {px(map) + "break_0", px(map) + "break_1"}; }

// Paints all pictures of one map and gathers them in a sheet: four solid blocks, two breakable,
// six cracking and three crumbling stages, prize and turntable, eight custom blocks, ten boards,
// and 13 decorations plus one blank sign, 49 in all.
SheetBuilder mapResSheet(int map) {
    const MapLook& L = mapLook(map);
    const std::string p = px(map);
    SheetBuilder s("res/map_res_" + std::to_string(map));
    for (int k = 0; k < 4; ++k) s.add(p + "solid_" + std::to_string(k) + ".png", solid(L, map, k));
    for (int k = 0; k < 2; ++k) s.add(p + "break_" + std::to_string(k) + ".png", breakable(L, k));
    for (int k = 0; k < 6; ++k) s.add(p + "crack_" + std::to_string(k) + ".png", cracking(L, k));
    for (int k = 0; k < 3; ++k) s.add(p + "crumble_" + std::to_string(k) + ".png", crumbling(L, k));
    s.add(p + "prize.png", prize(L));
    // The only picture without the map prefix: its colours do not depend on the map, and it has
    // the same name in each map's sheet.
    s.add("turntable.png", turntable());
    // Width and height in cells. The entry {4, 2} becomes a picture of 200 x 100 pixels whose name
    // ends in "custom_4x2.png".
    const int sizes[][2] = {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {1, 2}, {1, 3}};
    for (auto& c : sizes)
        s.add(p + "custom_" + std::to_string(c[0]) + "x" + std::to_string(c[1]) + ".png",
              customBlock(L, map, c[0], c[1]));
    // Walks the board types as consecutive numbers, so the NODE_ values between these two must all
    // be boards. The number goes into the file name: type 5 at two cells on map 0 is
    // "m0_board_5_2.png".
    for (int type = NODE_BOARD; type <= NODE_SINKING_BOARD; ++type)
        for (int cells : {2, 3})
            s.add(p + "board_" + std::to_string(type) + "_" + std::to_string(cells) + ".png",
                  footBoard(L, map, type, cells));
    int k = 0;
    for (const Deco& d : decorations(map)) {
        // The counter advances once per decoration, not per picture, so a blank sign shares the
        // number of its lettered twin. On map 0 the sign is entry 7 and yields "m0_deco_7.png" and
        // "m0_deco_7_blank.png".
        const std::string name = p + "deco_" + std::to_string(k++);
        s.add(name + ".png", drawFrame(d.w, d.h, d.draw));
        if (d.blank) s.add(name + "_blank.png", drawFrame(kBlankSignW, kBlankSignH, d.blank));
    }
    return s;
}

std::vector<std::string> decorationNames(int map) {
    std::vector<std::string> out;
    // Keeps the order of the list, so the label at index k describes the picture "deco_k" of the
    // same map. Nothing is painted here; the routines in the list are built but not called.
    for (const Deco& d : decorations(map)) out.push_back(d.what);
    return out;
}

}  // namespace worldgen
