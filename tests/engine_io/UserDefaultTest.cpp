#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "tests/support/TempDir.h"

using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override {
        UserDefault::resetInstance();
        engine::setLogSink(nullptr);
    }
    // A fresh in-memory store over the test's file, as after a restart.
    UserDefault* open() {
        UserDefault::resetInstance();
        UserDefault* ud = UserDefault::getInstance();
        ud->setFilePath(path);
        return ud;
    }
    // Files of the folder beyond the save and its backup: temporaries left behind.
    std::vector<std::string> leftovers(const std::vector<std::string>& expected = {}) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name == "UserDefault.xml" || name == "UserDefault.xml.bak") continue;
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
        }
        return names;
    }
    TempDir dir;
    std::string path = dir.file("UserDefault.xml");
};

// Makes every write of this process past `bytes` fail (EFBIG) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

TEST_F(UserDefaultTest, DefaultFileLivesInTheWritablePath) {
    UserDefault::resetInstance();
    engine::FileUtils::getInstance()->setWritablePath(dir.file("data"));
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), dir.path() + "/data/UserDefault.xml");
    engine::FileUtils::getInstance()->setWritablePath("");
}

TEST_F(UserDefaultTest, ValuesSurviveAFlushAndOnlyAFlush) {
    UserDefault* ud = open();
    EXPECT_FALSE(ud->getBoolForKey("b"));
    EXPECT_TRUE(ud->getBoolForKey("b", true));
    EXPECT_EQ(ud->getIntegerForKey("i", 7), 7);
    EXPECT_EQ(ud->getStringForKey("s", "dflt"), "dflt");

    ud->setBoolForKey("b", true);
    ud->setIntegerForKey("i", -123456);
    ud->setStringForKey("s", "a <tricky> & \"quoted\" text");
    ud->setStringForKey("gone", "x");
    ud->deleteValueForKey("gone");
    ASSERT_TRUE(ud->flush());
    ud->setIntegerForKey("unsaved", 1);  // memory only

    ud = open();
    EXPECT_TRUE(ud->getBoolForKey("b"));
    EXPECT_EQ(ud->getIntegerForKey("i"), -123456);
    EXPECT_EQ(ud->getStringForKey("s"), "a <tricky> & \"quoted\" text");
    EXPECT_EQ(ud->getStringForKey("gone", "none"), "none");
    EXPECT_EQ(ud->getIntegerForKey("unsaved", -1), -1);
    EXPECT_TRUE(leftovers().empty());
}

// A forked copy of the game takes over a copy of the file: it keeps what it
// holds (saved or not), and its saves land in the new file only.
TEST_F(UserDefaultTest, AMovedFileKeepsTheEntriesAndTakesTheSaves) {
    UserDefault* ud = open();
    ud->setIntegerForKey("saved", 1);
    ASSERT_TRUE(ud->flush());
    ud->setIntegerForKey("unsaved", 2);  // memory only
    const std::string before = dir.read("UserDefault.xml");
    const std::string moved = dir.file("moved.xml");
    ud->moveFile(moved);
    EXPECT_EQ(ud->getIntegerForKey("saved"), 1);
    EXPECT_EQ(ud->getIntegerForKey("unsaved"), 2);
    ud->setIntegerForKey("later", 3);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(dir.read("UserDefault.xml"), before);
    const std::string text = dir.read("moved.xml");
    for (const char* key : {"saved", "unsaved", "later"})
        EXPECT_NE(text.find("key=\"" + std::string(key) + "\""), std::string::npos) << key << " not in " << text;
}

// A save's text is made on the writer's thread, from the entries as they stood
// when it was handed over: what changes after it waits for the next save.
TEST_F(UserDefaultTest, ABackgroundSaveHoldsTheEntriesOfItsMoment) {
    UserDefault* ud = open();
    for (int round = 1; round <= 50; ++round) {
        ud->setIntegerForKey("v", round);
        ud->setStringForKey("s", std::string(static_cast<size_t>(round) * 40, 's'));
        ud->flushInBackground();
        ud->setIntegerForKey("v", -round);  // memory only
        ud->setStringForKey("s", "later");
        ASSERT_TRUE(ud->waitForWrites());
        const std::string text = dir.read("UserDefault.xml");
        ASSERT_NE(text.find("<integer key=\"v\">" + std::to_string(round) + "</integer>"), std::string::npos) << text;
        ASSERT_EQ(text.find("later"), std::string::npos) << text;
    }
    EXPECT_EQ(ud->getIntegerForKey("v"), -50);
}

TEST_F(UserDefaultTest, DamagedFileWithoutBackupIsMovedAsideAndLoggedOnce) {
    for (const std::string& junk : {std::string("\x01\x02 not xml"), std::string(""),
                                    std::string("<other><integer key=\"i\">1</integer></other>"),
                                    std::string("<userdefault><integer key=\"i\">1</integ")}) {
        SCOPED_TRACE(junk);
        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        dir.write("UserDefault.xml", junk);

        UserDefault* ud = open();
        EXPECT_EQ(ud->getIntegerForKey("i", -1), -1);
        EXPECT_EQ(ud->getIntegerForKey("j", -1), -1);
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(dir.read("UserDefault.xml.bad"), junk);
        EXPECT_FALSE(std::filesystem::exists(path));

        ud->setIntegerForKey("i", 5);
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(open()->getIntegerForKey("i"), 5);
        EXPECT_EQ(lines.size(), 1u);
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bak");
    }
}

// Every flush leaves the same text as the backup; when the file cannot be used the
// backup is loaded and put back, and whatever could not be read stays on disk.
TEST_F(UserDefaultTest, BackupStandsInForAFileThatCannotBeRead) {
    const std::string good = "<userdefault version=\"1\"><integer key=\"gold\">700</integer></userdefault>";
    enum Kind { JUNK, MISSING, GOOD };
    struct Case {
        const char* name;
        std::string file;  // "" with MISSING: no file
        Kind fileKind;
        std::string backup;
        Kind backupKind;
        int gold;  // what loads
    };
    const std::string junk = "\x01 not xml";
    const std::string truncated = good.substr(0, good.size() / 2);
    const Case cases[] = {
        {"file unreadable", junk, JUNK, good, GOOD, 700},
        {"file truncated", truncated, JUNK, good, GOOD, 700},
        {"file empty", "", JUNK, good, GOOD, 700},
        {"file of another kind", "<other/>", JUNK, good, GOOD, 700},
        {"file missing", "", MISSING, good, GOOD, 700},
        {"both damaged", truncated, JUNK, junk, JUNK, -1},
        {"file damaged, backup missing", junk, JUNK, "", MISSING, -1},
        {"file missing, backup damaged", "", MISSING, "", JUNK, -1},
        {"file good, backup damaged", good, GOOD, junk, JUNK, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        if (c.fileKind != MISSING) dir.write("UserDefault.xml", c.file);
        if (c.backupKind != MISSING) dir.write("UserDefault.xml.bak", c.backup);
        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });

        UserDefault* ud = open();
        EXPECT_EQ(ud->getIntegerForKey("gold", -1), c.gold);
        const bool fileUsable = c.fileKind == GOOD;
        const bool quiet = fileUsable || (c.fileKind == MISSING && c.backupKind == MISSING);
        EXPECT_EQ(lines.size(), quiet ? 0u : 1u);
        // What could not be read is kept; a loaded backup is put back as the file.
        if (c.fileKind == JUNK) { EXPECT_EQ(dir.read("UserDefault.xml.bad"), c.file); }
        if (!fileUsable && c.backupKind == JUNK) { EXPECT_EQ(dir.read("UserDefault.xml.bak.bad"), c.backup); }
        if (!fileUsable && c.backupKind == GOOD) { EXPECT_EQ(dir.read("UserDefault.xml"), good); }
        if (!fileUsable && c.backupKind != GOOD) { EXPECT_FALSE(std::filesystem::exists(path)); }
        if (fileUsable) { EXPECT_EQ(dir.read("UserDefault.xml.bak"), c.backup) << "loading writes nothing"; }

        // The next flush writes the file and the backup alike.
        ud->setIntegerForKey("gold", 800);
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(dir.read("UserDefault.xml.bak"), dir.read("UserDefault.xml"));
        EXPECT_EQ(open()->getIntegerForKey("gold"), 800);
        EXPECT_EQ(lines.size(), quiet ? 0u : 1u) << "said once";
    }
}

TEST_F(UserDefaultTest, FileIsKeptAsideAndTheBackupLoadedOnRequest) {
    UserDefault* ud = open();
    EXPECT_TRUE(ud->isEmpty());
    EXPECT_FALSE(ud->hasFile());
    EXPECT_EQ(ud->keepFileAside(), "");
    EXPECT_FALSE(ud->loadBackup());
    ud->setIntegerForKey("v", 1);
    EXPECT_FALSE(ud->isEmpty());
    EXPECT_TRUE(ud->hasKey("v"));
    EXPECT_FALSE(ud->hasKey("w"));
    ASSERT_TRUE(ud->flush());
    EXPECT_TRUE(ud->hasFile());

    // A hand edit of the file: kept aside as it is; the backup still holds the save.
    const std::string edited = "<userdefault><integer key=\"v\">99</integer></userdefault>";
    dir.write("UserDefault.xml", edited);
    ud = open();
    EXPECT_EQ(ud->getIntegerForKey("v"), 99);
    EXPECT_EQ(ud->keepFileAside(), path + ".old");
    EXPECT_EQ(dir.read("UserDefault.xml.old"), edited);
    ud->setIntegerForKey("w", 2);
    ASSERT_TRUE(ud->loadBackup());
    EXPECT_EQ(ud->getIntegerForKey("v"), 1);
    EXPECT_FALSE(ud->hasKey("w")) << "the backup replaces what was in memory";

    // A damaged backup: memory unchanged, the backup moved out of the way.
    dir.write("UserDefault.xml.bak", "junk");
    ud->setIntegerForKey("w", 3);
    EXPECT_FALSE(ud->loadBackup());
    EXPECT_EQ(ud->getIntegerForKey("w"), 3);
    EXPECT_EQ(dir.read("UserDefault.xml.bak.bad"), "junk");
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST_F(UserDefaultTest, ABackupThatCannotBeWrittenDoesNotFailTheSave) {
    UserDefault* ud = open();
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(ud->isEmpty());  // loaded before the backup's name is taken
    // The backup cannot be replaced: a folder with a file in it holds its name.
    dir.write("UserDefault.xml.bak/in", "x");
    for (int v = 1; v <= 3; ++v) {
        ud->setIntegerForKey("v", v);
        EXPECT_TRUE(ud->flush());
    }
    EXPECT_EQ(lines.size(), 1u) << "said once, not at every save";
    EXPECT_EQ(leftovers(), std::vector<std::string>()) << "a failed write leaves no temporary";
    std::filesystem::remove_all(path + ".bak");
    EXPECT_EQ(open()->getIntegerForKey("v"), 3);
}

TEST_F(UserDefaultTest, WrongTypedEntriesReadAsTheirNumericPrefix) {
    dir.write("UserDefault.xml",
              "<userdefault version=\"1\"><string key=\"n\">12abc</string><string key=\"z\">abc</string>"
              "<integer key=\"big\">99999999999999</integer><unknown key=\"u\">1</unknown></userdefault>");
    UserDefault* ud = open();
    EXPECT_EQ(ud->getIntegerForKey("n"), 12);
    EXPECT_EQ(ud->getIntegerForKey("z", 3), 0);
    EXPECT_EQ(ud->getIntegerForKey("u", 3), 3);
    (void)ud->getIntegerForKey("big");  // any value, no crash
}

TEST_F(UserDefaultTest, LeftoverPartialTempFileDoesNotDisturbTheStore) {
    UserDefault* ud = open();
    ud->setIntegerForKey("gold", 100);
    ASSERT_TRUE(ud->flush());
    // A crash mid-write, of this build and of an older one.
    const std::string partial = "<userdefault><integer key=\"gold\">9";
    dir.write("UserDefault.xml.tmp", partial);
    dir.write("UserDefault.xml.4242-0.tmp", partial);

    ud = open();
    EXPECT_EQ(ud->getIntegerForKey("gold"), 100);
    ud->setIntegerForKey("gold", 200);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(open()->getIntegerForKey("gold"), 200);
    EXPECT_EQ(dir.read("UserDefault.xml.tmp"), partial) << "another game's temporary is left alone";
    EXPECT_TRUE(leftovers({"UserDefault.xml.tmp", "UserDefault.xml.4242-0.tmp"}).empty());
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheOldFile) {
    UserDefault* ud = open();
    ud->setIntegerForKey("v", 1);
    ASSERT_TRUE(ud->flush());
    EXPECT_FALSE(ud->isFailing());
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    {
        const FileSizeLimit full(8);  // as a full disk: no save fits
        ud->setIntegerForKey("v", 2);
        EXPECT_FALSE(ud->flush());
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_TRUE(ud->isFailing()) << "the game asks this to tell the player";
        // Behind the caller's back the same: logged, and the wait tells.
        ud->setIntegerForKey("v", 3);
        ud->flushInBackground();
        EXPECT_FALSE(ud->waitForWrites());
        EXPECT_EQ(lines.size(), 2u);
    }
    EXPECT_EQ(dir.read("UserDefault.xml.bak"), dir.read("UserDefault.xml")) << "a failed save leaves the backup alone";
    EXPECT_TRUE(leftovers().empty()) << "a failed write leaves no temporary";
    EXPECT_EQ(open()->getIntegerForKey("v"), 1);
    ud = UserDefault::getInstance();
    ud->setIntegerForKey("v", 4);
    ud->flushInBackground();
    EXPECT_TRUE(ud->waitForWrites()) << "the next save that lands clears it";
    EXPECT_FALSE(ud->isFailing());
}

// What a save puts in the file, read back as text: the generation and the
// length of its padding, or -1 where the text is not one whole save.
std::pair<int, int> generationOnDisk(const std::string& text) {
    const std::string key = "<integer key=\"generation\">";
    const size_t at = text.find(key);
    const size_t pad = text.find("<string key=\"padding\">");
    if (at == std::string::npos || pad == std::string::npos || text.find("</userdefault>") == std::string::npos)
        return {-1, -1};
    const size_t from = pad + std::strlen("<string key=\"padding\">");
    return {std::atoi(text.c_str() + at + key.size()), static_cast<int>(text.find('<', from) - from)};
}

// Saves made one after another faster than a disk takes them: a reader of the
// file meanwhile sees whole saves in the order they were made, and the newest
// is what stays, in the file and the backup.
TEST_F(UserDefaultTest, RapidBackgroundSavesLandInOrderAndTheNewestStays) {
    UserDefault* ud = open();
    constexpr int kSaves = 400;
    auto padding = [](int gen) { return static_cast<int>(gen % 7) * 200; };
    ud->setIntegerForKey("generation", 0);
    ud->setStringForKey("padding", "");
    ASSERT_TRUE(ud->flush());

    std::atomic<bool> done{false};
    int seen = 0, reads = 0, changes = 0;
    std::string trouble;
    std::thread reader([&] {
        while (!done.load()) {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto [gen, pad] = generationOnDisk(text);
            ++reads;
            if (gen < 0 || pad != padding(gen)) trouble = "a part of a save: " + text;
            else if (gen < seen) trouble = "generation " + std::to_string(gen) + " after " + std::to_string(seen);
            if (!trouble.empty()) return;
            changes += gen != seen;
            seen = gen;
        }
    });
    for (int gen = 1; gen <= kSaves; ++gen) {
        ud->setIntegerForKey("generation", gen);
        ud->setStringForKey("padding", std::string(static_cast<size_t>(padding(gen)), 'p'));
        ud->flushInBackground();
        if (gen % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let some land
    }
    ASSERT_TRUE(ud->waitForWrites());
    done = true;
    reader.join();
    EXPECT_EQ(trouble, "");
    EXPECT_GT(changes, 0) << "the reader saw the saves land (" << reads << " reads)";
    EXPECT_EQ(generationOnDisk(dir.read("UserDefault.xml")).first, kSaves);
    EXPECT_EQ(dir.read("UserDefault.xml.bak"), dir.read("UserDefault.xml"));
    EXPECT_TRUE(leftovers().empty());
}

// The child's exit status, or -1 when it still runs after 20 s (then killed):
// a child stuck on its parent's writer must fail the test, not hang it.
int exitStatusOf(pid_t child) {
    int status = 0;
    for (int i = 0; i < 4000; ++i) {
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (got < 0) return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// Handed-over saves reach the disk however the store goes: dropped, a new file
// set, or the process ending by returning from main.
TEST_F(UserDefaultTest, SavesHandedOverAreWrittenWhenTheStoreGoes) {
    UserDefault* ud = open();
    for (int v = 1; v <= 20; ++v) {
        ud->setIntegerForKey("v", v);
        ud->flushInBackground();
    }
    UserDefault::resetInstance();
    EXPECT_NE(dir.read("UserDefault.xml").find("<integer key=\"v\">20</integer>"), std::string::npos) << "dropped";

    ud = open();
    ud->setIntegerForKey("v", 21);
    ud->flushInBackground();
    ud->setFilePath(dir.file("other.xml"));
    EXPECT_NE(dir.read("UserDefault.xml").find("<integer key=\"v\">21</integer>"), std::string::npos) << "moved";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault* store = open();
        store->setIntegerForKey("v", 22);
        store->flushInBackground();
        std::exit(0);  // as main returns: the store's static owner goes last
    }
    ASSERT_EQ(exitStatusOf(child), 0);
    EXPECT_EQ(open()->getIntegerForKey("v"), 22) << "at exit";
}

// A process that forks while its writer is busy: the child's saves are its own
// and land; the parent's land as if nothing happened.
TEST_F(UserDefaultTest, AForkedChildSavesWhileTheParentsWriterIsBusy) {
    UserDefault* ud = open();
    for (int gen = 1; gen <= 30; ++gen) {
        ud->setIntegerForKey("generation", gen);
        ud->setStringForKey("padding", std::string(4000, 'p'));
        ud->flushInBackground();
    }
    const std::string childFile = dir.file("child.xml");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault* store = UserDefault::getInstance();
        store->setFilePath(childFile);
        store->setIntegerForKey("child", 1);
        _exit(store->flush() ? 0 : 1);
    }
    ASSERT_EQ(exitStatusOf(child), 0) << "-1: the child hangs on its parent's writer";
    EXPECT_NE(dir.read("child.xml").find("<integer key=\"child\">1</integer>"), std::string::npos);
    EXPECT_EQ(dir.read("child.xml").find("generation"), std::string::npos) << "the child wrote none of the parent's saves";
    ASSERT_TRUE(ud->waitForWrites());
    EXPECT_EQ(generationOnDisk(dir.read("UserDefault.xml")).first, 30);
}

// A process killed at any moment of a flush leaves the old or the new state whole.
TEST_F(UserDefaultTest, KillDuringFlushLeavesACompleteState) {
    constexpr int kKeys = 300;
    auto writeGeneration = [](UserDefault* ud, int gen) {
        for (int k = 0; k < kKeys; ++k) ud->setIntegerForKey("key" + std::to_string(k), gen);
        ud->setIntegerForKey("generation", gen);
        ud->setStringForKey("padding", std::string(static_cast<size_t>(gen % 7) * 500, 'p'));
        return ud->flush();
    };
    ASSERT_TRUE(writeGeneration(open(), 0));

    int lastSeen = 0;
    for (int round = 0; round < 40; ++round) {
        int flushed[2];
        ASSERT_EQ(pipe(flushed), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(flushed[0]);
            UserDefault* ud = UserDefault::getInstance();
            for (int gen = lastSeen + 1;; ++gen) {
                if (writeGeneration(ud, gen) && write(flushed[1], "f", 1) != 1) _exit(1);
            }
        }
        close(flushed[1]);
        // Wait for a few finished flushes, whatever the machine's speed, then kill at some
        // moment of a later one.
        const int needed = 1 + round % 3;
        for (int i = 0; i < needed; ++i) {
            char byte = 0;
            ASSERT_EQ(read(flushed[0], &byte, 1), 1) << "round " << round;
        }
        usleep(static_cast<useconds_t>(round * 397 % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(flushed[0]);

        UserDefault* ud = open();
        const int gen = ud->getIntegerForKey("generation", -1);
        // A flush that reported success survives the kill.
        ASSERT_GE(gen, lastSeen + needed) << "round " << round;
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(ud->getIntegerForKey("key" + std::to_string(k), -1), gen);
        ASSERT_EQ(ud->getStringForKey("padding").size(), static_cast<size_t>(gen % 7) * 500);
        ASSERT_FALSE(std::filesystem::exists(path + ".bad"));
        lastSeen = gen;
    }
}

}  // namespace
