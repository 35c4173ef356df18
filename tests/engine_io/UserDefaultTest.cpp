#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/UserDefault.h"
#include "tests/TempDir.h"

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
    TempDir dir;
    std::string path = dir.file("UserDefault.xml");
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
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(UserDefaultTest, DamagedFileIsMovedAsideAndLoggedOnce) {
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
    }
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
    dir.write("UserDefault.xml.tmp", "<userdefault><integer key=\"gold\">9");  // a crash mid-write

    ud = open();
    EXPECT_EQ(ud->getIntegerForKey("gold"), 100);
    ud->setIntegerForKey("gold", 200);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(open()->getIntegerForKey("gold"), 200);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheOldFile) {
    UserDefault* ud = open();
    ud->setIntegerForKey("v", 1);
    ASSERT_TRUE(ud->flush());
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    std::filesystem::create_directory(path + ".tmp");  // the temp file cannot be opened
    ud->setIntegerForKey("v", 2);
    EXPECT_FALSE(ud->flush());
    EXPECT_EQ(lines.size(), 1u);
    std::filesystem::remove(path + ".tmp");
    EXPECT_EQ(open()->getIntegerForKey("v"), 1);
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
