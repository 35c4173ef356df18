#pragma once
// Shared look of the game's interface art: palettes and the pictures that
// appear on several sheets (icons, the Monkey King, props, plates).
#include "tools/artkit/Draw.h"
#include "tools/artkit/Image.h"
#include "tools/artkit/Sheet.h"

#include <functional>
#include <string>

namespace artgen {

using artkit::Color;
using artkit::Image;

namespace pal {
inline const Color lacquer = Color::hex(0xc8352b);
inline const Color lacquerDark = Color::hex(0x8a1f17);
inline const Color gold = Color::hex(0xf5b93a);
inline const Color goldDark = Color::hex(0xb9761c);
inline const Color goldLight = Color::hex(0xffe79a);
inline const Color jade = Color::hex(0x3fae8a);
inline const Color jadeDark = Color::hex(0x1f6f57);
inline const Color cream = Color::hex(0xfff2d2);
inline const Color parchment = Color::hex(0xf3dfae);
inline const Color ink = Color::hex(0x4a2a17);
inline const Color sky = Color::hex(0x4aa8f0);
inline const Color skyDark = Color::hex(0x1f6cc0);
inline const Color cloud = Color::hex(0xffffff);
inline const Color cloudShade = Color::hex(0xcfe3f7);
inline const Color grass = Color::hex(0x6cc04a);
inline const Color grassDark = Color::hex(0x3d8a2c);
inline const Color soil = Color::hex(0xb07440);
inline const Color soilDark = Color::hex(0x7a4a25);
inline const Color fur = Color::hex(0xb8742e);
inline const Color furDark = Color::hex(0x7b4618);
inline const Color face = Color::hex(0xf6d3a4);
inline const Color white = Color::hex(0xffffff);
inline const Color black = Color::hex(0x000000);
inline const Color purple = Color::hex(0x8a4fc8);
inline const Color blue = Color::hex(0x3b7fe0);
inline const Color green = Color::hex(0x4cbc3c);
inline const Color grey = Color::hex(0x9a9a9a);
}  // namespace pal

// Draws a frame of w x h with the function (cairo context, w, h).
Image drawFrame(int w, int h, const std::function<void(cairo_t*, double, double)>& draw);

// Adds name_nor, name_dow (pressed) and optionally name_dis (disabled) of a drawn button.
void addButton(artkit::SheetBuilder& sheet, const std::string& stem, const Image& normal,
               bool withDisabled);

// Icons drawn into a box centred at (cx, cy) with size s (about the icon's diameter).
void iconPeach(cairo_t* cr, double cx, double cy, double s);
void iconGinsengFruit(cairo_t* cr, double cx, double cy, double s);
void iconBell(cairo_t* cr, double cx, double cy, double s);
void iconGourd(cairo_t* cr, double cx, double cy, double s, const Color& body);
void iconFireball(cairo_t* cr, double cx, double cy, double s);
void iconMonkeyHead(cairo_t* cr, double cx, double cy, double s);
void iconCoin(cairo_t* cr, double cx, double cy, double s);
void iconCoinPile(cairo_t* cr, double cx, double cy, double s);
void iconNimbus(cairo_t* cr, double cx, double cy, double s);
void iconBook(cairo_t* cr, double cx, double cy, double s);
void iconVase(cairo_t* cr, double cx, double cy, double s);
void iconPill(cairo_t* cr, double cx, double cy, double s);
void iconGear(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconQuestion(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconHome(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconPlay(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconPause(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconArrow(cairo_t* cr, double cx, double cy, double s, double angle, const Color& c);
void iconCheck(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconCross(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconShopBag(cairo_t* cr, double cx, double cy, double s);
void iconScroll(cairo_t* cr, double cx, double cy, double s);
void iconMoreGames(cairo_t* cr, double cx, double cy, double s);
void iconLock(cairo_t* cr, double cx, double cy, double s);
void iconUpArrows(cairo_t* cr, double cx, double cy, double s, const Color& c);
void iconStaffBurst(cairo_t* cr, double cx, double cy, double s);
void iconShield(cairo_t* cr, double cx, double cy, double s);
// A pointing hand whose fingertip is at (tx, ty); the hand lies below and right of it.
void pointingHand(cairo_t* cr, double tx, double ty, double s);

// The Monkey King standing with his feet at (cx, footY), `height` pixels tall.
struct HeroLook {
    Color shirt, trousers, trim, scarf;
    bool cape = false, feathers = false, monkRobe = false, armour = false;
};
HeroLook heroLook(int skin);
void drawHero(cairo_t* cr, double cx, double footY, double height, const HeroLook& look,
              double pose = 0.0);
// A small enemy (a horned imp) for the help pictures.
void drawImp(cairo_t* cr, double cx, double footY, double height);
// Hedgehog walking frame `phase` of 5.
void drawHedgehog(cairo_t* cr, double cx, double footY, double width, int phase);

// Round button with a coloured body and an icon drawn by `icon` at the centre.
Image roundButton(int size, const Color& body, const Color& rim,
                  const std::function<void(cairo_t*, double cx, double cy, double s)>& icon);
// Rounded plate button (blank or with icon).
Image plateButton(int w, int h, const Color& body, const Color& rim,
                  const std::function<void(cairo_t*, double cx, double cy, double s)>& icon = {});

}  // namespace artgen
