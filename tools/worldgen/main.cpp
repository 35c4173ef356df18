// worldgen: draws the world art into the asset tree.
//   worldgen --out ASSET_ROOT --particles DIR [--contact DIR] [--jobs N]
// Every sheet, armature and the particle set is an independent job; jobs run
// on a few threads, and each writes only its own files, so the bytes do not
// depend on scheduling. The report is printed in job order.
#include "tools/worldgen/World.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace worldgen {

using namespace artkit;

namespace {

std::string describe(const SheetLayout& layout, const std::string& name) {
    std::string s = name + ": " + std::to_string(layout.frames.size()) + " frames,";
    for (const SheetPage& p : layout.pages) s += " " + p.textureName + " " + std::to_string(p.size.w) + "x" + std::to_string(p.size.h);
    return s;
}

// Puts the picture's bottom centre at (cx, footY): a 50 x 50 picture at cx 25, footY 400 has its
// top left corner at (0, 350). A null picture draws nothing, so callers can pass the result of a
// lookup directly.
void place(cairo_t* cr, const Image* img, double cx, double footY) {
    if (!img) return;
    cairo_set_source_surface(cr, img->surface(), cx - img->width() / 2.0, footY - img->height());
    cairo_paint(cr);
}

}  // namespace

// Paints from back to front, so the order of the steps decides what covers what. Frames are looked
// up by name, and one that is not found just leaves its place empty.
Image mapPreview(int map, const SheetBuilder& res, const SheetBuilder& monsters) {
    const MapLook& L = mapLook(map);
    const std::string p = "m" + std::to_string(map) + "_";
    const int W = 1024, H = 450;
    return drawFrame(W, H, [&](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, h, L.skyTop, L.skyBottom);
        auto f = [&](const std::string& n) { return res.find(n); };
        // Decorations behind, then the ground: two rows of cells with a gap.
        const double ground = h - 100;
        for (int k = 0; k < 13; ++k) {
            const Image* d = f(p + "deco_" + std::to_string(k) + ".png");
            if (d) place(cr, d, 40 + k * 78, ground);
        }
        // Columns 9 and 10 are left out, which opens the gap from x 450 to 550. The last column
        // starts at 1000 and is cut off by the right edge.
        for (int c = 0; c < 21; ++c) {
            if (c == 9 || c == 10) continue;
            place(cr, f(p + "solid_0.png"), c * 50 + 25, ground + 50);
            place(cr, f(p + "solid_1.png"), c * 50 + 25, ground + 100);
        }
        // A row of blocks to bump, a bridge over the gap, boards and pillars.
        const char* row[] = {"break_0", "prize", "break_1", "solid_2", "solid_3", "crack_0", "crack_3", "crumble_0", "crumble_2"};
        for (int i = 0; i < 9; ++i) place(cr, f(p + row[i] + ".png"), 150 + i * 50, ground - 150);
        // Slot 1 of the row above is centred at x 200, so the turntable stands over that block,
        // its foot 8 pixels above the block's.
        if (const Image* t = f("turntable.png")) place(cr, t, 200, ground - 158);
        place(cr, f(p + "board_5_3.png"), 475, ground - 20);
        place(cr, f(p + "board_8_2.png"), 800, ground - 200);
        place(cr, f(p + "custom_3x2.png"), 900, ground);
        place(cr, f(p + "custom_1x3.png"), 700, ground);
        // Every enemy of the map, standing on the ground.
        const std::vector<EnemyArt> enemies = mapEnemies(map);
        // The enemies share 760 pixels evenly: four of them get a step of 190 and centres at 155,
        // 345, 535 and 725. Those with an even index are raised by 60.
        const double step = 760.0 / std::max<size_t>(1, enemies.size());
        for (size_t i = 0; i < enemies.size(); ++i) {
            const Image* e = monsters.find(enemies[i].picName + "_0.png");
            place(cr, e, 60 + step * (i + 0.5), ground + (i % 2 ? 0 : -60));
        }
    });
}

}  // namespace worldgen

// Returns 0 when every job succeeds, 1 when a job reported an error and 2 for bad arguments.
int main(int argc, char** argv) {
    using namespace worldgen;
    std::string out, contact, particles;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option needs a value after it, so one that comes last falls through to the usage
        // message, as does an unknown word. A --jobs value that is not a number becomes 0 in atoi
        // and is then raised to 1.
        if ((a == "--out" || a == "--contact" || a == "--jobs" || a == "--particles") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--out") out = v;
            else if (a == "--contact") contact = v;
            else if (a == "--particles") particles = v;
            else jobs = static_cast<unsigned>(std::max(1, std::atoi(v.c_str())));
        } else {
            std::fprintf(stderr, "usage: worldgen --out ASSET_ROOT --particles DIR [--contact DIR] [--jobs N]\n");
            return 2;
        }
    }
    if (out.empty() || particles.empty()) {
        std::fprintf(stderr, "worldgen: --out and --particles are required\n");
        return 2;
    }

    // Jobs hold out, contact and particles by reference, which works because main joins all
    // threads before these go out of scope. The loop variables m and name are captured by value,
    // since they are gone by the time a job runs.
    std::vector<std::function<std::string()>> tasks;
    for (int m = 0; m < kMapCount; ++m) {
        tasks.push_back([m, &out, &contact] {
            SheetBuilder res = mapResSheet(m);
            SheetBuilder mon = mapMonsterSheet(m);
            std::string r = describe(res.write(out, contact), res.name()) + "\n" + describe(mon.write(out, contact), mon.name());
            // The preview needs both builders of the map, which is why the two sheets share one
            // job.
            if (!contact.empty()) mapPreview(m, res, mon).writePng(contact + "/map_preview_" + std::to_string(m) + ".png");
            return r;
        });
    }
    tasks.push_back([&] { SheetBuilder s = mapPropSheet(); return describe(s.write(out, contact), s.name()); });
    tasks.push_back([&] { SheetBuilder s = gameAnimSheet(); return describe(s.write(out, contact), s.name()); });
    tasks.push_back([&] { SheetBuilder s = heroPortraitSheet(); return describe(s.write(out, contact), s.name()); });
    tasks.push_back([&] {
        const std::vector<std::string> files = writeParticles(out, particles);
        return "particles: " + std::to_string(files.size()) + " files";
    });
    for (const std::string& name : armatureNames())
        tasks.push_back([name, &out, &contact] {
            const ArmatureInfo a = writeArmature(name, out, contact);
            return "animations/" + name + ": " + std::to_string(a.movements.size()) + " movements, " +
                   std::to_string(a.frames) + " parts, " + std::to_string(static_cast<int>(a.height)) + " tall";
        });

    // Both vectors get their full size before any thread starts. Each job then writes only to its
    // own slot, so no lock is needed and nothing is reallocated under a running thread.
    std::vector<std::string> reports(tasks.size());
    std::vector<std::string> errors(tasks.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // fetch_add hands out each index once. With three jobs and two threads, indexes 0 to 2 are
        // run, then each thread draws one past the end (3 or 4) and stops.
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            // An exception that left a thread's function would end the whole program. Caught here,
            // it becomes that job's error text and the worker goes on with the next job.
            try {
                reports[i] = tasks[i]();
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the main thread works too: 8 jobs allowed means 7 extra
    // threads, and never more threads than tasks.
    for (unsigned t = 1; t < std::min<size_t>(jobs, tasks.size()); ++t) pool.emplace_back(worker);
    worker();
    // The results may be read only after the joins, when every worker has finished writing.
    for (std::thread& t : pool) t.join();

    int status = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        // An empty error text marks success. A failed job goes to stderr and sets the exit code,
        // but the remaining reports are still printed.
        if (!errors[i].empty()) {
            std::fprintf(stderr, "worldgen: %s\n", errors[i].c_str());
            status = 1;
        } else {
            std::printf("%s\n", reports[i].c_str());
        }
    }
    return status;
}
