// The game's command line as a player or a script meets it: what each slip
// gets for an answer, and what a replay check leaves of the player's folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Slip {
    std::vector<std::string> args;
    const char* says;  // in the error
};

// Each was taken as no option at all (or, for --frames 0, as no limit: the run never ended).
TEST(CommandLine, EmptyValuesAndNoFramesAreErrors) {
    TempDir tmp;
    const std::vector<Slip> slips = {
        {{"--headless", "--frames", "5", "--data-dir", ""}, "--data-dir needs a value"},
        {{"--headless", "--replay", ""}, "--replay needs a value"},
        {{"--headless", "--autoplay-level", ""}, "--autoplay-level needs a value"},
        {{"--headless", "--frames", "5", "--assets", ""}, "--assets needs a value"},
        {{"--headless", "--frames", "5", "--lang", ""}, "--lang needs a value"},
        {{"--headless", "--autoplay", "0", "--frames", "5", "--record", ""}, "--record needs a value"},
        {{"--headless", "--frames", "5", "--edit", ""}, "--edit needs a value"},
        {{"--screenshot", "", "--scene", "menu"}, "--screenshot needs a value"},
        {{"--headless", "--frames", "0"}, "--frames needs a number from 1"},
    };
    for (const Slip& slip : slips) {
        std::string line;
        for (const std::string& a : slip.args) line += (a.empty() ? "''" : a) + " ";
        const GameProcess::Result r = GameProcess::run(slip.args, {{"HOME", tmp.file("home")}, {"XDG_DATA_HOME", ""}},
                                                       tmp.path(), 20s);
        EXPECT_TRUE(r.exited) << line << "ran on for 20 s";
        EXPECT_EQ(r.code, 2) << line;
        EXPECT_NE(r.err.find(slip.says), std::string::npos) << line << "said: " << r.err;
        EXPECT_FALSE(fs::exists(tmp.file("home"))) << line << "touched the default data folder";
    }
}

// Without a display the game used to open an offscreen window and play unseen for ever.
TEST(CommandLine, NoDisplaySaysHowToPlayHeadless) {
    TempDir tmp;
    const GameProcess::Result r =
        GameProcess::run({"--data-dir", tmp.file("data")},
                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"HOME", tmp.file("home")}},
                         tmp.path(), 20s);
    EXPECT_TRUE(r.exited) << "still playing unseen after 20 s";
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tmp.file("data")));
}

// Half a second of map 0 by the autopilot, kept as a replay at `replay`.
void recordShortRun(const std::string& replay, const std::map<std::string, std::string>& env, const std::string& logDir) {
    const GameProcess::Result made = GameProcess::run(
        {"--headless", "--autoplay", "0", "--seed", "1", "--frames", "30", "--record", replay}, env, logDir, 120s);
    ASSERT_TRUE(made.exited && made.code == 0) << made.out << made.err;
}

// The game checks a replay before showing it by running itself headless on
// the file; that check used to load, repair and save the default folder
// (whatever --data-dir the player gave) or the one it was given.
TEST(CommandLine, ReplayCheckLeavesEveryDataFolderAlone) {
    TempDir tmp;
    const std::map<std::string, std::string> env = {{"HOME", tmp.file("home")}, {"XDG_DATA_HOME", ""}};
    const std::string replay = tmp.file("run.csreplay");
    ASSERT_NO_FATAL_FAILURE(recordShortRun(replay, env, tmp.path()));
    // A damaged save in each place the check could look: repairing it renames it.
    const std::string damaged = "<userdefault version=\"1\"><integer key=";
    const fs::path home = tmp.file("home/.local/share/cloudstep"), named = tmp.file("named");
    for (const fs::path& dir : {home, named}) {
        fs::create_directories(dir);
        std::ofstream(dir / "UserDefault.xml") << damaged;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--replay", replay},
          std::vector<std::string>{"--headless", "--replay", replay, "--data-dir", named.string()}}) {
        const GameProcess::Result r = GameProcess::run(args, env, tmp.path(), 120s);
        EXPECT_TRUE(r.exited && r.code == 0) << r.out << r.err;
        EXPECT_NE(r.out.find("map 0 left after"), std::string::npos) << r.out;
        for (const fs::path& dir : {home, named}) {
            std::vector<std::string> names;
            for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"UserDefault.xml"}) << dir << " after " << args.size() << " arguments";
            EXPECT_EQ(readFile(dir / "UserDefault.xml"), damaged) << dir;
        }
    }
}

// The game checks a replay while it holds its own folder: the check must not
// need that folder, nor wait for it.
TEST(CommandLine, AReplayIsCheckedWhileAGameHoldsTheFolder) {
    TempDir tmp;
    const std::map<std::string, std::string> env = {{"HOME", tmp.file("home")}, {"XDG_DATA_HOME", ""}};
    const std::string replay = tmp.file("run.csreplay");
    ASSERT_NO_FATAL_FAILURE(recordShortRun(replay, env, tmp.path()));
    GameProcess game({"--headless", "--frames", "1000000000"}, env, tmp.path());
    const fs::path lock = tmp.file("home/.local/share/cloudstep/cloudstep.lock");
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (game.running() && !holdsLock(game.pid(), lock) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(holdsLock(game.pid(), lock));
    const GameProcess::Result check = GameProcess::run({"--headless", "--replay", replay}, env, tmp.path(), 120s);
    EXPECT_TRUE(check.exited && check.code == 0) << check.out << check.err;
    EXPECT_NE(check.out.find("map 0 left after"), std::string::npos) << check.out;
    EXPECT_TRUE(game.running());
}

// Pointed at a folder that is not the game's, a headless run used to play on
// an empty world and blame the game ("no longer matches its recording").
TEST(CommandLine, HeadlessPlayInAFolderWithoutTheGamesFilesSaysSo) {
    TempDir tmp;
    const std::map<std::string, std::string> env = {{"HOME", tmp.file("home")}, {"XDG_DATA_HOME", ""}};
    const std::string replay = tmp.file("run.csreplay");
    ASSERT_NO_FATAL_FAILURE(recordShortRun(replay, env, tmp.path()));
    fs::create_directories(tmp.file("empty"));
    const std::string empty = tmp.file("empty");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--assets", empty, "--replay", replay},
          std::vector<std::string>{"--headless", "--assets", empty, "--autoplay", "0", "--frames", "30"},
          std::vector<std::string>{"--headless", "--assets", empty, "--autoplay-level", replay}}) {
        const GameProcess::Result r = GameProcess::run(args, env, tmp.path(), 120s);
        EXPECT_TRUE(r.exited && r.code == 2) << args[3] << ": " << r.out << r.err;
        EXPECT_NE(r.err.find("the game's files are not in"), std::string::npos) << args[3] << ": " << r.err;
        EXPECT_EQ(r.out.find("fault of the game"), std::string::npos) << r.out;
    }
}

}  // namespace
