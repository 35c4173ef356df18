// The layer wall: the engine knows nothing of the game, and the game and the
// tools reach windows, GPUs, sound devices and the JVM only through the engine.
// Only the JNI bridge in game/platform/jni may include <jni.h>. No tool
// includes the game's screens, and the game never includes the autopilot that
// drives it from above (only the app and its checks do). Inside the engine
// every folder is a floor that includes only its own and the floors below it.
// What ships never includes the tests' code. Beside it (extra.cmake) every
// header of the engine and the game is compiled on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Joined.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Rule {
    std::string folder;   // the files under it are checked
    const char* exempt;   // a subfolder the rule does not cover ("" for none)
    std::regex forbidden; // matched against the included name
    std::string why;
};

// The engine's floors, lowest first, each with the floors below it that it
// may include. Nothing runs back up, nor across to a floor beside it. The
// loop, input and the actions live inside scene: they and the nodes call
// each other.
struct Floor {
    const char* folder;      // under engine/
    const char* mayInclude;  // alternatives of a regex
};
constexpr Floor kEngineFloors[] = {
    {"core", ""},
    {"files", "core"},
    {"store", "core|files"},
    {"device", "core|files"},
    {"resources", "core|files"},
    {"scene", "core|files|store|device|resources"},
    {"backend", "core|files|store|device|resources|scene"},
};

// One rule per engine floor: the include of any engine folder but its own and
// those it may include is a breach (an old folder that is gone, too).
std::vector<Rule> withEngineFloors(std::vector<Rule> list) {
    for (const Floor& floor : kEngineFloors) {
        const std::string own = floor.folder;
        const std::string allowed = *floor.mayInclude ? own + "|" + floor.mayInclude : own;
        list.push_back({"engine/" + own, "", std::regex("^engine/(?!(" + allowed + ")/)"),
                        "engine/" + own + " includes a floor that is not below it"});
    }
    return list;
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> list = withEngineFloors({
        {"engine", "", std::regex(R"(^game/)"), "the engine includes the game"},
        {"game", "game/platform/jni", std::regex(R"(^(engine/backend/|SDL|GL/|GLES|EGL/|KHR/|jni\.h$|emscripten))"),
         "the game includes a backend, SDL, GL or JNI header"},
        {"tools", "", std::regex(R"(^(engine/backend/|SDL|GL/|GLES|EGL/|KHR/|jni\.h$|emscripten))"),
         "a tool includes a backend, SDL, GL or JNI header"},
        // Tools make and check the game's data; driving the screens is the autopilot's, in the game.
        {"tools", "", std::regex(R"(^game/(ui|shell|editor)/)"), "a tool includes a game screen"},
        {"game", "game/autopilot", std::regex(R"(^game/autopilot/)"), "the game includes the autopilot"},
        // What a run is and how it is kept stays below the screens that show and watch it.
        {"game/replay", "", std::regex(R"(^game/(ui|shell|editor|autopilot)/)"), "the replay's record includes a screen"},
        {"app", "", std::regex(R"(^tests/)"), "shipping code includes test code"},
        {"engine", "", std::regex(R"(^tests/)"), "shipping code includes test code"},
        {"game", "", std::regex(R"(^tests/)"), "shipping code includes test code"},
        {"tools", "", std::regex(R"(^tests/)"), "shipping code includes test code"},
    });
    return list;
}

// The comparison is exact, including case. A source file with an extension not listed here is not
// checked at all, so a new kind of source has to be added.
bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c" || ext == ".mm" || ext == ".inl";
}

// "file:line: <name>: why" for every include across the wall under root.
std::vector<std::string> wallBreaches(const fs::path& root) {
    // Capture 1 is the name between the brackets or quotes. Blanks are allowed before and after
    // the hash, so "  #  include <game/ui/Keys.h>" yields game/ui/Keys.h, while a line starting
    // with // does not match.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> breaches;
    for (const Rule& rule : rules()) {
        const fs::path folder = root / rule.folder;
        // A folder that does not exist counts as having no breaches, which lets the small test
        // tree leave folders out.
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            // generic_string uses forward slashes on every platform, which both the exempt test
            // and the expected messages rely on.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            // rfind with position 0 is a prefix test. The added slash limits it to the folder
            // itself: game/platform/jni/Natives.cpp is passed over, a sibling such as
            // game/platform/jni_x/A.cpp would not be.
            if (*rule.exempt && rel.rfind(std::string(rule.exempt) + "/", 0) == 0) continue;
            std::ifstream in(entry.path());
            std::string line;
            // Lines are counted from 1, as editors do.
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                // The captures in m point into line, so the name has to be used before the next
                // getline overwrites it.
                if (std::regex_search(line, m, include) && std::regex_search(m[1].str(), rule.forbidden))
                    breaches.push_back(rel + ":" + std::to_string(n) + ": <" + m[1].str() + ">: " + rule.why);
            }
        }
    }
    // The order is rule by rule and, within a rule, whatever the directory iterator gives, which
    // is unspecified.
    return breaches;
}

TEST(LayerWallTest, TheTreeKeepsItsLayers) {
    const fs::path root = CLOUDSTEP_SOURCE_DIR;
    // Without these checks a wrong root would pass, because missing folders produce no breaches.
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    ASSERT_TRUE(fs::is_directory(root / "game")) << root;
    const std::vector<std::string> breaches = wallBreaches(root);
    EXPECT_TRUE(breaches.empty()) << joined(breaches);
}

// A new folder of the engine is given its floor, or no rule would see it.
TEST(LayerWallTest, EveryEngineFolderIsAFloor) {
    const fs::path engine = fs::path(CLOUDSTEP_SOURCE_DIR) / "engine";
    std::vector<std::string> folders, floors;
    for (const fs::directory_entry& entry : fs::directory_iterator(engine))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    for (const Floor& floor : kEngineFloors) floors.push_back(floor.folder);
    std::sort(folders.begin(), folders.end());
    std::sort(floors.begin(), floors.end());
    EXPECT_EQ(folders, floors);
}

// The checker itself, on a small tree with one breach of each kind and the
// includes that are allowed beside them.
TEST(LayerWallTest, FindsEveryKindOfBreach) {
    TempDir tree;
    tree.write("engine/scene/Node.cpp", "#include \"engine/scene/Node.h\"\n#include \"game/hero/Hero.h\"\n");
    tree.write("engine/backend/sdl/SdlInput.cpp", "#include <SDL.h>\n  #  include <game/ui/Keys.h>\n");
    tree.write("game/world/MapPanel.cpp",
               "#include \"engine/scene/Sprite.h\"\n#include \"engine/backend/sdl/SdlPlatform.h\"\n// #include <SDL.h> in a comment\n");
    tree.write("game/ui/Pad.h", "#pragma once\n#include <SDL2/SDL_gamecontroller.h>\n#include <GLES3/gl3.h>\n");
    tree.write("game/platform/Host.cpp", "#include <jni.h>\n");
    tree.write("game/platform/jni/Natives.cpp", "#include <jni.h>\n#include \"game/platform/PlatformHandler.h\"\n");
    tree.write("tools/soak/Drive.cpp", "#include \"game/autopilot/Autopilot.h\"\n#include <SDL.h>\n");
    tree.write("tools/artkit/Draw.cpp", "#include <cairo.h>\n");
    tree.write("tools/assetcheck/Tables.cpp",
               "#include \"game/data/StoreCatalog.h\"\n#include \"game/ui/front/store/StoreLayer.h\"\n");
    tree.write("tools/soak/Steer.cpp", "#include \"game/ui/game/GameMainLayer.h\"\n");
    tree.write("game/autopilot/Steer.cpp", "#include \"game/ui/game/GameMainLayer.h\"\n#include \"game/autopilot/PlayDriver.h\"\n");
    tree.write("game/replay/Rerun.cpp", "#include \"game/autopilot/PlayDriver.h\"\n");
    tree.write("game/replay/Keep.cpp", "#include \"game/replay/ReplayData.h\"\n#include \"game/shell/GameScene.h\"\n");
    tree.write("engine/notes.txt", "#include \"game/x.h\"\n");
    tree.write("game/world/Harness.cpp", "#include \"tests/support/WorldHarness.h\"\n");
    tree.write("app/main.cpp", "#include \"game/shell/AppDelegate.h\"\n#include <tests/support/TempDir.h>\n");
    tree.write("bench/bench_world.cpp", "#include \"tests/support/WorldHarness.h\"\n");
    // Inside the engine: down and within a floor are allowed; up, across and
    // into a folder that is no floor are not.
    tree.write("engine/core/Ref.cpp", "#include \"engine/core/Ref.h\"\n#include \"engine/scene/Node.h\"\n");
    tree.write("engine/store/UserDefault.cpp",
               "#include \"engine/files/FileUtils.h\"\n#include \"engine/resources/Image.h\"\n");
    tree.write("engine/scene/loop/Director.cpp",
               "#include \"engine/scene/Scene.h\"\n#include \"engine/store/DiskQueue.h\"\n"
               "#include \"engine/backend/gl/GlRenderer.h\"\n");
    tree.write("engine/resources/TextureCache.cpp", "#include \"engine/util/Strings.h\"\n");
    tree.write("engine/backend/sdl/SdlPlatform.cpp", "#include \"engine/scene/input/Touch.h\"\n");

    const std::vector<std::string> breaches = wallBreaches(tree.path());
    const std::vector<std::string> expected = {
        "app/main.cpp:2: <tests/support/TempDir.h>: shipping code includes test code",
        "engine/backend/sdl/SdlInput.cpp:2: <game/ui/Keys.h>: the engine includes the game",
        "engine/core/Ref.cpp:2: <engine/scene/Node.h>: engine/core includes a floor that is not below it",
        "engine/resources/TextureCache.cpp:1: <engine/util/Strings.h>: engine/resources includes a floor that is "
        "not below it",
        "engine/scene/Node.cpp:2: <game/hero/Hero.h>: the engine includes the game",
        "engine/scene/loop/Director.cpp:3: <engine/backend/gl/GlRenderer.h>: engine/scene includes a floor that is not "
        "below it",
        "engine/store/UserDefault.cpp:2: <engine/resources/Image.h>: engine/store includes a floor that is not below it",
        "game/platform/Host.cpp:1: <jni.h>: the game includes a backend, SDL, GL or JNI header",
        "game/replay/Keep.cpp:2: <game/shell/GameScene.h>: the replay's record includes a screen",
        "game/replay/Rerun.cpp:1: <game/autopilot/PlayDriver.h>: the game includes the autopilot",
        "game/replay/Rerun.cpp:1: <game/autopilot/PlayDriver.h>: the replay's record includes a screen",
        "game/ui/Pad.h:2: <SDL2/SDL_gamecontroller.h>: the game includes a backend, SDL, GL or JNI header",
        "game/ui/Pad.h:3: <GLES3/gl3.h>: the game includes a backend, SDL, GL or JNI header",
        "game/world/Harness.cpp:1: <tests/support/WorldHarness.h>: shipping code includes test code",
        "game/world/MapPanel.cpp:2: <engine/backend/sdl/SdlPlatform.h>: the game includes a backend, SDL, GL or JNI header",
        "tools/assetcheck/Tables.cpp:2: <game/ui/front/store/StoreLayer.h>: a tool includes a game screen",
        "tools/soak/Drive.cpp:2: <SDL.h>: a tool includes a backend, SDL, GL or JNI header",
        "tools/soak/Steer.cpp:1: <game/ui/game/GameMainLayer.h>: a tool includes a game screen",
    };
    std::vector<std::string> sorted = breaches;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected) << joined(breaches);
}

}  // namespace
