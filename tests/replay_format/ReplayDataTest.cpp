/*
 * Checks that a recorded run survives encoding and decoding unchanged, that damaged bytes are
 * refused with a fitting message, and that a folder of kept runs holds the latest ones plus the
 * best won run of each map. The format tests start from a hand-built run, encode it, and then
 * either decode it whole or patch bytes at offsets worked out from the header layout. The store
 * tests need only small runs that differ in map, result, score and length, and they identify a run
 * afterwards by its score or frame count. Tests that touch the disk open a TempDir of their own,
 * while the log sink and the queue of background keeps are shared by the whole process and so must
 * be settled before a test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/replay/ReplayData.h"
#include "tests/support/TempDir.h"

namespace {

// A run with a bit of everything: two time steps, idle stretches long and
// short, every kind of input, and a refused relive after the last frame.
ReplayData sampleRun() {
    ReplayData d;
    d.build = "0.1.0";
    d.map = 3;
    d.seed = 0x123456789abcdefULL;
    d.clockStart = 12.5;
    d.viewWidth = 1365.33f;
    d.viewHeight = 768;
    d.player.gold = 4321;
    d.player.skin = 2;
    d.player.equipment = 1;
    d.player.props = {1, 0, 7};
    d.frames = 400;
    // A step holds from its frame until the next step's frame: frame 0 takes no time, frames 1 to
    // 249 take 1/60 s each, and frames 250 to 399 take 0.02 s each. The expected times in the
    // round trip test follow from these numbers.
    d.steps = {{0, 0.0f}, {1, 1.0f / 60}, {250, 0.02f}};
    const ReplayInput inputs[] = {ReplayInput::StickRight, ReplayInput::Jump,  ReplayInput::Shoot,
                                  ReplayInput::AddBlood,   ReplayInput::Invincible, ReplayInput::AddShell,
                                  ReplayInput::StickNone,  ReplayInput::StickLeft, ReplayInput::StickRelease};
    // The nine inputs land seven frames apart, on frames 1, 8, 15 and so on up to 57, which leaves
    // short idle gaps between them.
    uint32_t f = 1;
    for (ReplayInput in : inputs) {
        ReplayEvent e;
        e.frame = f;
        e.input = in;
        d.events.push_back(e);
        f += 7;
    }
    ReplayEvent keys;
    keys.frame = 90;
    keys.input = ReplayInput::Keys;
    keys.keys = 6;
    d.events.push_back(keys);
    ReplayEvent pause;
    pause.frame = 100;
    pause.input = ReplayInput::Pause;
    d.events.push_back(pause);
    ReplayEvent data;
    data.frame = 180;  // a long pause: a run of 80 idle frames before it
    data.input = ReplayInput::PlayerData;
    data.player = {900, 1, -1, {2, 3, 4}};
    d.events.push_back(data);
    // Resume shares frame 180 with the PlayerData event pushed just before it, so the round trip
    // also shows that events of one frame keep their order.
    ReplayEvent resume = pause;
    resume.frame = 180;
    resume.input = ReplayInput::Resume;
    d.events.push_back(resume);
    ReplayEvent relive;
    // Frames are numbered 0 to 399, so 400 lies one past the last of them: an event may still
    // follow the final frame.
    relive.frame = 400;
    relive.input = ReplayInput::ReliveRefused;
    d.events.push_back(relive);
    d.outcome = {ReplayResult::Lost, 3, 2500, 5400, 7};
    // The number of checkpoints follows from the frame count. A change to d.frames above carries
    // through here, but the event and step frames have to be adjusted by hand.
    d.checks.assign(d.frames / ReplayData::kCheckEvery, 0);
    // Differing values make a lost or swapped checkpoint show up when the decoded run is compared
    // with this one.
    for (size_t i = 0; i < d.checks.size(); ++i) d.checks[i] = static_cast<uint32_t>(i * 2654435761u);
    return d;
}

// Expects the decode to fail and hands back its message. EXPECT_FALSE doesn't stop the test, so
// bytes that decode after all are reported here and the caller still gets whatever error holds.
std::string errorOf(const std::string& bytes) {
    ReplayData d;
    std::string error;
    EXPECT_FALSE(d.decode(bytes, error));
    return error;
}

// The offset of the stream's first byte: after the fixed header and the build name.
size_t streamStart(const ReplayData& d) { return 4 + 1 + 1 + d.build.size() + 1 + 8 + 8 + 8 + 18 + 4 + 4; }

}  // namespace

TEST(ReplayData, RoundTripKeepsEverything) {
    const ReplayData run = sampleRun();
    ReplayData back;
    std::string error;
    ASSERT_TRUE(back.decode(run.encode(), error)) << error;
    EXPECT_EQ(back, run);
    EXPECT_EQ(back.playedFrames(), 399u);  // the first frame has no time
    // 249 frames of 1/60 s make 4.15 s and 150 frames of 0.02 s make 3 s, so 7.15 s in all, which
    // the outcome line shows as 7.2. The tolerance is there because the steps are stored as
    // floats.
    EXPECT_NEAR(back.gameSeconds(), 249 / 60.0 + 150 * 0.02, 1e-4);
    EXPECT_EQ(replayOutcomeLine(back), "map 3 lost after 7.2 s game time, 399 frames, 3 deaths");
}

// A run without events should cost next to nothing per frame. The bound allows four bytes for each
// checkpoint and under 100 bytes for the rest, so spending even one byte on each of the 100000
// frames would fail it.
TEST(ReplayData, IdleStretchesCostAByteOrTwo) {
    ReplayData d;
    d.frames = 100000;
    d.steps = {{0, 1.0f / 60}};
    d.checks.assign(d.frames / ReplayData::kCheckEvery, 7);
    const std::string bytes = d.encode();
    ReplayData back;
    std::string error;
    ASSERT_TRUE(back.decode(bytes, error)) << error;
    EXPECT_EQ(back.frames, 100000u);
    // header + step + one long run + end + the checkpoints and the outcome
    EXPECT_LT(bytes.size(), 100 + 4 * d.checks.size());
}

TEST(ReplayData, SavesAndLoadsAFile) {
    TempDir dir;
    const ReplayData run = sampleRun();
    ASSERT_TRUE(run.save(dir.file("a.csreplay")));
    ReplayData back;
    std::string error;
    ASSERT_TRUE(back.load(dir.file("a.csreplay"), error)) << error;
    EXPECT_EQ(back, run);
    // The failed load must replace the message in error, since the same string was used for the
    // load that succeeded.
    EXPECT_FALSE(back.load(dir.file("missing.csreplay"), error));
    EXPECT_EQ(error, "cannot be read");
}

TEST(ReplayData, EveryTruncationIsRefused) {
    const std::string bytes = sampleRun().encode();
    // Cuts at each length from zero up to one byte short of the whole. Only the refusal and a
    // non-empty message are required, because the wording depends on where the cut falls.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::string error = errorOf(bytes.substr(0, n));
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
}

TEST(ReplayData, DamageIsReportedClearly) {
    const ReplayData run = sampleRun();
    const std::string good = run.encode();
    const size_t stream = streamStart(run);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // part of the error
    };
    // Overwrites as many bytes as the patch holds and keeps the total length, so offsets taken
    // from the good encoding stay valid. It works on a copy, which lets each case start from
    // undamaged bytes.
    auto with = [&good](size_t at, const std::string& patch) {
        std::string b = good;
        b.replace(at, patch.size(), patch);
        return b;
    };
    // Gives the four bytes of a value in the machine's own byte order, ready to be laid over a
    // header field or a float in the stream.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // These two runs are encoded in full instead of patched. The encoder accepts a map or frame
    // count that the decoder refuses, so the refusal comes from the value itself and not from
    // bytes altered afterwards.
    ReplayData otherMap = run;
    otherMap.map = 9;
    ReplayData tooLong = run;
    tooLong.frames = ReplayData::kMaxFrames + 1;
    // The frame count and the stream length are the last two header fields, four bytes each,
    // directly before the stream.
    const size_t framesAt = stream - 8;
    const size_t lengthAt = stream - 4;

    // The sample's stream opens with the time step of frame 0, one code byte and a four-byte
    // float, so stream + 1 hits the float and stream + 5 the code after it. Most patched cases
    // leave the end of the file as it was and still expect their own message, so a specific fault
    // has to be reported ahead of a checksum mismatch. The last case slips one byte in before the
    // final four.
    const std::vector<Case> cases = {
        {"not a replay", "hello, world", "not a Cloudstep replay"},
        {"empty", "", "not a Cloudstep replay"},
        {"wrong version", with(4, "\x02"), "replay format version 2 (this build reads version 1)"},
        {"unknown map", otherMap.encode(), "unknown map 9"},
        {"frame count past any run", tooLong.encode(), "frames (at most"},
        {"header frames beyond the stream", with(framesAt, u32(1000)), "damaged input stream: 400 frames, the header says 1000"},
        {"stream longer than the file", with(lengthAt, u32(0x7FFFFFFF)), "truncated"},
        {"unknown code in the stream", with(stream + 6, "\x77"), "damaged input stream: unknown code 0x77"},
        {"a run before any time step", with(stream, "\x05"), "frames before their time step"},
        {"a huge run length", with(stream + 5, std::string("\x40\xFF\xFF\xFF\xFF\x0F", 6)), "damaged input stream"},
        {"a time step out of range", with(stream + 1, u32(0x7FC00000)), "bad time step"},
        {"a flipped byte in a checkpoint", with(good.size() - 10, "\x55"), "checksum"},
        {"a byte too many", good.substr(0, good.size() - 4) + "x" + good.substr(good.size() - 4), "damaged"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.bytes);
        // Searches for a part of the message, so wording around it may change without breaking the
        // case. The case name is printed because a failure in this shared line wouldn't tell which
        // row it came from.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayData, OutcomeLinesReadLikeTheAutopilots) {
    ReplayData d;
    d.map = 0;
    d.frames = 12469;
    // Frame 0 takes no time, so 12468 of the 12469 frames count, and 12468 / 60 gives the 207.8 s
    // expected below.
    d.steps = {{0, 0.0f}, {1, 1.0f / 60}};
    d.outcome.result = ReplayResult::Won;
    EXPECT_EQ(replayOutcomeLine(d), "map 0 won in 207.8 s game time, 12468 frames, 0 deaths");
    d.outcome.result = ReplayResult::Left;
    d.outcome.deaths = 2;
    EXPECT_EQ(replayOutcomeLine(d), "map 0 left after 207.8 s game time, 12468 frames, 2 deaths");
}

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "game/replay/ReplayStore.h"

namespace {

// Builds the smallest run the store tests need. Its checkpoints match the frame count, and the
// parameters are what the tests later tell runs apart by.
ReplayData runOf(int map, ReplayResult result, int score, uint32_t frames) {
    ReplayData d;
    d.map = map;
    d.frames = frames;
    d.steps = {{0, 1.0f / 60}};
    d.checks.assign(frames / ReplayData::kCheckEvery, 1);
    d.outcome.result = result;
    d.outcome.score = score;
    return d;
}

}  // namespace

// The player's input is recorded as the codes the old stream holds, in the
// order the play layer applies them, and every code plays back as the input
// it was made from.
TEST(ReplayData, PlayerInputIsRecordedInItsOrderAndReadBack) {
    struct Case {
        PlayerInput input;
        std::vector<ReplayInput> codes;
    };
    // The fields are set in a different order from the codes expected below, where Keys comes
    // first and the stick second, so the order has to come from appendInputEvents.
    PlayerInput all = PlayerInput::pushed(MOVE_LEFT);
    all.keysHeld = 1;
    all.jump = all.shoot = all.addBlood = all.invincible = all.addShell = true;
    const std::vector<Case> cases = {
        {PlayerInput(), {}},
        {PlayerInput::pushed(MOVE_RIGHT), {ReplayInput::StickRight}},
        {PlayerInput::pushed(MOVE_NONE), {ReplayInput::StickNone}},
        {PlayerInput::released(), {ReplayInput::StickRelease}},
        {all,
         {ReplayInput::Keys, ReplayInput::StickLeft, ReplayInput::Jump, ReplayInput::Shoot, ReplayInput::AddBlood,
          ReplayInput::Invincible, ReplayInput::AddShell}},
    };
    for (const Case& c : cases) {
        std::vector<ReplayEvent> events;
        appendInputEvents(c.input, 42, events);
        std::vector<ReplayInput> codes;
        PlayerInput back;  // the events played one after another
        for (const ReplayEvent& e : events) {
            EXPECT_EQ(e.frame, 42u);
            codes.push_back(e.input);
            const std::optional<PlayerInput> one = playerInputOf(e);
            ASSERT_TRUE(one.has_value());
            // Each event carries one part of the input, so only the parts it sets are merged.
            // Copying the whole of it would wipe out what earlier events of the frame had set.
            if (one->keysHeld) back.keysHeld = one->keysHeld;
            if (one->stick != PlayerInput::Stick::Still) {
                back.stick = one->stick;
                back.direction = one->direction;
            }
            for (int i = 0; i < 3; ++i) back.prop(i) = back.prop(i) || one->prop(i);
            back.jump = back.jump || one->jump;
            back.shoot = back.shoot || one->shoot;
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(back, c.input);
    }
    // A driver's held direction is not a move of the stick.
    PlayerInput held;
    // Only the direction is set and the stick is left Still, so nothing must be recorded.
    held.direction = MOVE_RIGHT;
    std::vector<ReplayEvent> none;
    appendInputEvents(held, 0, none);
    EXPECT_TRUE(none.empty());
    // These codes stand for something other than the player's input, so converting them must give
    // no value instead of an empty input.
    for (ReplayInput other : {ReplayInput::Pause, ReplayInput::Resume, ReplayInput::ReliveBought,
                              ReplayInput::ReliveRefused, ReplayInput::PlayerData, ReplayInput::Leave,
                              ReplayInput::PauseRequest}) {
        ReplayEvent e;
        e.input = other;
        EXPECT_FALSE(playerInputOf(e).has_value()) << static_cast<int>(other);
    }
}

TEST(ReplayStore, KeepsTheLastRunsAndTheBestOfEachMap) {
    TempDir dir;
    ReplayStore store(dir.path());
    // More runs than are kept: the oldest go; only won runs compete for best.
    for (int i = 0; i < ReplayStore::kKeepLast + 3; ++i)
        ASSERT_TRUE(store.keep(runOf(i % 2, i % 3 == 0 ? ReplayResult::Won : ReplayResult::Lost, 100 * i, 600)));
    ASSERT_TRUE(store.keep(runOf(4, ReplayResult::Left, 99999, 60)));

    const std::vector<ReplayStore::Entry> entries = store.list();
    // The two best runs are listed in addition to the last ones, 22 entries in all.
    ASSERT_EQ(entries.size(), static_cast<size_t>(ReplayStore::kKeepLast + 2));
    // The best first, by map: map 0's best won run scored 1800 (i = 18), map 1's 2100 (i = 21).
    EXPECT_TRUE(entries[0].best);
    EXPECT_EQ(entries[0].data->map, 0);
    EXPECT_EQ(entries[0].data->outcome.score, 1800);
    EXPECT_TRUE(entries[1].best);
    EXPECT_EQ(entries[1].data->outcome.score, 2100);
    // Then the last runs, newest first: the left run of map 4, then i = 22 down to i = 4.
    EXPECT_FALSE(entries[2].best);
    EXPECT_EQ(entries[2].data->map, 4);
    EXPECT_EQ(entries[3].data->outcome.score, 2200);
    EXPECT_EQ(entries.back().data->outcome.score, 400);
    // Run i is stored under number i + 1. Of the 24 runs, numbers 1 to 4 are gone and the oldest
    // left is number 5, with score 400. Map 4 gets no best file, as its run was left and not won,
    // however high its score.
    EXPECT_FALSE(std::filesystem::exists(dir.file("run-000001.csreplay")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("run-000024.csreplay")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("best-4.csreplay")));
}

TEST(ReplayStore, ABestRunGivesWayOnlyToABetterOne) {
    const ReplayData fast = runOf(2, ReplayResult::Won, 500, 600);
    const ReplayData slow = runOf(2, ReplayResult::Won, 500, 1200);
    const ReplayData higher = runOf(2, ReplayResult::Won, 600, 1800);
    // A higher score wins even with more frames, an equal score is decided by fewer frames, and a
    // won run beats a lost one whatever the scores, here 500 against 9000.
    EXPECT_TRUE(ReplayStore::isBetter(fast, slow));
    EXPECT_FALSE(ReplayStore::isBetter(slow, fast));
    EXPECT_TRUE(ReplayStore::isBetter(higher, fast));
    EXPECT_TRUE(ReplayStore::isBetter(slow, runOf(2, ReplayResult::Lost, 9000, 60)));

    TempDir dir;
    ReplayStore store(dir.path());
    store.keep(fast);
    store.keep(slow);
    std::string error;
    ReplayData best;
    ASSERT_TRUE(best.load(dir.file("best-2.csreplay"), error)) << error;
    // 600 frames mark the fast run: the slow one has the same score and was kept later, yet must
    // not replace it.
    EXPECT_EQ(best.frames, 600u);
    // A damaged best is replaced by the next won run, whatever it scored.
    dir.write("best-2.csreplay", "damaged");
    store.keep(slow);
    ASSERT_TRUE(best.load(dir.file("best-2.csreplay"), error)) << error;
    EXPECT_EQ(best.frames, 1200u);
    // Damaged files stay out of the list.
    dir.write("run-000099.csreplay", "CSRP\x01");
    for (const ReplayStore::Entry& e : store.list()) EXPECT_NE(e.path, dir.file("run-000099.csreplay"));
}

// Runs kept in the background keep the order they ended in, mixed with runs
// kept at once, and the list shows them all; a run that cannot be written is
// logged and leaves the others alone.
TEST(ReplayStore, RunsKeptInTheBackgroundLandInTheOrderTheyEnded) {
    TempDir dir;
    ReplayStore store(dir.path());
    for (int i = 1; i <= 12; ++i) {
        auto run = std::make_shared<const ReplayData>(runOf(3, ReplayResult::Lost, i, 600));
        // Runs 4, 8 and 12 are kept at once while earlier ones may still be waiting, so keep has
        // to let those land first. Twelve runs stay below the limit, so none is dropped.
        if (i % 4 == 0) ASSERT_TRUE(store.keep(*run));
        else store.keepInBackground(run);
    }
    // Nothing is waited for here on purpose: list itself has to include the runs still being kept
    // in the background.
    const std::vector<ReplayStore::Entry> entries = store.list();
    ASSERT_EQ(entries.size(), 12u);
    for (size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(entries[k].data->outcome.score, static_cast<int>(12 - k));
    ReplayData twelfth;
    std::string error;
    ASSERT_TRUE(twelfth.load(dir.file("run-000012.csreplay"), error)) << error;
    EXPECT_EQ(twelfth.outcome.score, 12);

    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it has to be taken out again before lines goes out
    // of scope.
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    dir.write("blocked", "a file where the folder should be");
    // The store is a temporary that is gone at the end of this statement, so the background keep
    // must not depend on it. A plain file stands at its path, which makes the write fail.
    ReplayStore(dir.file("blocked")).keepInBackground(std::make_shared<const ReplayData>(runOf(3, ReplayResult::Lost, 13, 600)));
    store.keepInBackground(std::make_shared<const ReplayData>(runOf(3, ReplayResult::Lost, 14, 600)));
    // Covers the keeps of both stores. Without it the failure might not be logged yet when the
    // sink is removed and the lines are counted.
    ReplayStore::waitForKeeps();
    engine::setLogSink(nullptr);
    // Exactly one line: the failed run is reported once, and run 14, which was written, logs
    // nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("replays: could not write"), std::string::npos) << lines[0];
    EXPECT_EQ(store.list().front().data->outcome.score, 14);
}

// Games keeping runs in one folder at the same moment each get a number of
// their own: none is written over by another's.
TEST(ReplayStore, RunsKeptByProcessesAtOnceAllLand) {
    TempDir dir;
    // The processes together keep no more than kKeepLast runs, for example 4 times 5 with a limit
    // of 20, so a missing run was overwritten and not dropped for age.
    constexpr int kProcesses = 4, kRuns = ReplayStore::kKeepLast / kProcesses;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child has to close its own copy of the write end. The read below reports the
            // end of the pipe only when no process holds that end open any more.
            close(go[1]);
            char byte = 0;
            if (read(go[0], &byte, 1) != 0) _exit(3);  // all start when the pipe closes
            ReplayStore store(dir.path());
            bool ok = true;
            // keep stands on the left of && so that it runs even after an earlier failure. The
            // score 1000 * p + i is unique to the process and run, such as 3004 for the fifth run
            // of process 3.
            for (int i = 0; i < kRuns; ++i) ok = store.keep(runOf(1, ReplayResult::Lost, 1000 * p + i, 60)) && ok;
            // _exit ends the child without running destructors or exit handlers it inherited, so
            // the test's objects and the test framework are wound up by the parent alone.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    // Closes the last write end, which releases all the children together.
    close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // WEXITSTATUS has a meaning only for a child that exited normally, so WIFEXITED is tested
        // first. A child killed by a signal fails here as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A set counts each score once, so the size check fails if any run is missing, and the loop
    // below then names which.
    std::set<int> scores;
    for (const ReplayStore::Entry& e : ReplayStore(dir.path()).list()) scores.insert(e.data->outcome.score);
    EXPECT_EQ(scores.size(), static_cast<size_t>(kProcesses * kRuns));
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kRuns; ++i) EXPECT_TRUE(scores.count(1000 * p + i)) << "the run " << i << " of process " << p << " is lost";
}
