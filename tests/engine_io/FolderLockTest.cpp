#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/store/FolderLock.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FolderLock;
namespace fs = std::filesystem;

// The state a fresh process sees on dir (it tries once and exits).
FolderLock::State stateInAnotherProcess(const std::string& dir) {
    const pid_t pid = fork();
    if (pid == 0) _exit(static_cast<int>(FolderLock(dir).state()));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? static_cast<FolderLock::State>(WEXITSTATUS(status)) : FolderLock::State::Failed;
}

TEST(FolderLock, OneHolderAtATime) {
    TempDir dir;
    {
        FolderLock first(dir.path());
        ASSERT_EQ(first.state(), FolderLock::State::Held) << first.error();
        EXPECT_EQ(stateInAnotherProcess(dir.path()), FolderLock::State::Taken);
        // A second try in the same process is refused too (a second game object, a test).
        EXPECT_EQ(FolderLock(dir.path() + "/").state(), FolderLock::State::Taken);
    }
    EXPECT_EQ(stateInAnotherProcess(dir.path()), FolderLock::State::Held);
    EXPECT_TRUE(fs::is_regular_file(dir.file(FolderLock::kFileName)));  // kept: removing it would race a new holder
}

// The autopilot forks copies of a game mid-play: they share the lock, and
// their end (with or without their destructors) leaves it with the parent.
TEST(FolderLock, ForkedChildrenNeitherBlockNorDropIt) {
    TempDir dir;
    auto lock = std::make_unique<FolderLock>(dir.path());
    ASSERT_TRUE(lock->held());
    for (bool destroy : {false, true}) {
        const pid_t pid = fork();
        if (pid == 0) {
            // A child's own try does not wait for the lock its parent holds.
            const bool refused = FolderLock(dir.path()).state() == FolderLock::State::Taken;
            if (destroy) lock.reset();
            _exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(stateInAnotherProcess(dir.path()), FolderLock::State::Taken) << "dropped by a child, destroy " << destroy;
    }
}

TEST(FolderLock, AHolderKilledLeavesNoStaleLock) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        FolderLock lock(dir.path());
        if (write(ready[1], lock.held() ? "y" : "n", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(stateInAnotherProcess(dir.path()), FolderLock::State::Taken);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(stateInAnotherProcess(dir.path()), FolderLock::State::Held);
    close(ready[0]);
    close(ready[1]);
}

// Something else planted at the lock's name is neither followed nor waited on.
TEST(FolderLock, NoLockThroughALinkOrOnAFifo) {
    TempDir dir, elsewhere;
    const std::string target = elsewhere.file("precious");
    elsewhere.write("precious", "keep me");
    fs::create_symlink(target, dir.file(FolderLock::kFileName));
    FolderLock linked(dir.path());
    EXPECT_EQ(linked.state(), FolderLock::State::Failed);
    EXPECT_FALSE(linked.error().empty());
    EXPECT_EQ(elsewhere.read("precious"), "keep me");

    TempDir fifo;
    ASSERT_EQ(mkfifo(fifo.file(FolderLock::kFileName).c_str(), 0600), 0);
    EXPECT_EQ(FolderLock(fifo.path()).state(), FolderLock::State::Failed);
}

}  // namespace
