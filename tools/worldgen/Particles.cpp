// Particle emitters in our plist format (read by engine::ParticleSystem) and
// their pictures under particles/.
#include "tools/worldgen/World.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace worldgen {

using namespace artkit;

namespace {

// Values of one emitter on their way from readEmitter, which overwrites the defaults with what a
// description names, to plist, which prints them. A key left out of the description keeps the
// default here, so changing a default changes the output of descriptions that rely on it. A new
// field needs three edits: here, in the key handling of readEmitter and in plist.
struct Emitter {
    int maxParticles = 20;
    double emissionRate = -1;  // < 0: not written (the engine derives it)
    double duration = -1;
    double life = 1, lifeVariance = 0;
    double speed = 0, speedVariance = 0;
    double angle = 90, angleVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radial = 0, tangential = 0;
    double posVarX = 0, posVarY = 0;
    Color start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, end{1, 1, 1, 0};
    double startSize = 10, startSizeVariance = 0, endSize = -1;
    double startSpin = 0, endSpin = 0, spinVariance = 0;
    std::string texture;
    bool additive = false;
    std::string positionType = "free";
};

// Four significant digits keep the files short: 0.33333 becomes 0.3333, and 12346 becomes
// 1.235e+04, so large values lose their last digits. The longest result, with sign and exponent,
// fits the 32 bytes easily.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// Prints the keys in a fixed order, so the same emitter gives the same text on each run. The key
// strings must match those readEmitter accepts, since both sides spell them out separately.
std::string plist(const Emitter& e) {
    std::ostringstream o;
    auto real = [&](const char* k, double v) { o << "  <key>" << k << "</key><real>" << num(v) << "</real>\n"; };
    auto colour = [&](const char* k, const Color& c) {
        o << "  <key>" << k << "</key><array><real>" << num(c.r) << "</real><real>" << num(c.g) << "</real><real>"
          << num(c.b) << "</real><real>" << num(c.a) << "</real></array>\n";
    };
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    o << "  <key>maxParticles</key><integer>" << e.maxParticles << "</integer>\n";
    // The default of -1 marks a rate that was not given. Of the numbers this is the one left out
    // when negative; duration and endSize are written even as -1.
    if (e.emissionRate >= 0) real("emissionRate", e.emissionRate);
    real("duration", e.duration);
    real("life", e.life);
    real("lifeVariance", e.lifeVariance);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    real("gravityX", e.gravityX);
    real("gravityY", e.gravityY);
    real("radialAcceleration", e.radial);
    real("tangentialAcceleration", e.tangential);
    real("sourcePositionVarianceX", e.posVarX);
    real("sourcePositionVarianceY", e.posVarY);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVar);
    colour("endColor", e.end);
    real("startSize", e.startSize);
    real("startSizeVariance", e.startSizeVariance);
    real("endSize", e.endSize);
    real("startSpin", e.startSpin);
    real("startSpinVariance", e.spinVariance);
    real("endSpin", e.endSpin);
    if (!e.texture.empty()) o << "  <key>texture</key><string>" << e.texture << "</string>\n";
    o << "  <key>blend</key><string>" << (e.additive ? "additive" : "normal") << "</string>\n";
    o << "  <key>positionType</key><string>" << e.positionType << "</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

// Reads an emitter description: one "key value" line per plist key, "#" comments.
Emitter readEmitter(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("no emitter description " + path);
    Emitter e;
    // Maps each key to the field of e it fills, so one branch below can serve all the plain
    // numbers. The pointers refer to the local e and must not be used after the function returns.
    std::map<std::string, double*> reals = {
        {"emissionRate", &e.emissionRate},
        {"duration", &e.duration},
        {"life", &e.life},
        {"lifeVariance", &e.lifeVariance},
        {"speed", &e.speed},
        {"speedVariance", &e.speedVariance},
        {"angle", &e.angle},
        {"angleVariance", &e.angleVariance},
        {"gravityX", &e.gravityX},
        {"gravityY", &e.gravityY},
        {"radialAcceleration", &e.radial},
        {"tangentialAcceleration", &e.tangential},
        {"sourcePositionVarianceX", &e.posVarX},
        {"sourcePositionVarianceY", &e.posVarY},
        {"startSize", &e.startSize},
        {"startSizeVariance", &e.startSizeVariance},
        {"endSize", &e.endSize},
        {"startSpin", &e.startSpin},
        {"startSpinVariance", &e.spinVariance},
        {"endSpin", &e.endSpin},
    };
    std::map<std::string, Color*> colours = {
        {"startColor", &e.start}, {"startColorVariance", &e.startVar}, {"endColor", &e.end}};
    std::string line;
    // Blank and comment lines count too, so n matches the line an editor shows. When a key is
    // repeated, the later line wins.
    for (int n = 1; std::getline(in, line); ++n) {
        // Cuts from the first # wherever it stands, so "life 2 # seconds" is read as "life 2". No
        // value, such as a texture path, can therefore contain a #.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key;
        // A line that is empty, or was nothing but a comment, has no first word and is skipped.
        if (!(words >> key)) continue;
        const std::string at = path + ":" + std::to_string(n) + ": ";
        bool ok = true;
        if (key == "maxParticles") {
            // Reading stops at the first character that does not belong to an integer: "2.5"
            // stores 2 and leaves ".5", which the check for leftover words then rejects.
            ok = static_cast<bool>(words >> e.maxParticles);
        } else if (auto r = reals.find(key); r != reals.end()) {
            ok = static_cast<bool>(words >> *r->second);
        } else if (auto c = colours.find(key); c != colours.end()) {
            Color& colour = *c->second;
            // Takes red, green, blue and alpha in that order; a colour with three numbers fails
            // because alpha has no default here.
            ok = static_cast<bool>(words >> colour.r >> colour.g >> colour.b >> colour.a);
        } else if (key == "texture") {
            // Takes a single word, so a path with a space in it fails as a leftover word.
            ok = static_cast<bool>(words >> e.texture);
        } else if (key == "blend") {
            std::string blend;
            ok = (words >> blend) && (blend == "normal" || blend == "additive");
            e.additive = blend == "additive";
        } else if (key == "positionType") {
            // The field is overwritten before its value is checked, which does no harm: a wrong
            // word throws below and e is dropped.
            ok = (words >> e.positionType) &&
                 (e.positionType == "free" || e.positionType == "relative" || e.positionType == "grouped");
        } else {
            throw std::runtime_error(at + "unknown key " + key);
        }
        // A second word after a complete value is an error as well, so "life 1 2" is refused
        // instead of being read as 1.
        std::string rest;
        if (!ok || (words >> rest)) throw std::runtime_error(at + "bad value for " + key);
    }
    return e;
}

// A chip of a breakable block: a rough shard in the block's colours.
Image chip(const Image& block) {
    return drawFrame(16, 16, [&](cairo_t* cr, double w, double h) {
        // Corners are listed as x, y pairs: (1,5), (7,1), (15,4), (13,14) and (4,15).
        polygonPath(cr, {1, 5, 7, 1, 15, 4, 13, 14, 4, 15});
        cairo_save(cr);
        // The clip keeps the block picture inside the shard, and the preserve form keeps the
        // polygon for the outline. The path is not part of what cairo_restore resets, so it is
        // still there for the stroke, which then runs without the clip.
        cairo_clip_preserve(cr);
        cairo_scale(cr, 0.6, 0.6);
        // The offset is in scaled units, so canvas x shows block pixel x / 0.6 + 6: 0 shows 6 and
        // 16 shows about 32.7. The chip thus carries a piece from inside the block, not its
        // corner.
        cairo_set_source_surface(cr, block.surface(), -6, -6);
        cairo_paint(cr);
        cairo_restore(cr);
        strokeColor(cr, Color::hex(0x2a1a12, 0.8), 1);
        (void)w;
        (void)h;
    });
}

// Both ends of the gradient have the same colour and differ in alpha alone, so the dot fades out
// without changing hue.
Image softDot(int size, const Color& c) {
    return drawFrame(size, size, [&](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, w / 2);
        fillRadial(cr, w / 2, h / 2, w / 2, c, c.withAlpha(0));
        (void)h;
    });
}

// Also records the path relative to root, which is how the plists get into the list writeParticles
// returns.
void write(const std::string& root, const std::string& name, const Emitter& e, std::vector<std::string>& files) {
    writeTextFile(root + "/particles/" + name + ".plist", plist(e));
    files.push_back("particles/" + name + ".plist");
}

// Makes the directory first, as the PNG needs one to go into. Pictures are not added to the
// returned list.
void writeImage(const std::string& root, const std::string& name, const Image& img) {
    const std::string path = root + "/particles/" + name;
    makeParentDirs(path);
    img.writePng(path);
}

}  // namespace

// Returns the plists in the order written. The shared block description is read before anything is
// written, so if it is missing no output appears; a bad description among the later effects throws
// after the block files and pictures are already on disk.
std::vector<std::string> writeParticles(const std::string& root, const std::string& sources) {
    std::vector<std::string> files;
    // One burst for every breakable block, with the block's own chips.
    const Emitter breakBurst = readEmitter(sources + "/block_break.emitter");
    for (int map = 0; map < kMapCount; ++map) {
        const SheetBuilder res = mapResSheet(map);
        for (const std::string& b : breakableNames(map)) {
            // The name holds no map number, so a block name used in two maps would lead to one and
            // the same file.
            writeImage(root, b + "_p.png", chip(*res.find(b + ".png")));
            // Each block works on its own copy, and the texture set next replaces whatever the
            // description named.
            Emitter e = breakBurst;
            e.texture = "particles/" + b + "_p.png";
            write(root, b + "_p", e, files);
        }
    }
    // The circle has radius 10 in a 24 wide frame, which leaves 2 on each side for the outline.
    // The small circle at about (8.6, 8.2) is the highlight and is drawn last to lie on top.
    writeImage(root, "bubble.png", drawFrame(24, 24, [](cairo_t* cr, double w, double h) {
                   circle(cr, w / 2, h / 2, w / 2 - 2);
                   fillRadial(cr, w / 2, h / 2, w / 2, Color::hex(0xffffff, 0.05), Color::hex(0xd0f4ff, 0.55), true);
                   strokeColor(cr, Color::hex(0xffffff, 0.85), 1.5);
                   circle(cr, w * 0.36, h * 0.34, 3);
                   fillColor(cr, Color::hex(0xffffff, 0.9));
               }));
    writeImage(root, "glow.png", softDot(32, Color::hex(0xffffff)));
    writeImage(root, "star.png", drawFrame(32, 32, [](cairo_t* cr, double w, double h) {
                   circle(cr, w / 2, h / 2, w / 2);
                   fillRadial(cr, w / 2, h / 2, w / 2, Color::hex(0xffffff, 0.6), Color::hex(0xffffff, 0));
                   starPath(cr, w / 2, h / 2, w / 2 - 1, 3, 4);
                   fillColor(cr, Color::hex(0xffffff));
               }));
    // The drops sit 5.8 and 6.4 from the centre, less than the radii added together, so they
    // overlap the body and read as one blot.
    writeImage(root, "ink.png", drawFrame(20, 20, [](cairo_t* cr, double w, double h) {
                   cairo_new_path(cr);
                   circle(cr, w / 2, h / 2, 6);
                   circle(cr, w / 2 + 5, h / 2 - 3, 3);
                   circle(cr, w / 2 - 4, h / 2 + 5, 2.5);
                   fillColor(cr, Color::hex(0x1a1024));
               }));
    // These effects name their own texture in the description; the output file takes the name of
    // its source. A new name here needs an .emitter file beside the others, or readEmitter throws.
    for (const char* name : {"bubbles", "raylight", "lightblink", "spark", "inkbullet_piece", "dot"})
        write(root, name, readEmitter(sources + "/" + name + ".emitter"), files);
    return files;
}

}  // namespace worldgen
