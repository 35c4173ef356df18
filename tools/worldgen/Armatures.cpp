// Skeletal armatures of the five hero skins and the twelve bosses: one rig
// (hip, legs, body, arms, head, weapon, cape, crown), per-character parts drawn
// with cairo, movements as keyframes, written as our ".ExportJson" with a
// sprite sheet beside it, plus a strip per armature showing every movement.
#include "tools/worldgen/World.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

namespace worldgen {

using namespace artkit;

namespace {

// These three colours are shared by many parts, so a change here restyles several characters at
// once. The default trim and hair in lookOf repeat the gold and ink values as literals and don't
// follow such a change.
const Color kInk = Color::hex(0x2a1a12);
const Color kGold = Color::hex(0xf5b93a);
const Color kRed = Color::hex(0xc8352b);

// The head kind steers more than drawHead: Monkey also gives furry hands and a skirt, Child adds a
// sash to the body, and King widens the bounding box in writeArmature.
enum class Head { Monkey, Bear, Dryad, Rooster, Turtle, Dragon, Wuchang, King, Child, Erlang };
enum class Weapon { None, Staff, Trident, Axe, Branch, Sword, Ring, Pipa, Umbrella, Snake, Tablet };

// A Look is the whole input of the drawing and rigging code below. Part images are drawn facing
// right whatever faceLeft says; the flag mirrors the root bone later, so the same art serves both
// directions.
struct Look {
    std::string name;
    // Image sizes and bone offsets are multiples of H, so one number resizes a character. The five
    // heroes keep the default of 110, while lookOf gives each boss its own value between 130 and
    // 190.
    double H = 110;
    bool faceLeft = false;
    bool hero = false;
    Head head = Head::Monkey;
    Weapon weapon = Weapon::Staff;
    Color skin, fur, shirt, trousers, trim, hair;
    bool cape = false, armour = false, robe = false, horns = false, thirdEye = false, plumes = false, shell = false;
    bool tongue = false;
};

// Starts from shared default colours and overrides them by name. Heroes return early from the
// switch, and bosses go through the chain of name tests after it.
Look lookOf(const std::string& name) {
    Look L;
    L.name = name;
    L.skin = Color::hex(0xf6d3a4);
    L.fur = Color::hex(0xb8742e);
    L.trim = Color::hex(0xf5b93a);
    L.hair = Color::hex(0x2a1a12);
    if (name.rfind("hero_", 0) == 0) {
        L.hero = true;
        // Only the character after "hero_" counts, so "hero_3" gives 3. The index is valid even
        // for a bare "hero_", because a std::string yields a null character at its end, and that
        // lands in the default case.
        const int skin = name[5] - '0';
        switch (skin) {
            case 1:  // the god Erlang Shen, not a monkey: golden armour, a third eye; also a boss
                L.head = Head::Erlang;
                L.shirt = kGold; L.trousers = Color::hex(0xd89a2a); L.trim = kRed;
                // This is the one hero skin with faceLeft set, which is why heroPortraitSheet
                // passes its own direction instead of taking it from the Look.
                L.cape = true; L.armour = true; L.thirdEye = true; L.weapon = Weapon::Trident; L.faceLeft = true;
                break;
            case 2:  // dark blue warrior with horns: also the Bull Demon King
                L.shirt = Color::hex(0x2f5fb8); L.trousers = Color::hex(0x1f3c7a); L.trim = Color::hex(0xffe79a);
                L.armour = true; L.horns = true; L.weapon = Weapon::Axe;
                break;
            case 3:  // the pilgrim in a monk's robe
                L.shirt = Color::hex(0xe8822a); L.trousers = Color::hex(0x8a5a2e); L.trim = Color::hex(0xffe79a);
                L.robe = true;
                break;
            case 4:  // the Great Sage with pheasant plumes
                L.shirt = kRed; L.trousers = Color::hex(0x7a1810); L.trim = kGold;
                L.cape = true; L.plumes = true; L.armour = true;
                break;
            default:  // the classic monkey
                L.shirt = Color::hex(0xf5d23a); L.trousers = Color::hex(0xe0902a); L.trim = kRed;
        }
        return L;
    }
    // Sets just the fields that each boss needs. Skin, fur, trim, hair and the flags keep their
    // defaults unless the statements after the call change them, so the kings, for example, all
    // have the default gold trim.
    auto set = [&](double H, bool left, Head h, Weapon w, std::uint32_t shirt, std::uint32_t trousers) {
        L.H = H; L.faceLeft = left; L.head = h; L.weapon = w;
        L.shirt = Color::hex(shirt); L.trousers = Color::hex(trousers);
    };
    // Names have to match exactly. A name that no test knows throws std::invalid_argument at the
    // end of the chain, so a new entry in armatureNames needs its branch here too.
    if (name == "boss_0_0") { set(150, false, Head::Bear, Weapon::None, 0x2a2a30, 0x1a1a20); L.fur = Color::hex(0x2a2a32); L.skin = Color::hex(0x3a3a44); L.trim = Color::hex(0xc8352b); }
    else if (name == "boss_1_0") { set(140, false, Head::Dryad, Weapon::Branch, 0x4a9a4a, 0x6a4a2a); L.skin = Color::hex(0xc8e0a0); L.hair = Color::hex(0x3a8a2a); L.robe = true; L.trim = Color::hex(0xff86b0); }
    else if (name == "boss_1_1") { set(150, true, Head::Rooster, Weapon::None, 0xe8502a, 0xb8762a); L.skin = Color::hex(0xffe0a0); L.cape = true; L.trim = kGold; L.armour = true; }
    else if (name == "boss_2_0") { set(140, true, Head::Turtle, Weapon::None, 0x5ab07a, 0x3a7a5a); L.skin = Color::hex(0x7ac08a); L.shell = true; L.trim = Color::hex(0xe0d8a0); }
    else if (name == "boss_2_1") { set(170, true, Head::Dragon, Weapon::Trident, 0x2a6ac0, 0x1a3a7a); L.skin = Color::hex(0x4ab08a); L.robe = true; L.trim = kGold; }
    else if (name == "boss_3_0") { set(160, false, Head::Wuchang, Weapon::Tablet, 0x2a2a34, 0x1a1a22); L.skin = Color::hex(0x8a9a9a); L.hair = Color::hex(0x1a1a22); L.robe = true; L.tongue = true; L.trim = Color::hex(0x7a7a8a); }
    else if (name == "boss_3_1") { set(160, true, Head::Wuchang, Weapon::Tablet, 0xf2f2f2, 0xd8d8e0); L.skin = Color::hex(0xf0f0f4); L.hair = Color::hex(0xf8f8f8); L.robe = true; L.tongue = true; L.trim = Color::hex(0xb0b0c0); }
    else if (name == "boss_4_0a") { set(180, true, Head::King, Weapon::Pipa, 0xe8e8f0, 0x8a9ac0); L.skin = Color::hex(0xf4f0e8); L.armour = true; L.cape = true; }
    else if (name == "boss_4_0b") { set(180, true, Head::King, Weapon::Umbrella, 0x3a9a5a, 0x1f5a3a); L.skin = Color::hex(0x9ad0a0); L.armour = true; L.cape = true; }
    else if (name == "boss_4_1a") { set(180, true, Head::King, Weapon::Snake, 0xd0402a, 0x8a201c); L.skin = Color::hex(0xf0a08a); L.armour = true; L.cape = true; }
    else if (name == "boss_4_1b") { set(190, true, Head::King, Weapon::Sword, 0x2a5ac0, 0x1a3a7a); L.skin = Color::hex(0x8ab0f0); L.armour = true; L.cape = true; }
    else if (name == "boss_5_0") { set(130, true, Head::Child, Weapon::Ring, 0xd8302a, 0xf0e0c0); L.cape = true; L.trim = kGold; }
    else throw std::invalid_argument("unknown armature " + name);
    return L;
}

// --- parts ---------------------------------------------------------------------
struct Part {
    // Ties the image to the bone whose part field holds the same text, and becomes part of the
    // frame name in the sheet, as in "hero_0-head.png".
    std::string key;
    Image image;
    // Fractions of the image size, not pixels. For an image 34 high, py = 0.9 puts the pivot 3.4
    // pixels below the top edge, because y counts from the bottom.
    double px, py;  // pivot (anchor), y up
};

// A face under the golden dome of a helmet.
void helmetedFace(cairo_t* cr, double cx, double cy, double r, double faceW, double faceH, double dome,
                  const Color& skin) {
    blob(cr, cx, cy + r * 0.1, r * faceW, r * faceH, skin, kInk, 2.2);
    cairo_new_path(cr);
    // Cairo's y axis points down and angles grow clockwise, so pi to 2 pi runs over the top of the
    // circle. Closing the path adds the straight lower rim of the helmet.
    cairo_arc(cr, cx, cy - r * 0.05, r * dome, kPi * 1.0, kPi * 2.0);
    cairo_close_path(cr);
    shade(cr, cy - r * 0.9, cy, kGold, kInk, 2);
}

// Places features in multiples of r around (cx, cy), so one set of numbers fits every character
// size. Later shapes cover earlier ones, which makes the order of calls within each case part of
// the design. Most features sit to the right of cx to turn the face that way.
void drawHead(cairo_t* cr, double w, double h, const Look& L) {
    const double cx = w / 2, cy = h * 0.52, r = w * 0.4;
    // The second eye stands 2.6 eye radii to the right of the first. With er = 0.18 r, as for the
    // monkey, that is 0.47 r between their centres.
    auto face = [&](double ex, double ey, double er) {
        eye(cr, cx + ex, cy + ey, er, 0.5);
        eye(cr, cx + ex + er * 2.6, cy + ey, er, 0.5);
    };
    switch (L.head) {
        case Head::Monkey: {
            // Ears come before the skull so that it hides their inner halves. An ear is centred
            // 0.855 r out with a radius of 0.28 r, so it reaches 1.135 r and just its outer rim
            // shows beyond the head.
            for (double dx : {-r * 0.95, r * 0.95}) {
                circle(cr, cx + dx * 0.9, cy + 2, r * 0.28);
                shade(cr, cy - r * 0.3, cy + r * 0.3, L.skin, kInk, 2);
            }
            blob(cr, cx, cy, r, r * 0.95, L.fur, kInk, 2.2);
            cairo_new_path(cr);
            circle(cr, cx + r * 0.12, cy + r * 0.05, r * 0.62);
            fillColor(cr, L.skin, true);
            strokeColor(cr, kInk, 1.5);
            face(-r * 0.18, -r * 0.05, r * 0.18);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + r * 0.05, cy + r * 0.4);
            cairo_curve_to(cr, cx + r * 0.2, cy + r * 0.55, cx + r * 0.4, cy + r * 0.5, cx + r * 0.5, cy + r * 0.35);
            strokeColor(cr, kInk, 2);
            // Golden headband.
            cairo_new_path(cr);
            // The arc stops short of a half circle at both ends, 0.12 pi on each side, so the band
            // curves over the brow without reaching down to the ears.
            cairo_arc(cr, cx, cy + r * 0.1, r * 0.98, kPi * 1.12, kPi * 1.88);
            strokeColor(cr, kGold, r * 0.16);
            if (L.thirdEye) {
                ellipsePath(cr, cx + r * 0.25, cy - r * 0.42, r * 0.07, r * 0.14);
                fillColor(cr, kRed);
            }
            // The closed arc fills the area from about 0.21 r above the centre to 1.07 r above it.
            // Being drawn after the golden band, it covers the band on armoured monkeys.
            if (L.armour) {
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy - r * 0.05, r * 1.02, kPi * 1.05, kPi * 1.95);
                cairo_close_path(cr);
                shade(cr, cy - r, cy, L.shirt, kInk, 2);
            }
            // The factor s mirrors one horn to the other side. The tips reach 1.6 r above the
            // centre, which is the reason this head needs the spare room that headImage leaves at
            // the top.
            if (L.horns)
                for (int s = -1; s <= 1; s += 2) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, cx + s * r * 0.6, cy - r * 0.7);
                    cairo_curve_to(cr, cx + s * r * 1.3, cy - r * 0.9, cx + s * r * 1.3, cy - r * 1.5, cx + s * r * 0.9, cy - r * 1.6);
                    cairo_line_to(cr, cx + s * r * 0.85, cy - r * 1.1);
                    cairo_close_path(cr);
                    shade(cr, cy - r * 1.6, cy - r * 0.6, Color::hex(0xf0e8d0), kInk, 1.5);
                }
            break;
        }
        // Ears and skull take the fur colour here. The skin colour of this character appears on
        // its hands instead, through limbImage.
        case Head::Bear:
            for (double dx : {-r * 0.7, r * 0.6}) {
                circle(cr, cx + dx, cy - r * 0.75, r * 0.3);
                shade(cr, cy - r, cy - r * 0.5, L.fur, kInk, 2);
            }
            blob(cr, cx, cy, r, r * 0.92, L.fur, kInk, 2.2);
            ellipsePath(cr, cx + r * 0.45, cy + r * 0.25, r * 0.45, r * 0.32);
            shade(cr, cy, cy + r * 0.6, Color::hex(0xc8a080), kInk, 1.8);
            circle(cr, cx + r * 0.8, cy + r * 0.12, r * 0.12);
            fillColor(cr, kInk);
            for (double dx : {0.0, r * 0.38}) {
                circle(cr, cx + dx, cy - r * 0.25, r * 0.12);
                fillColor(cr, Color::hex(0xffd040), true);
                strokeColor(cr, kInk, 1);
            }
            line(cr, cx - r * 0.15, cy - r * 0.5, cx + r * 0.15, cy - r * 0.35, kInk, 2.5);
            break;
        case Head::Dryad: {
            cairo_new_path(cr);
            // Nine circles at steps of 40 degrees make a full ring of leaves. They are gathered in
            // one path and painted by a single call, so the foliage gets one gradient from top to
            // bottom instead of one for each circle.
            for (int k = 0; k < 9; ++k) circle(cr, cx + r * 0.9 * std::cos(k * kPi / 4.5 + 2.2), cy - r * 0.1 + r * 0.9 * std::sin(k * kPi / 4.5 + 2.2), r * 0.42);
            fillOutlined(cr, cy - r * 1.4, cy + r, L.hair.lighter(0.2), L.hair.darker(0.2), kInk, 1.8);
            blob(cr, cx + r * 0.1, cy + r * 0.05, r * 0.7, r * 0.78, L.skin, kInk, 2);
            face(-r * 0.1, -r * 0.05, r * 0.16);
            for (double dx : {-r * 0.6, r * 0.1}) {
                starPath(cr, cx + dx, cy - r * 0.9, r * 0.2, r * 0.08, 5);
                fillColor(cr, L.trim);
            }
            cairo_new_path(cr);
            // From 0 to pi the arc runs through the bottom of the circle, as y points down, and
            // that gives a smiling mouth.
            cairo_arc(cr, cx + r * 0.28, cy + r * 0.38, r * 0.14, 0, kPi);
            strokeColor(cr, Color::hex(0x8a2a4a), 1.8);
            break;
        }
        case Head::Rooster:
            spikes(cr, cx - r * 0.1, cy - r * 0.7, r * 0.2, r * 0.35, -kPi * 0.95, -kPi * 0.2, 4, kRed, kInk, 1.5);
            blob(cr, cx, cy, r * 0.9, r * 0.9, Color::hex(0xfff0d0), kInk, 2.2);
            polygonPath(cr, {cx + r * 0.7, cy - r * 0.1, cx + r * 1.3, cy + r * 0.1, cx + r * 0.7, cy + r * 0.3});
            fillColor(cr, kGold, true);
            strokeColor(cr, kInk, 1.5);
            ellipsePath(cr, cx + r * 0.72, cy + r * 0.55, r * 0.14, r * 0.25);
            fillColor(cr, kRed);
            eye(cr, cx + r * 0.35, cy - r * 0.2, r * 0.18, 0.6);
            break;
        case Head::Turtle:
            blob(cr, cx + r * 0.1, cy, r * 0.85, r * 0.75, L.skin, kInk, 2.2);
            for (double dx : {-r * 0.3, r * 0.3}) {
                circle(cr, cx + dx, cy - r * 0.3, r * 0.1);
                fillColor(cr, L.skin.darker(0.3));
            }
            eye(cr, cx + r * 0.4, cy - r * 0.15, r * 0.2, 0.6);
            cairo_new_path(cr);
            cairo_move_to(cr, cx + r * 0.2, cy + r * 0.35);
            cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.5, cx + r * 0.8, cy + r * 0.4, cx + r * 0.9, cy + r * 0.15);
            strokeColor(cr, kInk, 2);
            // An old man's white beard and brows.
            polygonPath(cr, {cx + r * 0.3, cy + r * 0.5, cx + r * 0.7, cy + r * 0.45, cx + r * 0.45, cy + r * 1.1});
            fillColor(cr, Color::hex(0xffffff), true);
            strokeColor(cr, Color::hex(0x9a9a9a), 1);
            break;
        case Head::Dragon:
            // Both horns start 0.6 r above the centre, inside the skull that is drawn next with a
            // half height of 0.7 r, so their roots are hidden. The second horn is the first one
            // moved 0.3 r to the right.
            for (int s = 0; s < 2; ++s) {
                cairo_new_path(cr);
                cairo_move_to(cr, cx - r * 0.2 + s * r * 0.3, cy - r * 0.6);
                cairo_curve_to(cr, cx - r * 0.6 + s * r * 0.3, cy - r * 1.2, cx - r * 0.3 + s * r * 0.3, cy - r * 1.3, cx - r * 0.7 + s * r * 0.3, cy - r * 1.45);
                strokeColor(cr, kGold, r * 0.12);
            }
            blob(cr, cx, cy, r * 0.8, r * 0.7, L.skin, kInk, 2.2);
            roundedRectPath(cr, cx + r * 0.2, cy - r * 0.1, r * 0.95, r * 0.6, r * 0.25);
            shade(cr, cy - r * 0.1, cy + r * 0.5, L.skin.lighter(0.1), kInk, 2);
            circle(cr, cx + r * 1.0, cy + r * 0.05, r * 0.07);
            fillColor(cr, kInk);
            eye(cr, cx + r * 0.15, cy - r * 0.3, r * 0.2, 0.6);
            for (int s = 0; s < 2; ++s) {
                cairo_new_path(cr);
                cairo_move_to(cr, cx + r * 1.0, cy + r * 0.3);
                cairo_curve_to(cr, cx + r * 1.3, cy + r * (0.5 + s * 0.2), cx + r * 0.9, cy + r * 0.9, cx + r * 1.25, cy + r * (1.1 + s * 0.15));
                strokeColor(cr, Color::hex(0xffffff), 2);
            }
            cairo_new_path(cr);
            cairo_arc(cr, cx - r * 0.1, cy - r * 0.55, r * 0.4, kPi * 1.1, kPi * 1.9);
            cairo_close_path(cr);
            shade(cr, cy - r, cy - r * 0.5, kGold, kInk, 1.5);
            break;
        case Head::Wuchang: {
            blob(cr, cx, cy + r * 0.15, r * 0.72, r * 0.8, L.skin, kInk, 2.2);
            // The tall hat of the impermanence.
            polygonPath(cr, {cx - r * 0.7, cy - r * 0.35, cx + r * 0.7, cy - r * 0.35, cx + r * 0.35, cy - r * 1.8, cx - r * 0.35, cy - r * 1.8});
            shade(cr, cy - r * 1.8, cy - r * 0.35, L.hair, kInk, 2);
            // The red channel of the shirt tells the two characters with this head apart: 0xf2 is
            // about 0.95 and picks the first sign in dark ink, 0x2a is about 0.16 and picks the
            // second in light ink. A shirt colour near the middle would make this choice fragile.
            drawText(cr, L.shirt.r > 0.5 ? "生" : "平", cx, cy - r * 1.05, r * 0.5, Font::Cjk,
                     L.shirt.r > 0.5 ? Color::hex(0x2a2a2a) : Color::hex(0xf0f0f0));
            eye(cr, cx - r * 0.05, cy + r * 0.05, r * 0.16, 0.5);
            eye(cr, cx + r * 0.4, cy + r * 0.05, r * 0.16, 0.5);
            // Drawn after the face so that it hangs over the chin. It starts 0.5 r below the
            // centre and ends at 1.4 r, while the face ends at 0.95 r.
            if (L.tongue) {
                roundedRectPath(cr, cx + r * 0.1, cy + r * 0.5, r * 0.2, r * 0.9, r * 0.1);
                fillColor(cr, Color::hex(0xd0302a), true);
                strokeColor(cr, kInk, 1.2);
            }
            break;
        }
        case Head::King:
            // Crowned helmet with flaps; fierce brows and a beard.
            helmetedFace(cr, cx, cy, r, 0.78, 0.82, 0.85, L.skin);
            polygonPath(cr, {cx - r * 0.5, cy - r * 0.75, cx - r * 0.3, cy - r * 1.35, cx, cy - r * 0.85, cx + r * 0.3, cy - r * 1.35, cx + r * 0.5, cy - r * 0.75});
            shade(cr, cy - r * 1.35, cy - r * 0.75, kGold, kInk, 1.5);
            circle(cr, cx, cy - r * 0.6, r * 0.12);
            // The jewel repeats the shirt colour, so it changes with each of the four kings
            // although their crown shape is the same.
            fillColor(cr, L.shirt);
            for (double dx : {0.0, r * 0.42}) {
                eye(cr, cx + dx, cy + r * 0.05, r * 0.17, 0.5);
                // Each brow drops 0.1 r from left to right. Both slope the same way because the
                // face is turned to the right, not seen from the front.
                line(cr, cx + dx - r * 0.2, cy - r * 0.22, cx + dx + r * 0.2, cy - r * 0.12, kInk, 3);
            }
            polygonPath(cr, {cx - r * 0.1, cy + r * 0.5, cx + r * 0.7, cy + r * 0.5, cx + r * 0.35, cy + r * 1.0});
            fillColor(cr, kInk, true);
            break;
        case Head::Erlang:
            // A young god's face under a golden helmet with a red crest; the third eye.
            helmetedFace(cr, cx, cy, r, 0.72, 0.8, 0.82, L.skin);
            polygonPath(cr, {cx - r * 0.16, cy - r * 0.84, cx + r * 0.02, cy - r * 1.35, cx + r * 0.18, cy - r * 0.84});
            shade(cr, cy - r * 1.35, cy - r * 0.84, kRed, kInk, 1.5);
            for (double dx : {0.0, r * 0.42}) {
                eye(cr, cx + dx, cy + r * 0.12, r * 0.15, 0.5);
                line(cr, cx + dx - r * 0.17, cy - r * 0.1, cx + dx + r * 0.17, cy - r * 0.04, kInk, 2.5);
            }
            ellipsePath(cr, cx + r * 0.21, cy - r * 0.22, r * 0.06, r * 0.11);
            fillColor(cr, kRed);
            line(cr, cx + r * 0.06, cy + r * 0.52, cx + r * 0.34, cy + r * 0.5, kInk, 2);
            break;
        case Head::Child:
            for (double dx : {-r * 0.55, r * 0.45}) {
                circle(cr, cx + dx, cy - r * 0.8, r * 0.3);
                shade(cr, cy - r * 1.1, cy - r * 0.5, Color::hex(0x2a1a12), kInk, 1.5);
                line(cr, cx + dx - r * 0.2, cy - r * 0.8, cx + dx + r * 0.2, cy - r * 0.8, kRed, 3);
            }
            blob(cr, cx, cy, r * 0.8, r * 0.82, L.skin, kInk, 2.2);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - r * 0.1, r * 0.8, kPi * 1.1, kPi * 1.9);
            // The fringe is a thick stroke along the upper edge of the head, a quarter of r wide,
            // not a filled cap, so the forehead below it stays bare for the red mark.
            strokeColor(cr, Color::hex(0x2a1a12), r * 0.25);
            face(-r * 0.05, 0, r * 0.17);
            circle(cr, cx + r * 0.35, cy - r * 0.5, r * 0.08);
            fillColor(cr, kRed);
            circle(cr, cx + r * 0.55, cy + r * 0.35, r * 0.12);
            fillColor(cr, Color::hex(0xff9a9a, 0.8));
            break;
    }
}

// The image is 15 percent higher than wide to hold hats, horns and crests. A hero with H = 110
// gets 52 by 59 pixels.
Image headImage(const Look& L) {
    const int s = static_cast<int>(L.H * 0.48);
    return drawFrame(s, static_cast<int>(s * 1.15), [&](cairo_t* cr, double w, double h) {
        // Moves the head down into the lower part of the image. For a hero the centre goes from
        // about 26.7 to 35.5 pixels below the top, and horns reaching 33.3 pixels up then stay
        // inside; without the shift their tips would be cut off.
        cairo_translate(cr, 0, h * 0.15);
        // Dividing by 1.15 takes out the extra height again, so drawHead works on a nearly square
        // area and its proportions don't depend on the spare room.
        drawHead(cr, w, h / 1.15, L);
    });
}

// Builds the torso from back to front: garment, armour rows, skirt, belt, then sash. The belt and
// skirt are meant to cover what lies beneath, so moving the armour after them would draw scales
// across the waist.
Image bodyImage(const Look& L) {
    const int w = static_cast<int>(L.H * 0.34), h = static_cast<int>(L.H * 0.34);
    return drawFrame(w, h, [&](cairo_t* cr, double W, double Hh) {
        // Outlines grow with the character but never get thinner than 1.8 pixels. At H = 110 the
        // width is 1.83, at 190 it is 3.17.
        const double lw = std::max(1.8, L.H / 60);
        cairo_new_path(cr);
        // A robe widens to the full image width at its hem, while a tunic stays nearly straight.
        // The outline is left open in both branches and closed by the shared call after them.
        if (L.robe) {
            cairo_move_to(cr, W * 0.2, 2);
            cairo_line_to(cr, W * 0.8, 2);
            cairo_line_to(cr, W - 2, Hh - 2);
            cairo_line_to(cr, 2, Hh - 2);
        } else {
            cairo_move_to(cr, W * 0.18, 2);
            cairo_line_to(cr, W * 0.82, 2);
            cairo_line_to(cr, W * 0.88, Hh - 3);
            cairo_line_to(cr, W * 0.12, Hh - 3);
        }
        cairo_close_path(cr);
        shade(cr, 0, Hh, L.shirt, kInk, lw);
        // The loop gives four rows, at 0.25, 0.39, 0.53 and 0.67 of the height. Arc angles between
        // 0.2 pi and 0.8 pi bend downwards, which makes each row look like a hanging plate edge.
        if (L.armour)
            for (double y = Hh * 0.25; y < Hh * 0.8; y += Hh * 0.14) {
                cairo_new_path(cr);
                cairo_arc(cr, W / 2, y - Hh * 0.1, W * 0.3, kPi * 0.2, kPi * 0.8);
                strokeColor(cr, L.trim.withAlpha(0.8), lw);
            }
        // Applies to hero skins 0, 2 and 4: skin 3 wears a robe and skin 1 has another head.
        if (L.head == Head::Monkey && !L.robe) {
            // Tiger-skin skirt.
            cairo_rectangle(cr, W * 0.12, Hh * 0.7, W * 0.76, Hh * 0.3 - 3);
            shade(cr, Hh * 0.7, Hh, Color::hex(0xe8a030), kInk, lw * 0.8);
            // Four slanted stripes, at 0.2, 0.37, 0.54 and 0.71 of the width; the next step of
            // 0.88 is past the limit.
            for (double x = 0.2; x < 0.85; x += 0.17) line(cr, W * x, Hh * 0.72, W * (x + 0.04), Hh * 0.95, kInk, lw);
        }
        cairo_rectangle(cr, W * 0.14, Hh * 0.6, W * 0.72, Hh * 0.09);
        fillColor(cr, L.trim, true);
        strokeColor(cr, kInk, lw * 0.6);
        if (L.robe) line(cr, W * 0.35, 4, W * 0.6, Hh * 0.6, L.trim, lw * 1.4);
        if (L.head == Head::Child) {
            // The red silk sash of the child god.
            cairo_new_path(cr);
            cairo_move_to(cr, W * 0.1, Hh * 0.4);
            cairo_curve_to(cr, W * 0.5, Hh * 0.2, W * 0.7, Hh * 0.6, W, Hh * 0.45);
            strokeColor(cr, Color::hex(0xff5a5a), lw * 2.5);
        }
    });
}

// One routine draws all four limbs, hanging straight down with the joint at the top. For H = 110
// an arm is 17 by 34 pixels and a leg 19 by 38. The extra pixels in the size leave a margin for
// the outline.
Image limbImage(const Look& L, bool arm, bool back) {
    const double len = L.H * (arm ? 0.28 : 0.31), thick = L.H * (arm ? 0.1 : 0.12);
    const int w = static_cast<int>(thick + 6), h = static_cast<int>(len + 4);
    return drawFrame(w, h, [&](cairo_t* cr, double W, double Hh) {
        const double lw = std::max(1.6, L.H / 70);
        // The limb on the far side gets darker cloth to set it behind the body. Hands, boots and
        // trim keep the same colour on both sides.
        const Color cloth = (arm ? L.shirt : L.trousers).darker(back ? 0.18 : 0);
        // A corner radius of half the limb's width rounds both ends fully, so the shoulder or hip
        // end shows no corners when the limb swings.
        roundedRectPath(cr, 3, 2, W - 6, Hh - 4, (W - 6) / 2);
        shade(cr, 0, Hh, cloth, kInk, lw);
        if (arm) {
            // The hand belongs at the lower end, away from the pivot that rig places near the top.
            // Its position matters to the weapon bone, which rig sets so that the grip falls
            // inside this circle.
            circle(cr, W / 2, Hh - W * 0.42, W * 0.36);
            shade(cr, Hh - W, Hh, L.head == Head::Monkey ? L.fur : L.skin, kInk, lw);
            cairo_rectangle(cr, 3, Hh * 0.55, W - 6, Hh * 0.08);
            fillColor(cr, L.trim);
        } else {
            // The boot covers the lower end of the leg in the same way and has a flat shape, so
            // the figure stands on a sole instead of a rounded tip.
            roundedRectPath(cr, 1, Hh - W * 0.55, W - 2, W * 0.5, 3);
            shade(cr, Hh - W * 0.55, Hh, Color::hex(0x3a2a1a).lighter(L.hero ? 0 : 0.1), kInk, lw);
            cairo_rectangle(cr, 3, Hh * 0.62, W - 6, Hh * 0.07);
            fillColor(cr, L.trim.withAlpha(0.85));
        }
    });
}

// Weapon held in the front hand; pivot at the grip.
Part weaponPart(const Look& L) {
    // Each case gives a size, a pivot and a drawing to the frame helper. The pivot has to lie on
    // the place where the hand holds the weapon, so a change to the drawing may call for a new
    // pivot.
    const double H = L.H;
    auto frame = [&](double w, double h, double px, double py, const std::function<void(cairo_t*, double, double)>& d) {
        return Part{"weapon", drawFrame(static_cast<int>(w), static_cast<int>(h), d), px, py};
    };
    switch (L.weapon) {
        case Weapon::Staff:
            return frame(H * 0.08, H * 0.9, 0.5, 0.45, [&](cairo_t* cr, double w, double h) {
                roundedRectPath(cr, w * 0.2, 2, w * 0.6, h - 4, w * 0.3);
                fillVertical(cr, 0, h, Color::hex(0xe04030), Color::hex(0x8a1f17), true);
                strokeColor(cr, kInk, 1.5);
                // One golden cap at each end, both 0.12 of the length and 2 pixels away from the
                // image edge.
                for (double y : {2.0, h - h * 0.12 - 2}) {
                    cairo_rectangle(cr, w * 0.1, y, w * 0.8, h * 0.12);
                    shade(cr, y, y + h * 0.12, kGold, kInk, 1.2);
                }
            });
        case Weapon::Trident:
            return frame(H * 0.26, H * 1.0, 0.5, 0.4, [&](cairo_t* cr, double w, double h) {
                line(cr, w / 2, h * 0.15, w / 2, h - 2, Color::hex(0x6a4a2a), w * 0.12);
                polygonPath(cr, {w / 2, 2, w * 0.62, h * 0.18, w / 2, h * 0.22, w * 0.38, h * 0.18});
                shade(cr, 0, h * 0.22, Color::hex(0xd8dce8), kInk, 1.5);
                // The outer prongs are one curve mirrored by s. They start at 0.22 of the height,
                // where the middle blade ends, so the three join at one point.
                for (int s = -1; s <= 1; s += 2) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, w / 2, h * 0.22);
                    cairo_curve_to(cr, w / 2 + s * w * 0.4, h * 0.22, w / 2 + s * w * 0.45, h * 0.12, w / 2 + s * w * 0.42, h * 0.05);
                    strokeColor(cr, Color::hex(0xd8dce8), w * 0.08);
                }
                line(cr, w * 0.3, h * 0.24, w * 0.7, h * 0.24, kRed, w * 0.08);
            });
        case Weapon::Axe:
            // The pivot's x of 0.35 matches the shaft, which is drawn at 0.35 of the width and not
            // in the middle, because the blade takes up the right side.
            return frame(H * 0.4, H * 0.8, 0.35, 0.35, [&](cairo_t* cr, double w, double h) {
                line(cr, w * 0.35, h * 0.1, w * 0.35, h - 2, Color::hex(0x5a3a1a), w * 0.08);
                cairo_new_path(cr);
                cairo_move_to(cr, w * 0.38, h * 0.08);
                // The control points lie on the right edge of the image, but the curve itself goes
                // only three quarters of the way towards them: 0.38 + 0.62 * 0.75 = 0.845 of the
                // width. The blade and its outline therefore fit inside.
                cairo_curve_to(cr, w * 1.0, h * 0.02, w * 1.0, h * 0.4, w * 0.38, h * 0.34);
                cairo_close_path(cr);
                shade(cr, 0, h * 0.4, Color::hex(0xc8ccd8), kInk, 2);
            });
        case Weapon::Branch:
            return frame(H * 0.3, H * 0.7, 0.5, 0.3, [&](cairo_t* cr, double w, double h) {
                line(cr, w / 2, h - 2, w / 2, h * 0.2, Color::hex(0x6a4a2a), w * 0.1);
                for (int k = 0; k < 5; ++k) {
                    // Leaves sit at 0.1, 0.22, 0.34, 0.46 and 0.58 of the height and change sides
                    // each time, starting on the left because k = 0 gives s = -1.
                    const double y = h * (0.1 + k * 0.12), s = (k % 2) ? 1 : -1;
                    ellipsePath(cr, w / 2 + s * w * 0.22, y, w * 0.18, h * 0.05);
                    shade(cr, y - 6, y + 6, Color::hex(0x5ac04a), kInk, 1.2);
                }
                circle(cr, w / 2, h * 0.08, w * 0.12);
                fillColor(cr, Color::hex(0xff86b0));
            });
        case Weapon::Sword:
            // A pivot of 0.15 from the bottom is 0.85 of the height from the top, which falls on
            // the hilt that starts at 0.83. The blade points up from there.
            return frame(H * 0.14, H * 0.75, 0.5, 0.15, [&](cairo_t* cr, double w, double h) {
                polygonPath(cr, {w / 2, 2, w * 0.78, h * 0.1, w * 0.7, h * 0.78, w * 0.3, h * 0.78, w * 0.22, h * 0.1});
                fillVertical(cr, 0, h, Color::hex(0xf0f4ff), Color::hex(0x9aa4c0), true);
                strokeColor(cr, kInk, 1.5);
                cairo_rectangle(cr, 2, h * 0.78, w - 4, h * 0.05);
                fillColor(cr, kGold);
                line(cr, w / 2, h * 0.83, w / 2, h - 2, Color::hex(0x5a3a1a), w * 0.2);
            });
        case Weapon::Ring:
            return frame(H * 0.36, H * 0.36, 0.5, 0.8, [&](cairo_t* cr, double w, double h) {
                // The same circle is stroked twice, 9 pixels of ink and then 6 of gold, which
                // leaves an ink rim of 1.5 pixels on each side. The radius is 5 less than half the
                // width so that the wide stroke, 4.5 pixels to each side, stays within the image.
                circle(cr, w / 2, h / 2, w / 2 - 5);
                strokeColor(cr, kInk, 9);
                circle(cr, w / 2, h / 2, w / 2 - 5);
                strokeColor(cr, kGold, 6);
            });
        case Weapon::Pipa:
            return frame(H * 0.3, H * 0.55, 0.5, 0.35, [&](cairo_t* cr, double w, double h) {
                ellipsePath(cr, w / 2, h * 0.68, w * 0.42, h * 0.28);
                shade(cr, h * 0.4, h, Color::hex(0xc8843c), kInk, 2);
                roundedRectPath(cr, w * 0.42, 4, w * 0.16, h * 0.45, 3);
                shade(cr, 4, h * 0.45, Color::hex(0x7a4a20), kInk, 1.5);
                for (double dx : {-3.0, 0.0, 3.0}) line(cr, w / 2 + dx, h * 0.1, w / 2 + dx, h * 0.85, Color::hex(0xf0e8d0), 0.8);
            });
        case Weapon::Umbrella:
            return frame(H * 0.5, H * 0.7, 0.5, 0.3, [&](cairo_t* cr, double w, double h) {
                line(cr, w / 2, h * 0.15, w / 2, h - 2, Color::hex(0x6a4a2a), 3);
                cairo_new_path(cr);
                cairo_move_to(cr, 2, h * 0.35);
                cairo_curve_to(cr, w * 0.1, h * 0.05, w * 0.9, h * 0.05, w - 2, h * 0.35);
                // The upper curve ends at the right edge, so the scalloped hem has to run back
                // from right to left. With k = 4 the first arch goes from the full width to 0.75
                // of it; control points at 0.3 of the height lift each arch above its ends at
                // 0.35.
                for (int k = 4; k > 0; --k) cairo_curve_to(cr, w * (k / 4.0) - w * 0.05, h * 0.3, w * ((k - 1) / 4.0) + w * 0.05, h * 0.3, w * ((k - 1) / 4.0), h * 0.35);
                cairo_close_path(cr);
                shade(cr, 0, h * 0.35, Color::hex(0x8a3ac0), kInk, 2);
                for (double x : {0.25, 0.5, 0.75}) line(cr, w / 2, h * 0.1, w * x, h * 0.33, kGold, 1.5);
            });
        case Weapon::Snake:
            return frame(H * 0.3, H * 0.7, 0.5, 0.5, [&](cairo_t* cr, double w, double h) {
                cairo_new_path(cr);
                cairo_move_to(cr, w / 2, h - 4);
                // The body is a sine wave sampled every 6 pixels. It is laid down twice, wide in
                // ink and narrower in green, to get an outline, so both loops must use the same
                // formula or the rim would no longer follow the body.
                for (double y = h - 4; y > h * 0.15; y -= 6) cairo_line_to(cr, w / 2 + std::sin(y * 0.12) * w * 0.25, y);
                strokeColor(cr, kInk, w * 0.24);
                cairo_new_path(cr);
                cairo_move_to(cr, w / 2, h - 4);
                for (double y = h - 4; y > h * 0.15; y -= 6) cairo_line_to(cr, w / 2 + std::sin(y * 0.12) * w * 0.25, y);
                strokeColor(cr, Color::hex(0x6ac04a), w * 0.17);
                // Repeats the wave formula at 0.15 of the height, where the loops stop, so the
                // head sits on the end of the neck. A change to the wave has to be made here as
                // well.
                const double hx = w / 2 + std::sin(h * 0.15 * 0.12) * w * 0.25;
                blob(cr, hx + 4, h * 0.12, w * 0.18, w * 0.13, Color::hex(0x7ad05a), kInk, 1.5);
                eye(cr, hx + 6, h * 0.1, 2.5, 0.5);
                line(cr, hx + w * 0.2, h * 0.13, hx + w * 0.33, h * 0.1, kRed, 1.5);
            });
        case Weapon::Tablet:
            return frame(H * 0.16, H * 0.42, 0.5, 0.2, [&](cairo_t* cr, double w, double h) {
                roundedRectPath(cr, 2, 2, w - 4, h - 4, 4);
                shade(cr, 0, h, Color::hex(0xe8e0c8), kInk, 1.5);
                drawText(cr, "令", w / 2, h * 0.4, w * 0.6, Font::Cjk, Color::hex(0x8a1f17));
            });
        case Weapon::None: break;
    }
    // A character without a weapon still gets a tiny empty image, so rig can add a weapon part in
    // every case. Its bone is given no part name there, and the image is therefore never drawn on
    // the figure.
    return Part{"weapon", drawFrame(4, 4, [](cairo_t*, double, double) {}), 0.5, 0.5};
}

// Cape and turtle shell share one slot on the back. The shell flag decides both the size and the
// drawing, and it wins if a Look has both flags.
Image capeImage(const Look& L) {
    const int w = static_cast<int>(L.H * (L.shell ? 0.4 : 0.3)), h = static_cast<int>(L.H * (L.shell ? 0.42 : 0.5));
    return drawFrame(w, h, [&](cairo_t* cr, double W, double Hh) {
        if (L.shell) {
            ellipsePath(cr, W / 2, Hh / 2, W / 2 - 3, Hh / 2 - 3);
            shade(cr, 0, Hh, L.trousers, kInk, 2.5);
            for (int k = 0; k < 3; ++k) {
                // Three diamonds down the middle of the shell, each 0.22 of the height tall. They
                // start at 0.2, 0.45 and 0.7, which leaves small gaps between them.
                polygonPath(cr, {W / 2, Hh * (0.2 + k * 0.25), W * 0.7, Hh * (0.3 + k * 0.25), W / 2, Hh * (0.42 + k * 0.25), W * 0.3, Hh * (0.3 + k * 0.25)});
                strokeColor(cr, L.trim, 2);
            }
            return;
        }
        cairo_new_path(cr);
        cairo_move_to(cr, W * 0.3, 2);
        cairo_line_to(cr, W * 0.7, 2);
        cairo_curve_to(cr, W * 0.9, Hh * 0.4, W - 2, Hh * 0.8, W * 0.85, Hh - 2);
        cairo_line_to(cr, W * 0.1, Hh - 6);
        cairo_curve_to(cr, 2, Hh * 0.7, W * 0.15, Hh * 0.3, W * 0.3, 2);
        cairo_close_path(cr);
        // Heroes always get a red cape. A boss's cape takes the colour of its trousers, so the
        // cape can't be coloured apart from them by lookOf alone.
        shade(cr, 0, Hh, L.hero ? kRed : L.trousers, kInk, 2);
    });
}

Image crownImage(const Look& L) {
    const int w = static_cast<int>(L.H * 0.36), h = static_cast<int>(L.H * 0.3);
    return drawFrame(w, h, [&](cairo_t* cr, double W, double Hh) {
        // Plumes are painted into the same image as the crown bud, so hiding the crown bone in the
        // small forms removes both at once.
        if (L.plumes) {
            // Two long pheasant plumes sweeping back.
            for (int k = 0; k < 2; ++k) {
                cairo_new_path(cr);
                cairo_move_to(cr, W * 0.55, Hh - 2);
                cairo_curve_to(cr, W * (0.5 - k * 0.1), Hh * 0.3, W * 0.2, Hh * 0.05, 2, Hh * (0.1 + k * 0.15));
                // Ink at 5 pixels, then the same curve again in orange at 3, leaves a rim of 1
                // pixel on each side. The two curves need equal coordinates.
                strokeColor(cr, kInk, 5);
                cairo_new_path(cr);
                cairo_move_to(cr, W * 0.55, Hh - 2);
                cairo_curve_to(cr, W * (0.5 - k * 0.1), Hh * 0.3, W * 0.2, Hh * 0.05, 2, Hh * (0.1 + k * 0.15));
                strokeColor(cr, Color::hex(0xe8a030), 3);
            }
        }
        // A golden crown bud, lost when the hero shrinks.
        polygonPath(cr, {W * 0.35, Hh - 2, W * 0.42, Hh * 0.55, W * 0.52, Hh * 0.75, W * 0.62, Hh * 0.5, W * 0.7, Hh - 2});
        shade(cr, Hh * 0.5, Hh, kGold, kInk, 1.5);
        circle(cr, W * 0.52, Hh * 0.72, 2.5);
        fillColor(cr, kRed);
    });
}

// --- rig and movements -----------------------------------------------------------
struct Bone {
    // The name is the lookup key in Movement::keys, and parent refers to another bone's name. An
    // empty part makes the bone a plain joint that moves its children but draws nothing.
    std::string name, parent, part;
    // Rest position measured from the parent's joint, with y pointing up, in pixels already scaled
    // by H.
    double x, y;
    int z;
};

struct Key {
    // Keys of one bone have to be in rising frame order, since sample walks through them once and
    // takes the first interval that ends after the asked frame.
    int frame;
    // Rotation is in degrees and positive values turn clockwise before any mirroring. A hanging
    // arm with -90 thus points forward for a figure facing right. Opacity goes from 0 to 255.
    double x = 0, y = 0, rot = 0, sx = 1, sy = 1, op = 255;  // offsets from rest (x, y), absolute others
    // Index into the bone's displays: 0 is the single image that each drawn bone has, and -1 hides
    // it.
    int display = 0;
};

struct Movement {
    std::string name;
    // Counted in frames at the rate of 30 per second that writeArmature puts in the file, so 15
    // frames last half a second.
    int duration;
    bool loop;
    int blend;
    // Bones without an entry stay in their rest pose for the whole movement, so a movement lists
    // just the bones it moves.
    std::map<std::string, std::vector<Key>> keys;
};

// Keys for one bone from (frame, rotation) pairs.
std::vector<Key> rot(std::initializer_list<std::pair<int, double>> fr) {
    std::vector<Key> k;
    // The values fill Key in the order of its members: frame, x, y, rotation. Reordering that
    // struct would silently turn these angles into something else.
    for (auto& p : fr) k.push_back(Key{p.first, 0, 0, p.second});
    return k;
}
// Builds keys that move a bone up or down from (frame, y offset) pairs and leave its rotation at
// 0. As both helpers fill whole keys, one bone can't get its rotation from one and its offset from
// the other.
std::vector<Key> bob(std::initializer_list<std::pair<int, double>> fy) {
    std::vector<Key> k;
    for (auto& p : fy) k.push_back(Key{p.first, 0, p.second});
    return k;
}

// Returns ten movements for a boss and nineteen for a hero. In every looping movement the first
// and last key of each bone are equal, so the loop closes without a jump; keep this when changing
// angles.
std::vector<Movement> movements(const Look& L) {
    // The king with H = 180 gets u = 1.64, so a bob of 1.5 becomes about 2.5 pixels. Angles need
    // no such factor.
    const double u = L.H / 110.0;  // bob distances scale with the size
    std::vector<Movement> m;
    m.push_back({"normal", 40, true, 6, {{"hip", bob({{0, 0}, {20, -1.5 * u}, {40, 0}})}, {"head", rot({{0, 0}, {20, 3}, {40, 0}})},
                                         {"armF", rot({{0, 0}, {20, -4}, {40, 0}})}, {"armB", rot({{0, 0}, {20, 4}, {40, 0}})}}});
    // The raised arm at -150 and the weapon at +60 add up to -90, since the weapon turns with the
    // arm that holds it. Equal keys at frames 15 and 45 hold the head still in between.
    m.push_back({"wait", 60, true, 6, {{"head", rot({{0, 0}, {15, -14}, {45, -14}, {60, 0}})},
                                       {"armF", rot({{0, 0}, {15, -150}, {25, -140}, {35, -150}, {45, -150}, {60, 0}})},
                                       {"weapon", rot({{0, 0}, {15, 60}, {45, 60}, {60, 0}})}}});
    // Arms swing against the leg on the same side, as in a real walk. The hip is highest at frames
    // 6 and 18, just when both legs pass through 0 degrees and stand straight under the body.
    m.push_back({"walk", 24, true, 4, {{"legF", rot({{0, -28}, {12, 28}, {24, -28}})}, {"legB", rot({{0, 28}, {12, -28}, {24, 28}})},
                                       {"armF", rot({{0, 22}, {12, -22}, {24, 22}})}, {"armB", rot({{0, -22}, {12, 22}, {24, -22}})},
                                       {"hip", bob({{0, 0}, {6, 2 * u}, {12, 0}, {18, 2 * u}, {24, 0}})},
                                       {"body", rot({{0, 4}, {24, 4}})}}});
    // Body and head both lean back, and the angles add up through the bones: -10 for the body and
    // -6 for the head turn the head by -16 in all.
    m.push_back({"backoff", 30, true, 4, {{"legF", rot({{0, 20}, {15, -20}, {30, 20}})}, {"legB", rot({{0, -20}, {15, 20}, {30, -20}})},
                                          {"armF", rot({{0, -30}, {15, -10}, {30, -30}})}, {"armB", rot({{0, -20}, {15, -40}, {30, -20}})},
                                          {"body", rot({{0, -10}, {30, -10}})}, {"head", rot({{0, -6}, {30, -6}})}}});
    m.push_back({"jump", 20, true, 3, {{"legF", rot({{0, -50}, {10, -44}, {20, -50}})}, {"legB", rot({{0, 30}, {20, 30}})},
                                       {"armF", rot({{0, -155}, {10, -145}, {20, -155}})}, {"armB", rot({{0, -120}, {20, -120}})},
                                       {"body", rot({{0, 6}, {20, 6}})}}});
    m.push_back({"fall", 20, true, 3, {{"legF", rot({{0, -15}, {10, -8}, {20, -15}})}, {"legB", rot({{0, 15}, {10, 8}, {20, 15}})},
                                       {"armF", rot({{0, -100}, {10, -90}, {20, -100}})}, {"armB", rot({{0, -60}, {10, -70}, {20, -60}})},
                                       {"body", rot({{0, -4}, {20, -4}})}}});
    // The body tilts forward by 55 degrees and the head turns back by 45, so the face ends only 10
    // degrees from upright. The arms go through the same stroke half a cycle apart.
    m.push_back({"swim", 30, true, 4, {{"body", rot({{0, 55}, {30, 55}})}, {"head", rot({{0, -45}, {30, -45}})},
                                       {"armF", rot({{0, -170}, {15, -30}, {30, -170}})}, {"armB", rot({{0, -30}, {15, -170}, {30, -30}})},
                                       {"legF", rot({{0, 20}, {8, 45}, {15, 20}, {23, 45}, {30, 20}})}, {"legB", rot({{0, 45}, {8, 20}, {15, 45}, {23, 20}, {30, 45}})},
                                       {"hip", bob({{0, 8 * u}, {30, 8 * u}})}}});
    // Angles of body, arm and weapon add up. At frame 4 the weapon stands at -8 - 170 + 20 = -158
    // degrees and at frame 8 at 12 - 70 + 80 = 22, so the blow is a half turn in four frames. The
    // movement ends in a follow-through, not in the rest pose.
    m.push_back({"attack", 14, false, 2, {{"armF", rot({{0, 0}, {4, -170}, {8, -70}, {14, -40}})}, {"weapon", rot({{0, 0}, {4, 20}, {8, 80}, {14, 40}})},
                                          {"body", rot({{0, 0}, {4, -8}, {8, 12}, {14, 4}})}, {"armB", rot({{0, 0}, {8, 30}, {14, 10}})},
                                          {"legF", rot({{0, 0}, {8, -20}, {14, -14}})}, {"legB", rot({{0, 0}, {8, 16}, {14, 10}})}}});
    {
        Movement h{"hurted", 15, false, 2, {{"body", rot({{0, 0}, {4, -20}, {15, 0}})}, {"head", rot({{0, 0}, {4, -16}, {15, 0}})},
                                            {"armF", rot({{0, 0}, {4, 40}, {15, 0}})}, {"armB", rot({{0, 0}, {4, 50}, {15, 0}})}}};
        // A white blink while hit.
        h.keys["head"][1].op = 160;
        m.push_back(h);
    }
    {
        // The figure falls on its back: the body turns to -90 and the legs follow. The hip first
        // rises a little and then sinks by 0.2 H, from its rest height of 0.3 H to 0.1 H, so the
        // lying body comes down near the ground.
        Movement d{"death", 30, false, 3, {{"body", rot({{0, 0}, {6, -20}, {20, -90}, {30, -90}})}, {"head", rot({{0, 0}, {20, -10}, {30, -10}})},
                                           {"armF", rot({{0, 0}, {20, -160}, {30, -170}})}, {"armB", rot({{0, 0}, {20, -140}, {30, -150}})},
                                           {"legF", rot({{0, 0}, {20, -80}, {30, -90}})}, {"legB", rot({{0, 0}, {20, -70}, {30, -80}})},
                                           {"hip", bob({{0, 0}, {6, 4 * u}, {20, -0.2 * L.H}, {30, -0.2 * L.H}})}}};
        m.push_back(d);
    }
    if (L.hero) {
        // The small forms move the same but have lost the crown.
        const size_t n = m.size();
        for (size_t i = 0; i < n; ++i) {
            // A copy is needed, not a reference, since push_back below may move the vector's
            // storage.
            Movement s = m[i];
            // Stepping back has no small form, so a hero gets nine extra movements and no
            // "backoff_small".
            if (s.name == "backoff") continue;
            s.name += "_small";
            // One key at frame 0 is enough, as sample holds it for the whole movement. Its last
            // value, -1, hides the crown, and the values before it are the neutral pose.
            s.keys["crown"] = {Key{0, 0, 0, 0, 1, 1, 255, -1}};
            m.push_back(s);
        }
    }
    return m;
}

// Appends the images to parts, which the callers pass in empty, and returns the bones that refer
// to them by key. Both results belong together: drawPose and writeArmature need the same pair.
std::vector<Bone> rig(const Look& L, std::vector<Part>& parts) {
    const double H = L.H;
    // The pivot lies a tenth of the height above the bottom edge, so the head tilts around the
    // neck and not around its middle.
    parts.push_back({"head", headImage(L), 0.5, 0.1});
    parts.push_back({"body", bodyImage(L), 0.5, 0.03});
    // Arms and legs have their pivot near the top edge, which makes them swing from the shoulder
    // or the hip.
    parts.push_back({"armF", limbImage(L, true, false), 0.5, 0.9});
    parts.push_back({"armB", limbImage(L, true, true), 0.5, 0.9});
    // The numbers put the soles on the ground. For H = 110 the leg joint is 33 + 2.2 = 35.2 pixels
    // high, and 0.92 of the 38 pixel image, about 35, hangs below it. A new leg length needs a new
    // hip height.
    parts.push_back({"legF", limbImage(L, false, false), 0.5, 0.92});
    parts.push_back({"legB", limbImage(L, false, true), 0.5, 0.92});
    // The grip is placed 0.24 H below the shoulder, 26.4 pixels for a hero, inside the hand that
    // limbImage draws. Its z of 9 is just under the front arm's 10, so the hand covers the grip.
    parts.push_back(weaponPart(L));
    // The cape bone exists for every character, and so does the crown bone; without an image they
    // become plain joints. This keeps the bone list the same for all armatures.
    const bool cape = L.cape || L.shell;
    if (cape) parts.push_back({"cape", capeImage(L), L.shell ? 0.5 : 0.5, L.shell ? 0.75 : 0.96});
    // A pivot at the bottom edge lets the crown stand on top of the head, and because it's a child
    // of the head bone it tilts along.
    if (L.hero) parts.push_back({"crown", crownImage(L), 0.5, 0.0});
    // Parents come before their children; z gives the drawing order.
    std::vector<Bone> b = {
        {"root", "", "", 0, 0, 0},
        {"hip", "root", "", 0, H * 0.3, 0},
        {"legB", "hip", "legB", -H * 0.045, H * 0.02, 3},
        {"legF", "hip", "legF", H * 0.045, H * 0.02, 4},
        {"body", "hip", "body", 0, 0, 5},
        {"cape", "body", cape ? "cape" : "", -H * 0.04, H * 0.27, 1},
        {"armB", "body", "armB", -H * 0.05, H * 0.26, 2},
        {"head", "body", "head", H * 0.02, H * 0.28, 7},
        {"crown", "head", L.hero ? "crown" : "", 0, H * 0.33, 8},
        {"armF", "body", "armF", H * 0.07, H * 0.26, 10},
        {"weapon", "armF", L.weapon == Weapon::None ? "" : "weapon", 0, -H * 0.24, 9},
    };
    return b;
}

// Shortens numbers for the JSON text: 33 is printed as "33.00" and becomes "33", 2.50 becomes
// "2.5". The fixed two decimals guarantee a point, so stripping zeros stops there and 100 doesn't
// turn into 1.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // Tiny negative values such as -0.001 round to "-0.00" and are stripped to "-0"; this turns
    // them into a plain zero.
    if (s == "-0") s = "0";
    return s;
}

// Pose of one bone at a frame: linear between keys, the rest pose without keys.
struct Pose {
    // Unlike Key, this holds the final position relative to the parent, with the bone's rest
    // offset already added.
    double x, y, rot, sx, sy, op;
    int display;
};
Pose sample(const Bone& b, const std::vector<Key>* keys, double f) {
    // The display is -1 for bones without a part, and the same rule is applied to keyed poses in
    // the lambda below, so a plain joint is never treated as visible.
    Pose rest{b.x, b.y, 0, 1, 1, 255, b.part.empty() ? -1 : 0};
    if (!keys || keys->empty()) return rest;
    auto at = [&](const Key& k) { return Pose{b.x + k.x, b.y + k.y, k.rot, k.sx, k.sy, k.op, b.part.empty() ? -1 : k.display}; };
    // Before the first key the first pose is held, and after the last key the last one is, so a
    // frame outside the keys never extrapolates.
    if (f <= (*keys)[0].frame) return at((*keys)[0]);
    for (size_t i = 0; i + 1 < keys->size(); ++i) {
        const Key& a = (*keys)[i];
        const Key& c = (*keys)[i + 1];
        if (f < c.frame) {
            // For the walking front leg with keys -28 at frame 0 and 28 at frame 12, frame 3 gives
            // t = 0.25 and a rotation of -14. The lower limit of 1 keeps the divisor positive.
            const double t = (f - a.frame) / std::max(1, c.frame - a.frame);
            Pose p = at(a), q = at(c);
            // The display can't be blended, so it stays at the earlier key's value until the next
            // key is reached.
            return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.rot + (q.rot - p.rot) * t, p.sx + (q.sx - p.sx) * t,
                    p.sy + (q.sy - p.sy) * t, p.op + (q.op - p.op) * t, p.display};
        }
    }
    return at(keys->back());
}

// Draws the armature posed at frame f with its feet at (cx, baseY), y up.
void drawPose(cairo_t* cr, const std::vector<Bone>& bones, const std::vector<Part>& parts, const Movement& mv, double f,
              bool faceLeft, double cx, double baseY) {
    // Works in two passes, because two different orders are needed: matrices are built with
    // parents first, then images are painted by rising z.
    std::vector<cairo_matrix_t> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        auto it = mv.keys.find(bones[i].name);
        Pose p = sample(bones[i], it == mv.keys.end() ? nullptr : &it->second, f);
        // Mirroring the root is enough to turn the whole figure, rotations included, since every
        // other bone's matrix is multiplied by it.
        if (bones[i].name == "root" && faceLeft) p.sx = -1;
        // The sign is turned because these matrices work with y up, where a positive mathematical
        // angle goes counter-clockwise, while key rotations go clockwise.
        const double rad = -p.rot * kPi / 180;
        cairo_matrix_t local;
        // Cairo takes the matrix column by column. The values mean scale first, then rotation,
        // then the move to the joint.
        cairo_matrix_init(&local, std::cos(rad) * p.sx, std::sin(rad) * p.sx, -std::sin(rad) * p.sy, std::cos(rad) * p.sy, p.x, p.y);
        world[i] = local;
        // Only bones before this one are searched, as their matrices are finished. A bone listed
        // ahead of its parent would keep its local matrix and end up near the root. The
        // multiplication applies the local matrix first and the parent's second.
        for (size_t j = 0; j < i; ++j)
            if (bones[j].name == bones[i].parent) cairo_matrix_multiply(&world[i], &local, &world[j]);
    }
    std::vector<size_t> order(bones.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices leaves bones and world matched by position. The stable sort keeps bones with
    // equal z in rig order, so the result is the same on each run.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bones[a].z < bones[b].z; });
    for (size_t i : order) {
        auto it = mv.keys.find(bones[i].name);
        const Pose p = sample(bones[i], it == mv.keys.end() ? nullptr : &it->second, f);
        if (bones[i].part.empty() || p.display < 0) continue;
        const Part* part = nullptr;
        for (const Part& q : parts)
            if (q.key == bones[i].part) part = &q;
        if (!part) continue;
        // Saving and restoring around each image undoes its transforms, so the next bone starts
        // again from the caller's coordinates.
        cairo_save(cr);
        cairo_translate(cr, cx, baseY);
        // Turns the y axis up for the bone matrices. The second flip after the pivot shift turns
        // it down again, or the image would be painted upside down.
        cairo_scale(cr, 1, -1);
        cairo_transform(cr, &world[i]);
        const double w = part->image.width(), h = part->image.height();
        // Moves from the joint to the image's top left corner. For an arm 34 pixels high with py =
        // 0.9, the corner lies 3.4 pixels above the shoulder and half the width to its left.
        cairo_translate(cr, -part->px * w, (1 - part->py) * h);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, part->image.surface(), 0, 0);
        cairo_paint_with_alpha(cr, p.op / 255.0);
        cairo_restore(cr);
    }
}

}  // namespace

// Each name listed here must have its branch in lookOf, which throws for names it doesn't know.
// The names also become folder and file names in writeArmature.
std::vector<std::string> armatureNames() {
    return {"hero_0",   "hero_1",   "hero_2",    "hero_3",    "hero_4",    "boss_0_0",  "boss_1_0", "boss_1_1",
            "boss_2_0", "boss_2_1", "boss_3_0", "boss_3_1", "boss_4_0a", "boss_4_0b", "boss_4_1a", "boss_4_1b", "boss_5_0"};
}

// Maps 0 and 5 pair a boss with a hero skin that also serves as an opponent. Any number other than
// 0 to 4, negative ones included, gets the last pair.
std::vector<std::string> mapBosses(int map) {
    switch (map) {
        case 0: return {"boss_0_0", "hero_2"};
        case 1: return {"boss_1_0", "boss_1_1"};
        case 2: return {"boss_2_0", "boss_2_1"};
        case 3: return {"boss_3_0", "boss_3_1"};
        case 4: return {"boss_4_0a", "boss_4_0b", "boss_4_1a", "boss_4_1b"};
        default: return {"boss_5_0", "hero_1"};
    }
}

// Draws the head alone, without rig or movements, onto a round medallion of 68 pixels.
Image bossHead(const std::string& armature) {
    const Look L = lookOf(armature);
    const Image head = headImage(L);
    // The longer side is fitted to 58 pixels. A boss with H = 150 has a head image of 72 by 82, so
    // k is about 0.71.
    const double k = 58.0 / std::max(head.width(), head.height());
    return drawFrame(68, 68, [&](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, w / 2 - 2);
        fillRadial(cr, w / 2, h / 2 - 6, w / 2, Color::hex(0xfff2d2), Color::hex(0xe0a050), true);
        strokeColor(cr, Color::hex(0x8a1f17), 3);
        cairo_save(cr);
        // The clip circle is slightly smaller than the medallion, so corners of a large head can't
        // paint over its red border. The restore at the end removes the clip together with the
        // scaling.
        circle(cr, w / 2, h / 2, w / 2 - 3);
        cairo_clip(cr);
        cairo_translate(cr, w / 2, h / 2 + 2);
        // The origin has been moved to the centre, and the image is placed by half its size around
        // it, so a negative x scale mirrors the head on the spot and doesn't push it out of the
        // circle.
        cairo_scale(cr, L.faceLeft ? -k : k, k);
        cairo_set_source_surface(cr, head.surface(), -head.width() / 2.0, -head.height() / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
    });
}

SheetBuilder heroPortraitSheet() {
    SheetBuilder s("res/hero");
    for (int skin = 0; skin < 5; ++skin) {
        const std::string name = "hero_" + std::to_string(skin);
        const Look L = lookOf(name);
        std::vector<Part> parts;
        const std::vector<Bone> bones = rig(L, parts);
        const std::vector<Movement> mvs = movements(L);
        // Starts with the first movement as a fallback, so the pointer is valid even if no
        // movement is called "normal".
        const Movement* standing = &mvs.front();
        for (const Movement& m : mvs)
            if (m.name == "normal") standing = &m;
        // The skin as it stands in play, all five facing the same way, scaled
        // so the tallest fits the frame the store's plate expects.
        s.add(name + ".png", drawFrame(120, 130, [&](cairo_t* cr, double w, double h) {
                  // The factor 1.18 leaves room above the head for crown, plumes and weapon. With
                  // H = 110 the scale is 118 / 129.8, about 0.91, and 6 pixels stay free below the
                  // feet.
                  const double k = (h - 12) / (L.H * 1.18);
                  cairo_save(cr);
                  cairo_translate(cr, w / 2, h - 6);
                  cairo_scale(cr, k, k);
                  // Frame 0 of the standing movement is drawn at the origin, because the
                  // translation above already put it at the feet. The fixed false ignores faceLeft
                  // and so keeps skin 1 in line with the others.
                  drawPose(cr, bones, parts, *standing, 0, false, 0, 0);
                  cairo_restore(cr);
              }));
    }
    return s;
}

// Writes the sprite sheet and the skeleton file, and also a picture strip if contactDir isn't
// empty. An unknown name throws in lookOf before anything is written.
ArmatureInfo writeArmature(const std::string& name, const std::string& root, const std::string& contactDir) {
    const Look L = lookOf(name);
    std::vector<Part> parts;
    const std::vector<Bone> bones = rig(L, parts);
    const std::vector<Movement> mvs = movements(L);

    SheetBuilder sheet("animations/" + name + "/" + name);
    // These frame names are built a second time in the displays entries of the bones below. Both
    // have to stay the same, or the skeleton would refer to images that its sheet doesn't hold.
    for (const Part& p : parts) sheet.add(name + "-" + p.key + ".png", p.image);
    sheet.write(root, contactDir.empty() ? std::string() : contactDir + "/animations");

    std::ostringstream o;
    // The box is centred on the feet and as high as H. A hero gets 0.42 * 110 = 46.2 wide,
    // starting at -23.1. Kings and shell bearers are broader and get half of H.
    const double H = L.H, W = H * (L.head == Head::King || L.shell ? 0.5 : 0.42);
    o << "{\n  \"format\": \"cloudstep-armature\", \"version\": 1, \"frameRate\": 30,\n"
      << "  \"images\": [\"" << name << ".plist\"],\n"
      << "  \"armatures\": [{\n    \"name\": \"" << name << "\",\n"
      << "    \"boundingBox\": [" << fmt(-W / 2) << ", 0, " << fmt(W) << ", " << fmt(H) << "],\n    \"bones\": [\n";
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        // Stays null for a plain joint, including the weapon bone of a character without a weapon,
        // and the bone is then written with display -1 and no pivot.
        const Part* part = nullptr;
        for (const Part& p : parts)
            if (p.key == b.part) part = &p;
        o << "      {\"name\": \"" << b.name << "\"";
        if (!b.parent.empty()) o << ", \"parent\": \"" << b.parent << "\"";
        o << ", \"z\": " << b.z << ", \"x\": " << fmt(b.x) << ", \"y\": " << fmt(b.y);
        // The same mirroring that drawPose applies. No movement has keys for the root, so nothing
        // in the file replaces this scale later.
        if (b.name == "root" && L.faceLeft) o << ", \"scaleX\": -1";
        if (part)
            o << ", \"pivot\": [" << fmt(part->px) << ", " << fmt(part->py) << "], \"displays\": [\"" << name << "-" << part->key
              << ".png\"]";
        else
            o << ", \"display\": -1";
        o << "}" << (i + 1 < bones.size() ? "," : "") << "\n";
    }
    o << "    ],\n    \"movements\": [\n";
    for (size_t i = 0; i < mvs.size(); ++i) {
        const Movement& m = mvs[i];
        o << "      {\"name\": \"" << m.name << "\", \"duration\": " << m.duration << ", \"loop\": " << (m.loop ? "true" : "false")
          << ", \"blend\": " << m.blend << ", \"bones\": {";
        bool first = true;
        // Walking the bones instead of the map gives the output in rig order. A key list under a
        // name that no bone has is left out without a message, so a typing error in movements
        // would show up as a limb that doesn't move.
        for (const Bone& b : bones) {
            auto it = m.keys.find(b.name);
            if (it == m.keys.end()) continue;
            o << (first ? "" : ",") << "\n        \"" << b.name << "\": [";
            first = false;
            for (size_t k = 0; k < it->second.size(); ++k) {
                const Key& key = it->second[k];
                // Positions are written with the rest offset added, just as sample computes them.
                // A hero's hip at rest height 33 with a bob of 2 is written as y 35.
                o << (k ? ", " : "") << "{\"frame\": " << key.frame << ", \"x\": " << fmt(b.x + key.x) << ", \"y\": " << fmt(b.y + key.y)
                  << ", \"rotation\": " << fmt(key.rot);
                // Scale, opacity and display are written only where they differ from 1, 255 and 0,
                // which keeps the file short. Whatever reads the file has to assume those values
                // when an entry is missing.
                if (key.sx != 1) o << ", \"scaleX\": " << fmt(key.sx);
                if (key.sy != 1) o << ", \"scaleY\": " << fmt(key.sy);
                if (key.op != 255) o << ", \"opacity\": " << fmt(key.op);
                if (key.display != 0) o << ", \"display\": " << key.display;
                o << "}";
            }
            o << "]";
        }
        o << "}}" << (i + 1 < mvs.size() ? "," : "") << "\n";
    }
    o << "    ]\n  }]\n}\n";
    writeTextFile(root + "/animations/" + name + "/" + name + ".ExportJson", o.str());

    // The last value counts the images, so it includes the empty weapon image of an unarmed
    // character.
    ArmatureInfo info{name, {}, H, static_cast<int>(parts.size())};
    for (const Movement& m : mvs) info.movements.push_back(m.name);

    if (!contactDir.empty()) {
        // One row per movement, six moments of it.
        const int cols = 6, cellW = static_cast<int>(H * 0.9) + 20, cellH = static_cast<int>(H * 1.25) + 24;
        const int label = 120;
        Canvas c(label + cols * cellW, 30 + static_cast<int>(mvs.size()) * cellH);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, c.width(), c.height());
        fillColor(cr, Color::hex(0x3a3f4a));
        drawText(cr, name + (L.faceLeft ? "  (faces left)" : "  (faces right)"), c.width() / 2.0, 15, 16, Font::SansBold, Color::hex(0xffffff));
        for (size_t r = 0; r < mvs.size(); ++r) {
            const Movement& m = mvs[r];
            const double y0 = 30 + r * cellH;
            drawText(cr, m.name + (m.loop ? "" : " (once)"), label / 2.0, y0 + cellH / 2.0, 12, Font::Sans, Color::hex(0xffffff));
            for (int k = 0; k < cols; ++k) {
                const double x0 = label + k * cellW;
                cairo_rectangle(cr, x0 + 2, y0 + 2, cellW - 4, cellH - 4);
                fillColor(cr, Color::hex(0x8a9ab0));
                line(cr, x0 + 2, y0 + cellH - 12, x0 + cellW - 2, y0 + cellH - 12, Color::hex(0x5a4a3a), 2);
                // Dividing by cols - 1 makes the six moments include the first and the last frame:
                // for the attack of 14 frames they are 0, 2.8, 5.6, 8.4, 11.2 and 14. The 1.0
                // keeps the division from being cut to whole frames. The feet stand on the ground
                // line drawn just before.
                drawPose(cr, bones, parts, m, m.duration * k / (cols - 1.0), L.faceLeft, x0 + cellW / 2.0, y0 + cellH - 12);
            }
        }
        const std::string file = contactDir + "/animations/" + name + "_strip.png";
        // The folder has to exist before the picture is written into it, so this call comes first.
        makeParentDirs(file);
        c.take().writePng(file);
    }
    return info;
}

}  // namespace worldgen
