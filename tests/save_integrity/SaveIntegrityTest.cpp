// A save interrupted at any instant (power cut, killed app) must leave the
// player's data as it was before that save or as it is after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kStartGold = 5000;  // a first start's purse
constexpr int kStepsPerUnlock = 16;

// What step s of the saver leaves, all of it derived from s so that a save
// mixing two steps shows.
struct PlayerState {
    int gold = 0;
    int props[GameData::kPropCount] = {};
    bool autoAttack = false;
    int unlocked = 0;  // how many entries of the unlock order are open
    bool operator==(const PlayerState&) const = default;
};

// Maps 1..5, then skins 1..4, then equipment 0..3.
constexpr int kUnlockable = (GameData::kMapCount - 1) + (GameData::kSkinCount - 1) + GameData::kEquipmentCount;

PlayerState expectedAt(int s) {
    PlayerState p;
    p.gold = kStartGold + s;
    for (int i = 0; i < GameData::kPropCount; ++i) p.props[i] = 3 + (s + (3 - i) % 3) / 3;
    p.autoAttack = s % 2 == 1;
    p.unlocked = std::min(s / kStepsPerUnlock, kUnlockable);
    return p;
}

void unlockEntry(GameData* data, int n) {
    if (n < GameData::kMapCount - 1) return data->unlockMap(n + 1);
    n -= GameData::kMapCount - 1;
    if (n < GameData::kSkinCount - 1) return data->unlockSkin(n + 1);
    data->unlockEquipment(n - (GameData::kSkinCount - 1));
}

PlayerState stateOf(const GameData* data) {
    PlayerState p;
    p.gold = data->getPlayerGold();
    for (int i = 0; i < GameData::kPropCount; ++i) p.props[i] = data->getPropCountByIndex(i);
    p.autoAttack = data->isAutoAttack();
    // Unlocks open in order: count the open prefix, and make any hole show.
    bool open[kUnlockable];
    for (int i = 0; i < GameData::kMapCount - 1; ++i) open[i] = !data->isMapLocked(i + 1);
    for (int i = 0; i < GameData::kSkinCount - 1; ++i) open[GameData::kMapCount - 1 + i] = !data->isSkinLocked(i + 1);
    for (int i = 0; i < GameData::kEquipmentCount; ++i)
        open[GameData::kMapCount + GameData::kSkinCount - 2 + i] = !data->isEquipmentLocked(i);
    while (p.unlocked < kUnlockable && open[p.unlocked]) ++p.unlocked;
    for (int i = p.unlocked; i < kUnlockable; ++i)
        if (open[i]) p.unlocked = -1;
    return p;
}

// Reads the store from disk as the game does on start.
GameData* loadFresh(const std::string& file) {
    GameData::releaseInstance();
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(file);
    return GameData::getInstance();
}

// Pipe records from the saver: which step a save is for, and whether it was
// begun, handed to the store's writer, or waited for until it was on disk.
enum Phase : int32_t { BEGUN, HANDED_OVER, ON_DISK };
struct Record {
    int32_t step;
    int32_t phase;
};

// Every few steps the saver waits for its saves to be on disk, as the game does
// when it goes to the background; the steps between are the game's own saves,
// written behind its back. A child's first step is waited for: each round gets on.
constexpr int kWaitEvery = 4;
bool waitedFor(int step, int firstStep) { return step == firstStep || step % kWaitEvery == 0; }

[[noreturn]] void runSaver(const std::string& file, int fd, int firstStep) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    GameData* data = loadFresh(file);
    auto say = [fd](int step, Phase phase) {
        const Record r{step, phase};
        if (write(fd, &r, sizeof r) != sizeof r) _exit(3);
    };
    say(firstStep - 1, ON_DISK);
    for (int s = firstStep; s < firstStep + 100000; ++s) {
        data->addGolds(1);
        data->purchasePropByIndex(s % 3);
        data->setAutoAttack(s % 2 == 1);
        say(s, BEGUN);
        // Exactly one save per step: an unlock saves by itself.
        const int unlocked = std::min(s / kStepsPerUnlock, kUnlockable);
        if (unlocked > std::min((s - 1) / kStepsPerUnlock, kUnlockable)) unlockEntry(data, unlocked - 1);
        else data->saveData();
        say(s, HANDED_OVER);
        if (waitedFor(s, firstStep)) {
            if (!engine::UserDefault::getInstance()->waitForWrites()) _exit(4);
            say(s, ON_DISK);
        }
    }
    _exit(0);
}

class SaveIntegrity : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        file = dir.file("UserDefault.xml");
    }
    void TearDown() override {
        GameData::releaseInstance();
        engine::UserDefault::resetInstance();
    }
    TempDir dir;
    std::string file;
};

TEST_F(SaveIntegrity, KilledMidSaveLeavesTheOldOrTheNewState) {
    ASSERT_EQ(stateOf(loadFresh(file)), expectedAt(0)) << "a first start writes the defaults";
    std::mt19937 rng(16);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int committed = 0;         // the step the store holds
    int killedWhileWriting = 0;  // kills that found a save handed over but not yet in the file
    int writtenBehind = 0;     // rounds whose file holds a save nobody waited for
    for (int round = 0; round < 1000; ++round) {
        // The parent's own writer has nothing left to write into the child's file.
        GameData::releaseInstance();
        engine::UserDefault::resetInstance();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runSaver(file, fds[1], committed + 1);
        }
        close(fds[1]);
        int lastOnDisk = committed, lastHandedOver = committed, lastBegun = committed;
        auto take = [&](const Record& r) {
            if (r.phase == ON_DISK) lastOnDisk = r.step;
            else if (r.phase == HANDED_OVER) lastHandedOver = r.step;
            else lastBegun = r.step;
        };
        // Wait for one save on disk, however slow the machine, then kill at some
        // moment of the later ones.
        Record r{};
        while (lastOnDisk == committed) {
            ASSERT_EQ(read(fds[0], &r, sizeof r), static_cast<ssize_t>(sizeof r)) << "the saver stopped in round " << round;
            take(r);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself in round " << round;

        while (read(fds[0], &r, sizeof r) == sizeof r) take(r);
        close(fds[0]);

        const PlayerState got = stateOf(loadFresh(file));
        const int step = got.gold - kStartGold;
        ASSERT_FALSE(std::filesystem::exists(file + ".bad")) << "round " << round << ": the store was damaged";
        // Nothing waited for is lost; nothing newer than the last save begun is there.
        ASSERT_TRUE(step >= lastOnDisk && step <= lastBegun)
            << "round " << round << ": store holds step " << step << ", last on disk " << lastOnDisk
            << ", last begun " << lastBegun;
        ASSERT_EQ(got, expectedAt(step)) << "round " << round << ": a torn save at step " << step;
        killedWhileWriting += step < lastHandedOver;
        writtenBehind += step > lastOnDisk;
        // The backup is the same save or, killed between the two writes, an earlier
        // one that reached the file whole: never older than the last waited for.
        const PlayerState backup = stateOf(loadFresh(file + ".bak"));
        const int backupStep = backup.gold - kStartGold;
        ASSERT_TRUE(backupStep >= lastOnDisk && backupStep <= step)
            << "round " << round << ": backup holds step " << backupStep << ", the file " << step << ", last on disk "
            << lastOnDisk;
        ASSERT_EQ(backup, expectedAt(backupStep)) << "round " << round << ": a torn backup at step " << backupStep;
        committed = step;
    }
    // Most kills must find the writer at work, or the test proves little.
    EXPECT_GT(killedWhileWriting, 100);
    EXPECT_GT(writtenBehind, 100) << "saves nobody waited for reach the file";
    RecordProperty("killed_while_writing", killedWhileWriting);
    RecordProperty("written_behind", writtenBehind);
    EXPECT_GT(committed, kStepsPerUnlock * kUnlockable) << "the run got through every unlock";
}

}  // namespace
