// The window backend is a module the game opens for a window or a screenshot:
// a headless run (the autopilot forks itself for every decision) maps none of
// the window's libraries, and a missing module is said, not crashed on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/InstallLayout.h"
#include "tests/cli/GameProcess.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(WindowModule, AHeadlessRunMapsNoWindowLibrary) {
    TempDir tmp;
    GameProcess game({"--headless", "--frames", "1000000", "--data-dir", tmp.file("data")}, {{"HOME", tmp.file("home")}},
                     tmp.path());
    ASSERT_TRUE(game.started());
    // The data folder is made in main(), after every library the program needs is mapped.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(tmp.file("data")) && game.running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    const std::string maps = readFile("/proc/" + std::to_string(game.pid()) + "/maps");
    ASSERT_TRUE(game.running()) << "the headless run ended early: " << game.wait().err;
    ASSERT_NE(maps.find("libc.so"), std::string::npos) << maps;
    for (const char* library : {"libSDL2", "libEGL", "libGLES", "libfontconfig", "libfreetype", "cloudstep-window"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped:\n" << maps;
    game.kill9();
}

TEST(WindowModule, AProgramWithoutItsModuleSaysSo) {
    const fs::path built = fs::path(CLOUDSTEP_GAME).parent_path() / CLOUDSTEP_MODULES_FROM_BINDIR / CLOUDSTEP_WINDOW_MODULE;
    if (!fs::exists(built)) GTEST_SKIP() << "a build without the window backend";
    TempDir tmp;
    const std::string program = tmp.file("games/cloudstep");
    fs::create_directories(tmp.file("games"));
    fs::copy_file(CLOUDSTEP_GAME, program);
    const std::map<std::string, std::string> env = {
        {"HOME", tmp.file("home")}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    const GameProcess::Result shot = GameProcess(
        {"--screenshot", tmp.file("menu.png"), "--scene", "menu", "--assets", CLOUDSTEP_ASSET_DIR, "--data-dir", tmp.file("data")},
        env, tmp.path(), program)
                                         .wait(60s);
    EXPECT_TRUE(shot.exited) << shot.err;
    EXPECT_EQ(shot.code, 1);
    EXPECT_NE(shot.err.find("cloudstep-window.so"), std::string::npos) << shot.err;
    EXPECT_FALSE(fs::exists(tmp.file("menu.png")));
    // Headless play needs no module.
    const GameProcess::Result headless =
        GameProcess({"--headless", "--frames", "30", "--assets", CLOUDSTEP_ASSET_DIR, "--data-dir", tmp.file("data")}, env,
                    tmp.path(), program)
            .wait(60s);
    EXPECT_EQ(headless.code, 0) << headless.err;
}

}  // namespace
