// Particle emitters in our plist format (read by engine::ParticleSystem) and
// their pictures under particles/.
#include "tools/worldgen/World.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace worldgen {

using namespace artkit;

namespace {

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

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

std::string plist(const Emitter& e) {
    std::ostringstream o;
    auto real = [&](const char* k, double v) { o << "  <key>" << k << "</key><real>" << num(v) << "</real>\n"; };
    auto colour = [&](const char* k, const Color& c) {
        o << "  <key>" << k << "</key><array><real>" << num(c.r) << "</real><real>" << num(c.g) << "</real><real>"
          << num(c.b) << "</real><real>" << num(c.a) << "</real></array>\n";
    };
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    o << "  <key>maxParticles</key><integer>" << e.maxParticles << "</integer>\n";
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

// A chip of a breakable block: a rough shard in the block's colours.
Image chip(const Image& block) {
    return drawFrame(16, 16, [&](cairo_t* cr, double w, double h) {
        polygonPath(cr, {1, 5, 7, 1, 15, 4, 13, 14, 4, 15});
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_scale(cr, 0.6, 0.6);
        cairo_set_source_surface(cr, block.surface(), -6, -6);
        cairo_paint(cr);
        cairo_restore(cr);
        strokeColor(cr, Color::hex(0x2a1a12, 0.8), 1);
        (void)w;
        (void)h;
    });
}

Image softDot(int size, const Color& c) {
    return drawFrame(size, size, [&](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, w / 2);
        fillRadial(cr, w / 2, h / 2, w / 2, c, c.withAlpha(0));
        (void)h;
    });
}

void write(const std::string& root, const std::string& name, const Emitter& e, std::vector<std::string>& files) {
    writeTextFile(root + "/particles/" + name + ".plist", plist(e));
    files.push_back("particles/" + name + ".plist");
}

void writeImage(const std::string& root, const std::string& name, const Image& img) {
    const std::string path = root + "/particles/" + name;
    makeParentDirs(path);
    img.writePng(path);
}

}  // namespace

std::vector<std::string> writeParticles(const std::string& root) {
    std::vector<std::string> files;
    // Break bursts: the game flips the emitter vertically, so "up" in the file is
    // down on screen: the chips fly up (angle 270) and fall back (gravity +y).
    for (int map = 0; map < kMapCount; ++map) {
        const SheetBuilder res = mapResSheet(map);
        for (const std::string& b : breakableNames(map)) {
            writeImage(root, b + "_p.png", chip(*res.find(b + ".png")));
            Emitter e;
            e.maxParticles = 14;
            e.emissionRate = 1000;
            e.duration = 0.05;
            e.life = 0.8;
            e.lifeVariance = 0.2;
            e.speed = 260;
            e.speedVariance = 80;
            e.angle = 270;
            e.angleVariance = 55;
            e.gravityY = 1200;
            e.posVarX = 14;
            e.posVarY = 14;
            e.start = {1, 1, 1, 1};
            e.end = {1, 1, 1, 0.6};
            e.startSize = 16;
            e.startSizeVariance = 5;
            e.endSize = 10;
            e.spinVariance = 180;
            e.endSpin = 360;
            e.texture = "particles/" + b + "_p.png";
            write(root, b + "_p", e, files);
        }
    }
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
    writeImage(root, "ink.png", drawFrame(20, 20, [](cairo_t* cr, double w, double h) {
                   cairo_new_path(cr);
                   circle(cr, w / 2, h / 2, 6);
                   circle(cr, w / 2 + 5, h / 2 - 3, 3);
                   circle(cr, w / 2 - 4, h / 2 + 5, 2.5);
                   fillColor(cr, Color::hex(0x1a1024));
               }));
    {
        // Bubbles rise through the whole water map from a strip 1000 wide at the bottom.
        Emitter e;
        e.maxParticles = 40;
        e.emissionRate = 5;
        e.life = 9;
        e.lifeVariance = 3;
        e.speed = 80;
        e.speedVariance = 30;
        e.angle = 90;
        e.angleVariance = 8;
        e.posVarX = 500;
        e.start = {1, 1, 1, 0.9};
        e.end = {1, 1, 1, 0.2};
        e.startSize = 14;
        e.startSizeVariance = 8;
        e.endSize = 22;
        e.texture = "particles/bubble.png";
        e.positionType = "relative";
        write(root, "bubbles", e, files);
    }
    {
        // Sparkle at the head of the ray.
        Emitter e;
        e.maxParticles = 30;
        e.life = 0.35;
        e.lifeVariance = 0.1;
        e.speed = 60;
        e.speedVariance = 30;
        e.angle = 180;
        e.angleVariance = 40;
        e.posVarY = 6;
        e.start = {0.7, 0.9, 1, 1};
        e.end = {0.3, 0.6, 1, 0};
        e.startSize = 18;
        e.startSizeVariance = 6;
        e.endSize = 4;
        e.texture = "particles/glow.png";
        e.additive = true;
        e.positionType = "grouped";
        write(root, "raylight", e, files);
    }
    {
        // Blinking stars around the Great Sage's shot.
        Emitter e;
        e.maxParticles = 16;
        e.life = 0.4;
        e.lifeVariance = 0.15;
        e.speed = 20;
        e.speedVariance = 10;
        e.angleVariance = 180;
        e.posVarX = 18;
        e.posVarY = 10;
        e.start = {1, 0.95, 0.6, 1};
        e.end = {1, 0.6, 0.2, 0};
        e.startSize = 16;
        e.startSizeVariance = 6;
        e.endSize = 2;
        e.spinVariance = 90;
        e.texture = "particles/star.png";
        e.additive = true;
        e.positionType = "grouped";
        write(root, "lightblink", e, files);
    }
    {
        // The fizzing fuse of the cloud bomb (flipped by the game: sparks rise on screen).
        Emitter e;
        e.maxParticles = 20;
        e.life = 0.3;
        e.lifeVariance = 0.1;
        e.speed = 70;
        e.speedVariance = 30;
        e.angle = 270;
        e.angleVariance = 35;
        e.start = {1, 0.9, 0.4, 1};
        e.end = {1, 0.3, 0.1, 0};
        e.startSize = 8;
        e.startSizeVariance = 3;
        e.endSize = 2;
        e.texture = "particles/glow.png";
        e.additive = true;
        e.positionType = "grouped";
        write(root, "spark", e, files);
    }
    {
        // Ink splash of the octopus's shot.
        Emitter e;
        e.maxParticles = 16;
        e.emissionRate = 1000;
        e.duration = 0.05;
        e.life = 0.5;
        e.lifeVariance = 0.15;
        e.speed = 120;
        e.speedVariance = 50;
        e.angleVariance = 180;
        e.gravityY = -200;
        e.start = {1, 1, 1, 1};
        e.end = {1, 1, 1, 0};
        e.startSize = 14;
        e.startSizeVariance = 5;
        e.endSize = 6;
        e.texture = "particles/ink.png";
        write(root, "inkbullet_piece", e, files);
    }
    {
        // Drifting glowing dots (the underwater palace on the chapter map).
        Emitter e;
        e.maxParticles = 12;
        e.life = 2;
        e.lifeVariance = 0.6;
        e.speed = 16;
        e.speedVariance = 8;
        e.angle = 90;
        e.angleVariance = 30;
        e.posVarX = 10;
        e.posVarY = 4;
        e.start = {0.8, 0.95, 1, 0.9};
        e.end = {0.6, 0.9, 1, 0};
        e.startSize = 10;
        e.startSizeVariance = 4;
        e.endSize = 4;
        e.texture = "particles/glow.png";
        e.additive = true;
        write(root, "dot", e, files);
    }
    return files;
}

}  // namespace worldgen
