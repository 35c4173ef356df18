// Files a careful attacker (or a damaged disk) puts in the data folder: pieces
// nested past reason, FIFOs, folders and device links where files belong,
// links planted at the names the game writes through. Each row: the hostile
// file or situation, what the game does, and what stays on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "game/editor/EditorFiles.h"
#include "game/level/LevelPiece.h"
#include "game/level/QZMapReader.h"
#include "game/replay/ReplayData.h"
#include "game/replay/ReplayStore.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempDir.h"

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

// A hang fails the row, not the whole run.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { alarm(seconds); }
    ~Watchdog() { alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

struct Command {
    int rc = -1;
    std::string output;  // stdout and stderr
};

// A command of the game's, as a player types it, stopped after 30 s (rc 124).
Command run(const std::string& args) {
    const std::string command = "CLOUDSTEP_ASSETS='" CLOUDSTEP_ASSET_DIR "' SDL_AUDIODRIVER=dummy timeout 30 " + args + " 2>&1";
    Command r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string shellWord(const std::string& path) { return "'" + path + "'"; }

// What a hostile entry is made of.
enum class Kind { DIRECTORY, FIFO, DEV_ZERO };
const char* nameOf(Kind k) { return k == Kind::DIRECTORY ? "a folder" : k == Kind::FIFO ? "a FIFO" : "a link to /dev/zero"; }

void plant(Kind kind, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    switch (kind) {
    case Kind::DIRECTORY:
        fs::create_directories(path);
        break;
    case Kind::FIFO:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Kind::DEV_ZERO:
        fs::create_symlink("/dev/zero", path);
        break;
    }
}

bool isKind(Kind kind, const std::string& path) {
    std::error_code ec;
    switch (kind) {
    case Kind::DIRECTORY: return fs::is_directory(fs::symlink_status(path, ec));
    case Kind::FIFO: return fs::is_fifo(fs::symlink_status(path, ec));
    case Kind::DEV_ZERO: return fs::is_symlink(fs::symlink_status(path, ec)) && fs::read_symlink(path, ec) == "/dev/zero";
    }
    return false;
}

ReplayData smallRun() {
    ReplayData d;
    d.build = "test";
    d.map = 1;
    d.frames = 120;
    d.steps = {{0, 1.0f / 60}};
    d.checks.assign(d.frames / ReplayData::kCheckEvery, 5);
    d.outcome.result = ReplayResult::Won;
    return d;
}

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(data);
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        UserDefault::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        engine::setLogSink(nullptr);
    }
    UserDefault* openSave() {
        UserDefault::resetInstance();
        UserDefault* ud = UserDefault::getInstance();
        ud->setFilePath(data + "UserDefault.xml");
        return ud;
    }
    // A real save with its backup, as the game leaves them.
    void writeGoodSave(int gold) {
        UserDefault* ud = openSave();
        ud->setIntegerForKey("gold", gold);
        ASSERT_TRUE(ud->flush());
        UserDefault::resetInstance();
    }
    TempDir dir;
    std::string data = dir.path() + "/data/";
    std::vector<std::string> log;
};

// A piece nested 200,000 deep (400 KB) once overflowed the stack of every
// reader: the chapter screen, --edit, --autoplay-level, cloudstep-levels --show.
TEST_F(HostileFiles, DeeplyNestedTextIsRefusedWithAClearMessage) {
    const std::string deep(200000, '[');
    const std::string deepObject = "{\"layers\":[{\"nodes\":[" + std::string(200000, '{') + "]}]}";
    const std::string piece = data + "levels/deep.qzmap";
    {
        Watchdog watchdog(30);
        for (const std::string& text : {deep, deepObject}) {
            levels::Piece p;
            std::vector<std::string> errors;
            EXPECT_FALSE(levels::parsePiece(text, p, errors));
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors[0].find("nested more than"), std::string::npos) << errors[0];
            EXPECT_EQ(QZMapReader::getInstance()->readMapDataFromString(text.data(), text.size()), nullptr);
        }
        TempDir files;
        files.write("deep.qzmap", deep);
        EditorFiles::Opened opened = EditorFiles::openPath(files.file("deep.qzmap"), 0);
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.problems, std::vector<std::string>{"editor_err_damaged"});

        // The XML readers: the save and the property lists (language files, sheets).
        std::string xml = "<userdefault><integer key=\"gold\">7</integer>";
        for (int i = 0; i < 200000; ++i) xml += "<a>";
        files.write("UserDefault.xml", xml);
        UserDefault::resetInstance();
        UserDefault::getInstance()->setFilePath(files.file("UserDefault.xml"));
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", -1), -1) << "unclosed: damaged";
        EXPECT_TRUE(fs::exists(files.file("UserDefault.xml.bad")));
        std::string plist = "<plist><dict><key>k</key>";
        for (int i = 0; i < 200000; ++i) plist += "<array>";
        EXPECT_TRUE(engine::FileUtils::getValueMapFromData(plist.data(), plist.size()).empty());
        for (int i = 0; i < 200000; ++i) plist += "</array>";
        plist += "</dict></plist>";
        (void)engine::FileUtils::getValueMapFromData(plist.data(), plist.size());  // cut at a depth, no crash
    }

    // The commands: a clear error each, the file left as it was.
    TempDir files;
    files.write("deep.qzmap", deep);
    const std::string file = files.file("deep.qzmap");
    const Command show = run(CLOUDSTEP_LEVEL_TOOL " --show " + shellWord(file));
    EXPECT_EQ(show.rc, 1) << show.output;
    EXPECT_NE(show.output.find("nested more than 32 deep"), std::string::npos) << show.output;
    const Command autoplay = run(CLOUDSTEP_GAME " --headless --autoplay-level " + shellWord(file) + " --data-dir " + shellWord(data));
    EXPECT_EQ(autoplay.rc, 1) << autoplay.output;
    EXPECT_NE(autoplay.output.find("is not a level piece"), std::string::npos) << autoplay.output;
    const Command edit = run(CLOUDSTEP_GAME " --headless --frames 30 --edit " + shellWord(file) + " --data-dir " + shellWord(data));
    EXPECT_EQ(edit.rc, 0) << edit.output;
    EXPECT_NE(edit.output.find("the level file is damaged: nested more than 32 deep"), std::string::npos) << edit.output;
    EXPECT_EQ(files.read("deep.qzmap"), deep);
}

// Where a file belongs, something that is none: read as unreadable, never
// waited on, never read without end.
TEST_F(HostileFiles, WhatIsNotARegularFileIsUnreadable) {
    for (Kind kind : {Kind::DIRECTORY, Kind::FIFO, Kind::DEV_ZERO}) {
        SCOPED_TRACE(nameOf(kind));
        Watchdog watchdog(30);
        fs::remove_all(data);
        log.clear();

        // The save: the recovery path (kept aside as .bad, the backup loaded, said once).
        writeGoodSave(250);
        fs::remove(data + "UserDefault.xml");
        plant(kind, data + "UserDefault.xml");
        EXPECT_EQ(openSave()->getIntegerForKey("gold"), 250);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("is not a regular file"), std::string::npos) << log[0];
        EXPECT_TRUE(isKind(kind, data + "UserDefault.xml.bad"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data + "UserDefault.xml")));
        // And in place of the backup, with no file: a fresh start, said once.
        UserDefault::resetInstance();
        fs::remove_all(data);
        plant(kind, data + "UserDefault.xml.bak");
        log.clear();
        EXPECT_TRUE(openSave()->isEmpty());
        EXPECT_EQ(log.size(), 1u);
        UserDefault::resetInstance();

        // A piece: left out of the list, damaged when opened by name or path.
        EditorFiles::save("good", levels::Piece{10, 10, false, 0, {}});
        plant(kind, data + "levels/hostile.qzmap");
        EXPECT_EQ(EditorFiles::listNames(), std::vector<std::string>{"good"});
        const EditorFiles::Opened opened = EditorFiles::openName("hostile");
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.problems, std::vector<std::string>{"editor_err_damaged"});
        EXPECT_EQ(QZMapReader::getInstance()->readMapData((data + "levels/hostile.qzmap").c_str()), nullptr);

        // A replay: the list skips it, loading it says why.
        fs::create_directories(data + "replays");
        ASSERT_TRUE(smallRun().save(data + "replays/run-000001.csreplay"));
        plant(kind, data + "replays/run-000002.csreplay");
        const std::vector<ReplayStore::Entry> listed = ReplayStore(data + "replays").list();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(fs::path(listed[0].path).filename(), "run-000001.csreplay");
        ReplayData replay;
        std::string error;
        EXPECT_FALSE(replay.load(data + "replays/run-000002.csreplay", error));
        EXPECT_EQ(error, "is not a regular file");
        EXPECT_TRUE(isKind(kind, data + "replays/run-000002.csreplay")) << "left as it is";

        // --replay on the command line: a clear error, at once.
        const Command watch = run(CLOUDSTEP_GAME " --headless --replay " + shellWord(data + "replays/run-000002.csreplay") +
                              " --data-dir " + shellWord(data));
        EXPECT_EQ(watch.rc, 2) << watch.output;
        EXPECT_NE(watch.output.find("is not a regular file"), std::string::npos) << watch.output;
    }
}

// A link planted at a name the game writes to: the file it points at keeps
// every byte; the game's own file is written beside it as always.
TEST_F(HostileFiles, LinksPlantedAtTheNamesWrittenToWriteNothingThroughThem) {
    const std::string victim = dir.file("victim.txt");
    const std::string kept = "the player's other file\n";
    struct Case {
        const char* link;  // in the data folder
        std::function<bool()> write;
        const char* written;  // what must hold the write afterwards
    };
    const Case cases[] = {
        {"UserDefault.xml.tmp",
         [&] {
             UserDefault* ud = openSave();
             ud->setIntegerForKey("gold", 9);
             return ud->flush();
         },
         "UserDefault.xml"},
        {"UserDefault.xml.bak.tmp",
         [&] {
             UserDefault* ud = openSave();
             ud->setIntegerForKey("gold", 9);
             return ud->flush();
         },
         "UserDefault.xml.bak"},
        {"levels/castle.qzmap.part", [] { return EditorFiles::save("castle", levels::Piece{10, 10, false, 0, {}}); },
         "levels/castle.qzmap"},
        // The piece the editor plays is written whole under this name.
        {"levels/.play.qzmap",
         [&] { return engine::FileUtils::getInstance()->writeStringToFile("{}", EditorFiles::folder() + ".play.qzmap"); },
         "levels/.play.qzmap"},
        {"replays/run-000001.csreplay.tmp", [&] { return smallRun().save(data + "replays/run-000001.csreplay"); },
         "replays/run-000001.csreplay"},
        {"mine.csreplay.tmp", [&] { return smallRun().save(data + "mine.csreplay"); }, "mine.csreplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        UserDefault::resetInstance();
        fs::remove_all(data);
        fs::create_directories(data + "levels");
        fs::create_directories(data + "replays");
        dir.write("victim.txt", kept);
        fs::create_symlink(victim, data + c.link);
        EXPECT_TRUE(c.write());
        EXPECT_EQ(dir.read("victim.txt"), kept);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data + c.written)));
        EXPECT_NE(readFile(data + c.written), kept);
    }
}

// --record FILE where FILE is something else than a regular file: refused
// before the run, nothing written to it or through it.
TEST_F(HostileFiles, ARecordTargetThatIsNoRegularFileIsRefused) {
    const std::string victim = dir.file("victim.txt");
    dir.write("victim.txt", "keep\n");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { fs::create_directories(p); }},
        {"a link to a file", [&](const std::string& p) { fs::create_symlink(victim, p); }},
        {"a link to /dev/null", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = dir.file("target" + std::to_string(n++));
        c.make(target);
        const auto before = fs::symlink_status(target).type();
        const Command r = run(CLOUDSTEP_GAME " --headless --autoplay 0 --seed 1 --frames 60 --record " + shellWord(target) +
                          " --data-dir " + shellWord(data));
        EXPECT_EQ(r.rc, 2) << r.output;
        EXPECT_NE(r.output.find("is not a regular file"), std::string::npos) << r.output;
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        EXPECT_EQ(dir.read("victim.txt"), "keep\n");
        std::string error;
        EXPECT_FALSE(smallRun().save(target, &error));
        EXPECT_EQ(fs::symlink_status(target).type(), before);
    }
    // A regular file is replaced whole, as before.
    dir.write("old.csreplay", "old");
    EXPECT_TRUE(smallRun().save(dir.file("old.csreplay")));
    ReplayData back;
    std::string error;
    EXPECT_TRUE(back.load(dir.file("old.csreplay"), error)) << error;
}

// The save kept as a link into a synced folder stays a link: every save
// replaces the file it leads to, in that folder.
TEST_F(HostileFiles, ASaveKeptAsALinkStaysALink) {
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative link" : "absolute link");
        UserDefault::resetInstance();
        fs::remove_all(dir.path());
        fs::create_directories(data);
        const std::string synced = dir.path() + "/synced/";
        fs::create_directories(synced);
        writeGoodSave(100);
        fs::rename(data + "UserDefault.xml", synced + "UserDefault.xml");
        fs::create_symlink(relative ? "../synced/UserDefault.xml" : synced + "UserDefault.xml", data + "UserDefault.xml");

        UserDefault* ud = openSave();
        EXPECT_EQ(ud->getIntegerForKey("gold"), 100);
        ud->setIntegerForKey("gold", 300);
        ASSERT_TRUE(ud->flush());
        EXPECT_TRUE(fs::is_symlink(data + "UserDefault.xml"));
        EXPECT_NE(readFile(synced + "UserDefault.xml").find(">300<"), std::string::npos);
        EXPECT_EQ(openSave()->getIntegerForKey("gold"), 300);
        // Nothing left behind in either folder.
        std::vector<std::string> names;
        for (const std::string& folder : {data, synced})
            for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"UserDefault.xml", "UserDefault.xml", "UserDefault.xml.bak"}));
    }
}

// Positions and sizes far outside any piece (±1e308): the level tool draws
// what lies on the grid and stops; it once cast them to int, or looped on them.
TEST_F(HostileFiles, TheLevelToolTakesHugeNumbers) {
    TempDir files;
    files.write("far.qzmap",
                "{\"grid_count_x\":4,\"grid_count_y\":2,\"isbossmap\":0,\"layers\":[{\"nodes\":[\n"
                "{\"a\":1,\"b\":\"solid_1.png\",\"c\":1,\"d\":1e308,\"e\":-1e308,\"j\":0},\n"
                "{\"a\":1,\"b\":\"solid_1.png\",\"c\":1,\"d\":-1e308,\"e\":1e308,\"j\":0},\n"
                "{\"a\":1,\"b\":\"solid_1.png\",\"c\":1,\"d\":1,\"e\":0,\"j\":0}\n]}]}\n");
    files.write("wide.qzmap",
                "{\"grid_count_x\":4,\"grid_count_y\":2,\"isbossmap\":0,\"layers\":[{\"nodes\":[\n"
                "{\"a\":1,\"b\":\"custom.png\",\"c\":18,\"d\":1,\"e\":1,\"h\":1e308,\"i\":1e308,\"j\":0}\n]}]}\n");
    const Command far = run(CLOUDSTEP_LEVEL_TOOL " --show " + shellWord(files.file("far.qzmap")));
    EXPECT_EQ(far.rc, 0) << far.output;
    EXPECT_EQ(far.output, "....\n.#..\n");
    const Command wide = run(CLOUDSTEP_LEVEL_TOOL " --show " + shellWord(files.file("wide.qzmap")));
    EXPECT_EQ(wide.rc, 0) << wide.output;
    EXPECT_EQ(wide.output, "CCCC\nCCCC\n");
}

}  // namespace
