#pragma once
// Drawing helpers on top of cairo: colours and palettes, a canvas that owns
// its cairo context, and the shapes the interface art is built from.
#include "tools/artkit/Image.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace artkit {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    static Color hex(std::uint32_t rgb, double alpha = 1.0);
    Color lighter(double t) const;   // mix toward white by t in [0, 1]
    Color darker(double t) const;    // mix toward black by t
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Color mix(const Color& o, double t) const;
};

// A palette is a named set of colours shared by the frames of one screen.
struct Palette {
    Color base;      // main body colour
    Color light;     // highlights
    Color dark;      // shading
    Color outline;   // ink lines
    Color accent;    // trims and details
};

// Canvas owns a cairo context on an image; coordinates are pixels, y down.
class Canvas {
public:
    explicit Canvas(Image& image);
    Canvas(int width, int height);  // draws into its own new image
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Only for canvases that own their image; the canvas is flushed first.
    Image take();

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }

private:
    Image own_;
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
};

void setColor(cairo_t* cr, const Color& c);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0.0);
// Closed polygon through the points (x0, y0, x1, y1, ...).
void polygonPath(cairo_t* cr, const std::vector<double>& xy);
// A Chinese "auspicious cloud": overlapping puffs with a flat base.
void cloudPath(cairo_t* cr, double cx, double cy, double w, double h, int puffs);

// Fills the current path with a top-to-bottom gradient between y0 and y1.
void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  bool preserve = false);
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Color& inner,
                const Color& outer, bool preserve = false);
void fillColor(cairo_t* cr, const Color& c, bool preserve = false);
// Fills the current path (a union of overlapping sub-paths such as a cloud) with
// its outline drawn underneath, so only the outer edge shows; `alpha` fades the whole.
void fillOutlined(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  const Color& line, double lineWidth, double alpha = 1.0);
void strokeColor(cairo_t* cr, const Color& c, double width, bool preserve = false);

// A glossy lacquered plate (button blank): gradient body, rim, top highlight.
void glossyPlate(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Color& base, const Color& rim);
void glossyCircle(cairo_t* cr, double cx, double cy, double r, const Color& base,
                  const Color& rim);

enum class Font { Sans, SansBold, Serif, SerifBold, Cjk };
// Draws text centred at (cx, cy) (the centre of its ink box), with an optional outline.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Font font,
              const Color& fill, const Color* outline = nullptr, double outlineWidth = 0.0);

// Derived button states: pressed is darker and sunk by two pixels; disabled is grey.
Image pressedVersion(const Image& normal);
Image disabledVersion(const Image& normal);

// Deterministic pseudo-random numbers for scattering details.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

}  // namespace artkit
