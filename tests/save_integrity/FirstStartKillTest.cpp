// A first start killed at any instant must leave no save (the next start is a
// first start again) or the complete default save, never a part of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "tests/support/SaveText.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a first start of the game wrote before saves had a backup.
const std::string& defaultSave() {
    // The fixture lives with the player-data tests.
    static const std::string text =
        readFile(fs::path(CLOUDSTEP_TEST_DATA).parent_path().parent_path() / "data/data/saves/first_start.xml");
    return text;
}

void startIn(const fs::path& folder) {
    GameData::releaseInstance();
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath((folder / "UserDefault.xml").string());
    GameData::getInstance();
}

// Nothing but first starts, each in a new folder, until killed: wherever the kill
// lands, it lands in a first start.
[[noreturn]] void runFirstStarts(const fs::path& root, int readyFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (write(readyFd, "r", 1) != 1) _exit(3);
    for (int n = 0;; ++n) startIn(root / std::to_string(n));
}

TEST(FirstStart, KilledAnywhereLeavesNoSaveOrTheWholeDefaults) {
    ASSERT_FALSE(defaultSave().empty());
    TempDir dir;
    std::mt19937 rng(19);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int interrupted = 0;  // rounds whose last first start left no file
    int beforeBackup = 0;  // ... left the file but not yet its backup
    int starts = 0;
    for (int round = 0; round < 300; ++round) {
        const fs::path root = fs::path(dir.path()) / std::to_string(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runFirstStarts(root, fds[1]);
        }
        close(fds[1]);
        char byte = 0;
        ASSERT_EQ(read(fds[0], &byte, 1), 1) << "the first starts did not begin";
        close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        int count = 0;
        while (fs::exists(root / std::to_string(count))) ++count;
        starts += count;
        for (int n = 0; n < count; ++n) {
            const fs::path folder = root / std::to_string(n);
            const bool last = n == count - 1;
            const bool hasFile = fs::exists(folder / "UserDefault.xml");
            const bool hasBackup = fs::exists(folder / "UserDefault.xml.bak");
            SCOPED_TRACE("round " + std::to_string(round) + ", start " + std::to_string(n));
            if (!last) { ASSERT_TRUE(hasFile && hasBackup) << "a first start that finished"; }
            if (hasFile) { ASSERT_EQ(withoutChecksum(readFile(folder / "UserDefault.xml")), defaultSave()); }
            if (hasBackup) { ASSERT_EQ(withoutChecksum(readFile(folder / "UserDefault.xml.bak")), defaultSave()); }
            ASSERT_TRUE(hasFile || !hasBackup) << "the backup is written after the file";
            ASSERT_FALSE(fs::exists(folder / "UserDefault.xml.bad"));
            if (last) {
                interrupted += !hasFile;
                beforeBackup += hasFile && !hasBackup;
                // The next start reads what is there as a save or starts afresh.
                startIn(folder);
                ASSERT_TRUE(engine::UserDefault::getInstance()->waitForWrites());
                ASSERT_EQ(withoutChecksum(readFile(folder / "UserDefault.xml")), defaultSave());
                EXPECT_EQ(GameData::getInstance()->getPlayerGold(), 5000);
                EXPECT_FALSE(GameData::getInstance()->isMapLocked(0));
            }
        }
        fs::remove_all(root);
    }
    GameData::releaseInstance();
    engine::UserDefault::resetInstance();
    RecordProperty("first_starts", starts);
    RecordProperty("killed_before_the_file", interrupted);
    RecordProperty("killed_before_the_backup", beforeBackup);
    std::printf("%d first starts; the last one killed before its file %d times, before its backup %d times\n", starts,
                interrupted, beforeBackup);
}

}  // namespace
