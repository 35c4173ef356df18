// One frame of the world (MapPanel::dealScheduler): a bare floor as the
// baseline, a typical piece with the hero running, and a stress scene of 200
// enemies, 300 shots and 2,000 blocks at 1x, 2x, 4x and 8x. Read the figures as
// ratios against the baseline of the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/hero/Hero.h"
#include "game/level/GameMapHandler.h"
#include "game/projectiles/Bullet.h"
#include "game/shell/GameTeardown.h"
#include "game/world/MapPanel.h"
#include "tests/support/HeroArmature.h"
#include "tests/support/WorldHarness.h"

namespace {

// The step is passed in by hand, so an iteration simulates the same 1/60 s however long it took to
// run.
constexpr float kDt = 1.0f / 60;

// Builds one node of a level piece as a JSON object. x and y count cells, so 0.5 is the middle of
// the first one. `extra` holds further members without a leading comma, which is added here only
// when `extra` is not empty: "f":1 after an e of 3.5 gives "e":3.500,"f":1. The text must fit in
// 255 characters, since snprintf cuts off the rest and the JSON would no longer parse.
std::string node(int type, float x, float y, const char* frame, int id = 0, const char* extra = "") {
    char buf[256];
    std::snprintf(buf, sizeof buf, R"({"a":%d,"b":"%s","c":%d,"d":%.3f,"e":%.3f%s%s})", id, frame, type, x, y,
                  *extra ? "," : "", extra);
    return buf;
}

// A scratch asset folder with level pieces, one sheet and the hero's armatures,
// and the world of map 0 built from it through the harness.
class BenchWorld {
public:
    explicit BenchWorld(const std::vector<std::string>& pieces, int rows = 16) {
        // mkdtemp replaces the six X in place, so they must end the string and the buffer must be
        // writable.
        std::string pattern = (std::filesystem::temp_directory_path() / "cloudstep-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        engine::setLogSink([](const std::string&) {});  // the missing-art lines would swamp the figures
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(root + "/UserDefault.xml");
        // Google Benchmark may call a benchmark function several times while it looks for an
        // iteration count, and each call builds a new world, so game state left by the last one
        // has to go first.
        releaseGameSingletons();
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The index in `pieces` becomes the second number of the file name, so the vector's
            // order is the order of the pieces in the map.
            write("maps/map_0_" + std::to_string(i) + "_0.qzmap",
                  R"({"grid_count_x":100,"grid_count_y":)" + std::to_string(rows) + R"(,"layers":[{"nodes":[)" +
                      pieces[i] + "]}]}");
        }
        writeSheet();
        for (int skin = 0; skin < 5; ++skin) {
            const std::string name = "hero_" + std::to_string(skin);
            write("animations/" + name + "/" + name + ".ExportJson", heroArmatureJson(name));
        }
        engine::FileUtils::getInstance()->setAssetRoot(root);
        engine::Clock::reset(10);
        if (!harness.start(0)) std::abort();
        panel = harness.getPanel();
        hero = harness.getHero();
    }
    // The world stops before the singletons are released, and the folder goes last. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    ~BenchWorld() {
        harness.stop();
        releaseGameSingletons();
        engine::UserDefault::resetInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The view walks forward until the nodes of column `line` are out.
    void advanceTo(int line, float feetY) {
        // The hero is put 25 right of the 0.3 point of the view before each step, wherever the
        // view has got to: with w = 1000 and a map point of -500 he stands at 825. The loop has no
        // step limit, so `line` must be a column that the pieces let the view reach.
        const float w = engine::Director::getInstance()->getWinSize().width;
        while (GameMapHandler::getInstance()->getMaxLineIndexOnScreen() < line) {
            stand(0.3f * w - panel->getMapPoint().x + 25, feetY);
            harness.step();
        }
    }
    // Places the hero by his feet: for feetY 50 and a height of 80 his y is 91, one unit clear of
    // the ground. The bottom collision is then reported by hand.
    void stand(float x, float feetY) {
        hero->setPosition(x, feetY + hero->getContentSize().height / 2 + 1);
        hero->dealVerCollision(COLLISION_BOTTOM);
    }

    WorldHarness harness;
    // Both pointers are borrowed from the harness; use them only while it is running.
    MapPanel* panel = nullptr;
    Hero* hero = nullptr;

private:
    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = root + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void writeSheet() {
        struct Frame {
            std::string name;
            int w, h;
        };
        std::vector<Frame> frames = {{"block.png", 50, 50}, {"brick.png", 50, 50}, {"board.png", 150, 20},
                                     {"coin.png", 30, 30},  {"prize.png", 50, 50}, {"turntable.png", 20, 20}};
        for (int i = 0; i < 5; ++i) frames.push_back({"beetle_" + std::to_string(i) + ".png", 40, 30});
        std::string x = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
        // All frames share one 4 x 4 corner of the 8 x 8 image, and only sourceSize differs, so a
        // board still declares 150 x 20 without any real art.
        for (const Frame& f : frames)
            x += "<key>" + f.name + "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>" +
                 "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{" +
                 std::to_string(f.w) + "," + std::to_string(f.h) + "}</string></dict>";
        x += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
             "<string>map_res_0.png</string><key>size</key><string>{8,8}</string></dict></dict></plist>\n";
        write("res/map_res_0.plist", x);
        engine::Image(8, 8, std::vector<unsigned char>(8 * 8 * 4, 255)).saveToFile(root + "/res/map_res_0.png");
    }

    std::string root;
};

// An empty list gives an empty string, which still leaves a valid empty "nodes" array.
std::string join(const std::vector<std::string>& nodes) {
    std::string s;
    for (const std::string& n : nodes) s += (s.empty() ? "" : ",") + n;
    return s;
}

std::string floorPiece() {
    std::vector<std::string> n;
    for (int x = 0; x < 100; ++x) n.push_back(node(1, x + 0.5f, 0.5f, "block.png"));
    return join(n);
}

// A piece as the maps have them: a floor with gaps, platforms, a breakable row
// with a prize block, walking beetles, two boards, coins and decorations.
std::string typicalPiece() {
    std::vector<std::string> n;
    for (int x = 0; x < 100; ++x) {
        const float cx = x + 0.5f;
        // Columns 16, 33, 50, 67 and 84 stay open as gaps.
        if (x % 17 != 16) n.push_back(node(1, cx, 0.5f, "block.png"));
        if (x % 10 == 3) n.push_back(node(0, cx, 3.5f, "block.png"));
        // Columns 6 to 9 of every 20 form the row, with the prize in column 8 and bricks in the
        // other three.
        if (x % 20 >= 6 && x % 20 <= 9) n.push_back(node(x % 20 == 8 ? 10 : 2, cx, 4.5f, x % 20 == 8 ? "prize.png" : "brick.png"));
        if (x % 25 == 12) n.push_back(node(13, cx, 1.8f, "beetle_0.png", 11000, R"("g":0,"h":3,"i":3)"));
        // Columns 20, 53 and 86 get a board.
        if (x % 33 == 20) n.push_back(node(5, cx, 3.5f, "board.png", 0, R"("f":1,"g":1,"h":2,"i":2)"));
        if (x % 6 == 1) n.push_back(node(11, cx, 6.5f, "coin.png", 30000));
    }
    return join(n);
}

// Frames of the hero running right at a fixed place: the view stays put.
void runFrames(benchmark::State& state, BenchWorld& world, float x, float feetY) {
    for (auto _ : state) {
        // Position and speed are set again before each frame, so movement from the last one cannot
        // add up and scroll the view. These calls are part of the measured time.
        world.stand(x, feetY);
        world.hero->setHorSpeed(300);
        world.panel->dealScheduler(kDt);
    }
}

void BM_FrameBaseline(benchmark::State& state) {
    BenchWorld world({floorPiece(), floorPiece()});
    world.hero->setHorDirection(MOVE_RIGHT);
    world.advanceTo(40, 50);
    // The hero's x is read once, after the walk, so the place where advanceTo left him is the
    // fixed one.
    runFrames(state, world, world.hero->getPositionX(), 50);
}
BENCHMARK(BM_FrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_FrameTypicalPiece(benchmark::State& state) {
    BenchWorld world({typicalPiece(), typicalPiece(), typicalPiece()});
    world.hero->setHorDirection(MOVE_RIGHT);
    world.advanceTo(40, 50);
    runFrames(state, world, world.hero->getPositionX(), 50);
    // Counted after the last frame, so these are the numbers left at the end of the run.
    state.counters["npcs"] = static_cast<double>(world.panel->getNpcs().size());
    state.counters["blocks"] = static_cast<double>(world.panel->getBlocks().size());
}
BENCHMARK(BM_FrameTypicalPiece)->Unit(benchmark::kMicrosecond);

// k x (200 enemies, 300 shots, 2,000 blocks): blocks fill rows 0-19 of the
// first 100 columns k deep, enemies stand on them near the hero, the hero's
// shots fly right over the enemies' heads and theirs fly left.
void BM_FrameStress(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    std::vector<std::string> n;
    for (int x = 0; x < 100; ++x) {
        // Each cell holds k blocks on top of each other: 100 x 20 x k gives the 2,000 k.
        for (int y = 0; y < 20; ++y)
            for (int d = 0; d < k; ++d) n.push_back(node(1, x + 0.5f, y + 0.5f, "block.png"));
        // 20 columns with 10 k enemies each make 200 k. Offsets run from 0.1 to 0.82 of a cell and
        // repeat after ten, so from k = 2 on enemies share starting points.
        if (x >= 56 && x < 76)
            for (int e = 0; e < 10 * k; ++e)
                n.push_back(node(13, x + 0.1f + 0.08f * static_cast<float>(e % 10), 20.4f, "beetle_0.png", 11000));
    }
    // 30 rows, because the enemies at 20.4 lie above the default 16. The second piece gives the
    // view room to reach column 101, past the last column of the first.
    BenchWorld world({join(n), floorPiece()}, 30);
    world.advanceTo(101, 1000);
    const float feetY = 1000;
    const float heroX = world.hero->getPositionX();
    const float left = -world.panel->getMapPoint().x;
    const float width = engine::Director::getInstance()->getWinSize().width;

    // Shots kept at 300 k and put back at their start before every frame.
    struct Shot {
        // The reference keeps a shot alive after the panel has dropped it, so resetShots can still
        // ask for its parent and state.
        engine::RefPtr<Bullet> bullet;
        engine::Vec2 start;
        bool hero;
    };
    std::vector<Shot> shots;
    for (int i = 0; i < 300 * k; ++i) {
        const bool heroShot = i % 2 == 0;
        // 150 starting points spread across the view, 40 in from its left edge. Shots 0 and 150
        // share a point and, 150 being even, a side as well.
        const float x = left + 40 + static_cast<float>(i % 150) * (width - 80) / 150;
        shots.push_back({nullptr, engine::Vec2(x, heroShot ? 1290.0f : 1240.0f), heroShot});
    }
    auto resetShots = [&] {
        for (Shot& s : shots) {
            // A shot is made anew on the first call, when it has left the panel or when it is
            // marked for removal; otherwise it is only moved back. The old one is taken off its
            // parent first, since replacing the reference alone would leave it there.
            if (!s.bullet || s.bullet->getParent() != world.panel || s.bullet->isCanRemove()) {
                if (s.bullet) s.bullet->removeFromParent();
                s.bullet = Bullet::create(s.hero ? SHELL_WUKONG : SHELL_NPC, s.hero ? 0.0f : 180.0f);
                if (s.hero)
                    world.panel->delayAddHeroShell(world.panel, s.bullet.get());
                else
                    world.panel->addNpcBullet(s.bullet.get(), 0);
            }
            s.bullet->setPosition(s.start);
        }
    };
    for (auto _ : state) {
        // Restoring the shots and the hero stays outside the measured time, which covers
        // dealScheduler alone.
        state.PauseTiming();
        resetShots();
        world.stand(heroX, feetY);
        state.ResumeTiming();
        world.panel->dealScheduler(kDt);
    }
    state.counters["npcs"] = static_cast<double>(world.panel->getNpcs().size());
    // Taken after a frame and before any refill, so the figure can be below 300 k.
    state.counters["shots"] =
        static_cast<double>(world.panel->getHeroBullets().size() + world.panel->getNpcBullets().size());
    state.counters["blocks"] = static_cast<double>(world.panel->getBlocks().size());
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_FrameStress)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
