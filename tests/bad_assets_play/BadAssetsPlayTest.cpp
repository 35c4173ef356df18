// Map 0 played through the real play scene with one asset of the built tree
// missing or damaged: the run goes on to its end without a crash, and the bad
// file is logged once with its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/AudioEngine.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "game/autopilot/PlayDriver.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZTextManager.h"
#include "game/hero/Hero.h"
#include "game/shell/GameTeardown.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempDir.h"
#ifdef CLOUDSTEP_HAVE_SDL
#include "engine/backend/sdl/SdlAudio.h"
#endif

namespace fs = std::filesystem;

namespace {

enum class Harm {
    Remove,       // the file is gone
    Garbage,      // the file holds bytes of no format
    Truncate,     // the file stops a third of the way in
    DropFrame,    // the sheet lacks one frame (`detail`)
    BreakFrame,   // one frame (`detail`) of the sheet has a broken rectangle
};

struct Case {
    const char* id;
    const char* file;    // relative to the asset root
    Harm harm;
    const char* detail;  // the frame for DropFrame/BreakFrame
    // What the one log line names; the file when null.
    const char* logged;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.id << " (" << c.file << ")"; }

// Each is something map 0 asks for within the first seconds of play.
const Case kCases[] = {
    {"MissingSheet", "res/map_res_0.plist", Harm::Remove, nullptr, nullptr},
    {"DamagedSheet", "res/map_res_0.plist", Harm::Garbage, nullptr, nullptr},
    // The sheet's own line names its page too; the image is reported once.
    {"DamagedSheetPage", "res/map_res_0.png", Harm::Garbage, nullptr, "image \"res/map_res_0.png\""},
    {"MissingFrame", "res/map_res_0.plist", Harm::DropFrame, "m0_solid_1.png", "m0_solid_1.png"},
    {"DamagedFrame", "res/map_res_0.plist", Harm::BreakFrame, "m0_solid_1.png", "m0_solid_1.png"},
    {"MissingSound", "sounds/effect_jump.wav", Harm::Remove, nullptr, nullptr},
    {"DamagedSound", "sounds/effect_jump.wav", Harm::Garbage, nullptr, nullptr},
    {"MissingArmature", "animations/hero_0/hero_0.ExportJson", Harm::Remove, nullptr, nullptr},
    {"DamagedArmature", "animations/hero_0/hero_0.ExportJson", Harm::Truncate, nullptr, nullptr},
    {"MissingParticle", "particles/m0_break_0_p.plist", Harm::Remove, nullptr, nullptr},
    {"DamagedParticle", "particles/m0_break_0_p.plist", Harm::Truncate, nullptr, nullptr},
    {"MissingLevel", "maps/map_0_0_0.qzmap", Harm::Remove, nullptr, nullptr},
    {"DamagedLevel", "maps/map_0_0_0.qzmap", Harm::Truncate, nullptr, nullptr},
    // A piece's later variants may be absent by design; one there but damaged is
    // logged. Seed 1 picks variant 1 for the second piece.
    {"DamagedLevelVariant", "maps/map_0_1_1.qzmap", Harm::Truncate, nullptr, nullptr},
};

// The <dict> of frame `name` in a sheet's frame list: [start of its key, end of its dict).
std::pair<size_t, size_t> frameEntry(const std::string& sheet, const std::string& name) {
    const size_t key = sheet.find("<key>" + name + "</key>");
    if (key == std::string::npos) return {std::string::npos, std::string::npos};
    const size_t end = sheet.find("</dict>", key);
    return {key, end == std::string::npos ? end : end + 7};
}

// Writes the harmed file in place of its link to the built tree (never
// through it: the link shares the original's bytes).
void harm(const fs::path& root, const Case& c) {
    const fs::path target = root / c.file;
    ASSERT_TRUE(fs::exists(target)) << c.file << " is not in the built asset tree";
    std::string bytes = readFile(target);
    fs::remove(target);
    switch (c.harm) {
    case Harm::Remove:
        return;
    case Harm::Garbage:
        bytes.assign(4096, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
        break;
    case Harm::Truncate:
        bytes.resize(bytes.size() / 3);
        break;
    case Harm::DropFrame:
    case Harm::BreakFrame: {
        const auto [start, end] = frameEntry(bytes, c.detail);
        ASSERT_NE(end, std::string::npos) << c.detail << " is not in " << c.file;
        if (c.harm == Harm::DropFrame) {
            bytes.erase(start, end - start);
        } else {
            const size_t rect = bytes.find("<string>", bytes.find("<key>frame</key>", start));
            ASSERT_LT(rect, end);
            bytes.insert(rect + 8, "{{x,");
        }
        break;
    }
    }
    std::ofstream(target, std::ios::binary) << bytes;
}

// Everything loaded from the last tree is forgotten, so the next run asks again.
void dropCaches() {
    releaseGameSingletons();
    engine::AudioEngine::end();
}

class BadAssetPlay : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        dropCaches();
        // The built tree linked file by file: a few milliseconds, no copying.
        fs::copy(CLOUDSTEP_ASSET_DIR, assets.path(), fs::copy_options::recursive | fs::copy_options::create_hard_links);
        fu->setAssetRoot(assets.path());
        startFreshPlayer(data.file("UserDefault.xml"));
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        driver.stop();
        engine::setLogSink(nullptr);
        dropCaches();
        endFreshPlayer();
        fu->setAssetRoot(oldRoot);
    }

    // Half a minute of a player's play: a blood pill (a big hero shoots and
    // breaks blocks), a run to the breakable blocks of the first piece, jumps
    // and shots at them, then on to the right, jumping and shooting; a relive
    // is bought when offered. Returns the frames played.
    long play(long frames) {
        if (!driver.start(0, 1)) return 0;
        constexpr float kBlocksX = 1000;  // below the blocks at columns 21 to 23
        long atBlocks = -1;
        for (long f = 0; f < frames; ++f) {
            if (driver.isReliveOffered()) {
                if (!driver.canBuyRelive() || !driver.buyRelive()) driver.refuseRelive();
            }
            Hero* hero = driver.getHero();
            const bool standing = hero && hero->getVerDirection() == MOVE_NONE;
            PlayerInput in;
            in.addBlood = f == 60;
            if (atBlocks < 0 && hero && hero->getPosition().x >= kBlocksX && standing && f > 60) atBlocks = f;
            if (atBlocks >= 0 && f - atBlocks < 360) {
                in.jump = standing && (f - atBlocks) % 30 == 0;
                in.shoot = (f - atBlocks) % 20 == 0;
            } else {
                const bool toBlocks = atBlocks < 0 && hero && hero->getPosition().x < kBlocksX;
                in.direction = toBlocks || atBlocks >= 0 ? MOVE_RIGHT : MOVE_NONE;
                in.jump = f % 40 == 0;
                in.shoot = atBlocks >= 0 && f % 20 == 0;
            }
            driver.step(in);
        }
        return driver.getFrames();
    }

    int logsNaming(const std::string& name) const {
        int n = 0;
        for (const std::string& line : logs) n += line.find(name) != std::string::npos;
        return n;
    }

    engine::FileUtils* fu = nullptr;
    std::string oldRoot;
    TempDir assets;
    TempDir data;
    PlayDriver driver;
    std::vector<std::string> logs;
};

constexpr long kFrames = 1800;  // 30 s of game time

TEST_P(BadAssetPlay, MapZeroPlaysOnAndTheFileIsLoggedOnce) {
    const Case& c = GetParam();
    ASSERT_FALSE(assets.path().empty());
    harm(assets.path(), c);
    if (HasFatalFailure()) return;
#ifdef CLOUDSTEP_HAVE_SDL
    // The headless sound backend never decodes; SDL_mixer does, on a silent device.
    if (std::string(c.file).rfind("sounds/", 0) == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::unique_ptr<engine::AudioBackend> mixer = engine::createSdlAudioBackend();
        ASSERT_NE(mixer, nullptr);
        engine::AudioEngine::setBackend(std::move(mixer));
    }
#else
    if (c.harm != Harm::Remove && std::string(c.file).rfind("sounds/", 0) == 0) GTEST_SKIP() << "no SDL_mixer to decode";
#endif
    EXPECT_EQ(play(kFrames), kFrames) << "the play scene of map 0 did not start";
    const std::string logged = c.logged ? c.logged : c.file;
    EXPECT_EQ(logsNaming(logged), 1) << "one line naming " << logged << "; the log:\n" << [&] {
        std::string all;
        for (const std::string& l : logs) all += "  " + l + "\n";
        return all;
    }();
}

INSTANTIATE_TEST_SUITE_P(EachKind, BadAssetPlay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.id); });

// The untouched tree: the same play logs nothing, so each line above is the harm's.
TEST_F(BadAssetPlay, TheIntactTreePlaysWithoutComplaint) {
    EXPECT_EQ(play(kFrames), kFrames);
    // The play gets well into the map: some hundred columns.
    ASSERT_NE(driver.getHero(), nullptr);
    EXPECT_GT(driver.getHero()->getPosition().x, 100 * 50);
    for (const std::string& line : logs) ADD_FAILURE() << line;
}

}  // namespace
