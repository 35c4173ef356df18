#pragma once
// Shared look of the world art: the six map palettes, small painting helpers
// and the lists of sheets and files that worldgen writes.
#include "game/level/MapFacts.h"
#include "tools/artkit/Draw.h"
#include "tools/artkit/Image.h"
#include "tools/artkit/Sheet.h"

#include <functional>
#include <string>
#include <vector>

namespace worldgen {

using artkit::Color;
using artkit::Image;
using artkit::SheetBuilder;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kCell = static_cast<int>(kCellSize);

// Palette of one map's scenery.
struct MapLook {
    const char* setting;
    Color top, topDark;      // surface of the ground (grass, sand, cloud, ...)
    Color soil, soilDark;    // body of ground blocks
    Color stone, stoneDark;  // bricks and stone work
    Color wood, woodDark;    // boards
    Color leaf, leafDark;    // plants
    Color accent, accent2;   // flowers, lanterns, trims
    Color ink;               // outlines
    Color skyTop, skyBottom; // only for previews
};
const MapLook& mapLook(int map);

// Draws a w x h picture with the function (cairo context, w, h); y grows down.
Image drawFrame(int w, int h, const std::function<void(cairo_t*, double, double)>& draw);
// Mirrors a picture left to right.
Image mirrored(const Image& src);
// Scales a picture by k (for portraits and previews).
Image scaled(const Image& src, double k);

void circle(cairo_t* cr, double cx, double cy, double r);
// Fills the current path with a soft vertical gradient of c and inks its outline.
void shade(cairo_t* cr, double y0, double y1, const Color& c, const Color& line, double lw);
// An ellipse filled with a radial highlight and inked.
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, const Color& c, const Color& line,
          double lw);
// A round eye looking toward (dx, dy) in [-1, 1]; closed draws a lid line.
void eye(cairo_t* cr, double cx, double cy, double r, double dx = -0.4, double dy = 0.0,
         bool closed = false);
// A fan of triangular spikes along an arc (angles in radians, y down).
void spikes(cairo_t* cr, double cx, double cy, double r, double len, double a0, double a1, int n,
            const Color& c, const Color& line, double lw);
void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& c, double w);

// One named picture for a sheet.
struct Frame {
    std::string name;
    Image image;
};
void addAll(SheetBuilder& sheet, std::vector<Frame> frames);

// --- sheets -----------------------------------------------------------------
SheetBuilder mapResSheet(int map);      // res/map_res_i
SheetBuilder mapMonsterSheet(int map);  // res/map_monster_i
SheetBuilder mapPropSheet();            // res/map_prop
SheetBuilder gameAnimSheet();           // res/game_anim

// Names of the breakable block frames of a map (each has a particle file).
std::vector<std::string> breakableNames(int map);
// What each decoration "mI_deco_K.png" shows, in K order.
std::vector<std::string> decorationNames(int map);
// Enemy pictures of a map: picture stem and the frames of every animation.
struct EnemyArt {
    int id;
    std::string picName;
    std::vector<Frame> frames;
};
std::vector<EnemyArt> mapEnemies(int map);

// The boss armatures and the hero skins.
struct ArmatureInfo {
    std::string name;
    std::vector<std::string> movements;
    double height;
    int frames;  // sprite frames in its sheet
};
std::vector<std::string> armatureNames();
// Writes animations/NAME/NAME.{ExportJson,plist,png}; strip into contactDir/animations.
ArmatureInfo writeArmature(const std::string& name, const std::string& root, const std::string& contactDir);
// The store's portraits of the five hero skins ("res/hero": "hero_0.png" to
// "hero_4.png"), drawn from the skins' own armatures.
SheetBuilder heroPortraitSheet();
// Portrait of a boss for its blood bar ("%s_head.png").
Image bossHead(const std::string& armature);
// Bosses of a map, by armature name.
std::vector<std::string> mapBosses(int map);

// Particle files: writes particles/NAME.plist and its picture; returns the file names.
// The emitters described in `sources` (assets-src/particles) and their pictures.
std::vector<std::string> writeParticles(const std::string& root, const std::string& sources);

// A piece of each map put together from its sheets, for review.
Image mapPreview(int map, const SheetBuilder& res, const SheetBuilder& monsters);

}  // namespace worldgen
