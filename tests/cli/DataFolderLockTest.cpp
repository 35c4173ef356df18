// Two real games on one data folder: the second refuses, says why and leaves
// every byte as it was; once the first is gone, however it went, a new game
// starts as usual.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/cli/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every entry under dir: its kind and bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir, ec)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        if (e.is_symlink()) out[rel] = "link " + fs::read_symlink(e.path()).string();
        else if (e.is_directory()) out[rel] = "folder";
        else out[rel] = "file " + readFile(e.path());
    }
    return out;
}

struct Second {
    const char* name;
    std::vector<std::string> args;  // besides --data-dir
    std::map<std::string, std::string> env;
};

struct Case {
    const char* how;  // how the first game ends
    bool killed;
    Second second;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "first game " << c.how << ", then " << c.second.name; }

class DataFolderLock : public ::testing::TestWithParam<Case> {};

TEST_P(DataFolderLock, SecondGameRefusesAndTouchesNothing) {
    const Case& c = GetParam();
    TempDir tmp;
    const std::string data = tmp.file("data");
    const std::map<std::string, std::string> env = {{"HOME", tmp.file("home")}, {"XDG_DATA_HOME", ""}};
    // A player with progress: the folder holds a save before the first game starts.
    GameProcess::Result made = GameProcess::run({"--headless", "--frames", "10", "--data-dir", data}, env, tmp.path());
    ASSERT_TRUE(made.exited && made.code == 0) << made.err;

    // The first game runs until the test ends it; one that ends by itself is
    // given more frames when a fast machine ran it out before it could be seen.
    for (long frames = c.killed ? 1000000000L : 400000L;; frames *= 10) {
        GameProcess first({"--headless", "--frames", std::to_string(frames), "--data-dir", data}, env, tmp.path());
        ASSERT_TRUE(first.started());
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (first.running() && !holdsLock(first.pid(), fs::path(data) / "cloudstep.lock") &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        // Stopped, it keeps the lock and writes nothing while the second one tries.
        first.send(SIGSTOP);
        if (!first.running() && !c.killed && frames < 1000000000L) continue;
        ASSERT_TRUE(first.running()) << "the first game did not start";
        ASSERT_TRUE(holdsLock(first.pid(), fs::path(data) / "cloudstep.lock")) << "the first game holds no lock";
        std::this_thread::sleep_for(50ms);  // a write under way when it stopped is as it stays
        const std::map<std::string, std::string> before = snapshot(data);

        std::map<std::string, std::string> secondEnv = env;
        secondEnv.insert(c.second.env.begin(), c.second.env.end());
        std::vector<std::string> args = c.second.args;
        for (std::string& a : args)
            if (a == "SHOT") a = tmp.file("shot.png");
        args.insert(args.end(), {"--data-dir", data});
        const GameProcess::Result second = GameProcess::run(args, secondEnv, tmp.path(), 20s);
        EXPECT_TRUE(second.exited) << c.second.name << " still ran after 20 s";
        EXPECT_NE(second.code, 0) << c.second.name;
        EXPECT_NE(second.err.find("Cloudstep is already running with this save folder"), std::string::npos)
            << c.second.name << " said: " << second.err;
        EXPECT_EQ(snapshot(data), before) << c.second.name << " changed the folder";
        EXPECT_FALSE(fs::exists(tmp.file("shot.png")));

        if (c.killed) {
            first.kill9();
            const GameProcess::Result end = first.wait();
            EXPECT_FALSE(end.exited);
        } else {
            first.send(SIGCONT);
            const GameProcess::Result end = first.wait(300s);
            EXPECT_TRUE(end.exited && end.code == 0) << end.err;
        }
        break;
    }

    // The folder is free again: a new game plays and saves.
    fs::remove(fs::path(data) / "UserDefault.xml");
    const GameProcess::Result next = GameProcess::run({"--headless", "--frames", "10", "--data-dir", data}, env, tmp.path());
    EXPECT_TRUE(next.exited && next.code == 0) << next.err;
    EXPECT_NE(next.out.find("ran 10 frames"), std::string::npos) << next.out;
    EXPECT_TRUE(fs::exists(fs::path(data) / "UserDefault.xml"));
}

const Second kHeadless{"a headless game", {"--headless", "--frames", "10"}, {}};
const Second kWindow{"a window game", {}, {{"SDL_VIDEODRIVER", "offscreen"}}};
const Second kShot{"a screenshot", {"--screenshot", "SHOT", "--scene", "chapter:open"},
                   {{"SDL_VIDEODRIVER", "offscreen"}}};

INSTANTIATE_TEST_SUITE_P(Games, DataFolderLock,
                         ::testing::Values(Case{"killed", true, kHeadless}, Case{"killed", true, kWindow},
                                           Case{"ends", false, kHeadless}, Case{"killed", true, kShot}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = std::string(param.param.how) + "_" + param.param.second.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
