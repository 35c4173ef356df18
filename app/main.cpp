#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetPreviewScene.h"
#include "app/CommandLine.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Platform.h"
#include "engine/store/FolderLock.h"
#include "engine/store/UserDefault.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/GameData.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorSession.h"
#include "game/platform/DesktopPlatformHost.h"
#include "game/platform/PlatformHandler.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayData.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/ReplayPlayer.h"
#include "game/shell/SceneShots.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/ScreenshotScenes.h"
#include "game/ui/front/SettingLayer.h"
#include "game/world/FrameTimeRecord.h"
#ifdef CLOUDSTEP_HAVE_SDL
#include "app/WindowBackend.h"
#endif

namespace {

constexpr const char* kFolderInUse = "Cloudstep is already running with this save folder";

// The data folder, held for this process alone while it plays: a second game
// on it would write over the first one's progress. nullptr (said on stderr)
// when another game has it; a folder that cannot be locked (read-only) is
// played on without the lock.
std::unique_ptr<engine::FolderLock> holdDataFolder() {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    auto lock = std::make_unique<engine::FolderLock>(dir);
    if (lock->state() == engine::FolderLock::State::Taken) {
        std::fprintf(stderr, "cloudstep: %s (%s)\n", kFolderInUse, dir.c_str());
        return nullptr;
    }
    if (lock->state() == engine::FolderLock::State::Failed)
        std::fprintf(stderr, "cloudstep: %s could not be locked (%s); playing on without it\n", lock->path().c_str(),
                     lock->error().c_str());
    return lock;
}

// Launches the game on a driver and runs it until the player quits, the
// Director ends, or maxFrames pass (0: no limit).
int playGame(engine::Platform& platform, const CommandLine& cl, unsigned long maxFrames,
             std::shared_ptr<const ReplayData> replay = nullptr) {
    AppDelegate app(&platform);
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "cloudstep: the first screen could not be built (are the assets in %s? --assets DIR names another folder)\n",
                     engine::FileUtils::getInstance()->getAssetRoot().c_str());
        return 1;
    }
    if (cl.map >= 0) {
        GameData::getInstance()->setMapIndex(cl.map);
        GameLogic::getInstance()->gotoSceneById(SCENE_GAME);
    } else if (cl.edit) {
        EditorSession::getInstance()->pendingOpen = cl.editFile;
        GameLogic::getInstance()->gotoSceneById(SCENE_EDITOR);
    }
    if (replay) ReplayPlayer::getInstance()->watch(replay, ReplayPlayer::Return::Menu);
    unsigned long frames = engine::runFrameLoop(platform, maxFrames);
    ReplayPlayer::getInstance()->stop();  // the player's own data is what gets saved
    app.applicationDidEnterBackground();  // saves the player data
    if (platform.isHeadless()) std::printf("ran %lu frames (%.3f s of game time)\n", frames, engine::Clock::now());
    // The game's singletons go before the platform's services.
    releaseGameSingletons();
    return 0;
}

int runHeadless(const CommandLine& cl) {
    const std::unique_ptr<engine::FolderLock> lock = holdDataFolder();
    if (!lock) return 1;
    std::unique_ptr<engine::Platform> platform = engine::createNullPlatform();
    engine::PlatformConfig config = AppDelegate::viewConfig();
    if (!platform->init(config)) {
        std::fprintf(stderr, "cloudstep: the headless driver failed to start\n");
        return 1;
    }
    int rc = playGame(*platform, cl, cl.frames < 0 ? 60 : static_cast<unsigned long>(cl.frames));
    platform->shutdown();
    return rc;
}

// The autopilot on a player's piece: its map is the file's own.
int autoplayLevel(const CommandLine& cl) {
    const std::string file = std::filesystem::absolute(cl.autoplayLevel).string();
    EditorFiles::Opened opened = EditorFiles::openPath(file, 0);
    if (!opened.ok) {
        std::printf("map ? failed: %s is not a level piece\n", cl.autoplayLevel.c_str());
        return 1;
    }
    return runAutoplayPieces(opened.map, {file}, cl.seed ? *cl.seed : 1);
}

// A replay is checked on fresh player data in a folder of its own: the check
// depends on the file and this build alone, and never reads, repairs or locks
// a player's folder (the game runs it while it holds its own).
int checkReplay(const CommandLine& cl) {
    char pattern[] = "/tmp/cloudstep-check-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        std::printf("replay %s: no temporary folder for the check\n", cl.replay.c_str());
        return 1;
    }
    engine::FileUtils::getInstance()->setWritablePath(dir);
    const int rc = runReplayHeadless(cl.replay);
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}

#ifdef CLOUDSTEP_HAVE_SDL
// A screenshot shows the player's data as it is but never writes it (a shot
// of every map open must not open them for good): it runs on a copy of the
// data folder, removed afterwards.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        namespace fs = std::filesystem;
        const fs::path from = engine::FileUtils::getInstance()->getWritablePath();
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "cloudstep-shot-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return;
        dir_ = pattern;
        // Files and folders only: a link in the data folder is not followed.
        fs::copy(from, dir_, fs::copy_options::recursive | fs::copy_options::skip_symlinks, ec);
        if (ec) std::fprintf(stderr, "cloudstep: the screenshot starts from an empty data folder (%s)\n", ec.message().c_str());
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
    bool ok() const { return !dir_.empty(); }

private:
    std::filesystem::path dir_;
};

// The screens --screenshot can show; nullptr for an unknown name.
engine::Scene* makeScreen(const WindowBackend& backend, const std::string& name) {
    if (name == "engine") return backend.module().createEngineTestScene();
    if (name == "assets") return createAssetPreviewScene();
    if (name.rfind("store:", 0) == 0) return makeStoreSceneForShot(std::atoi(name.c_str() + 6));
    return makeSceneForShot(name);
}

// Renders one named screen after it has settled and writes it as a PNG.
int takeScreenshot(const CommandLine& cl) {
    // A shot loads the player data it shows, which writes (a first start, a
    // repaired save): not beside a game playing on the same folder.
    const std::unique_ptr<engine::FolderLock> lock = holdDataFolder();
    if (!lock) return 1;
    const ScratchDataFolder scratch;
    if (!scratch.ok()) {
        std::fprintf(stderr, "cloudstep: no temporary folder for the screenshot's data\n");
        return 1;
    }
    WindowBackend backend;
    std::string why;
    if (!backend.open(why)) {
        std::fprintf(stderr, "cloudstep: no window backend for the screenshot: %s\n", why.c_str());
        return 1;
    }
    std::unique_ptr<engine::Platform> platform = backend.module().createPlatform();
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::PlatformConfig config = AppDelegate::viewConfig();
    if (cl.width > 0) {
        config.width = cl.width;
        config.height = cl.height;
    }
    if (!platform->init(config)) {
        std::fprintf(stderr, "cloudstep: no OpenGL ES context for the screenshot\n");
        return 1;
    }
    if (cl.map >= 0) GameData::getInstance()->setMapIndex(cl.map);
    // A picture of a screen changes nothing of the player's: the results
    // panel shown credits its gold to a stand-in that saves nothing.
    const GameData* own = GameData::getInstance();
    GameData::beginSandbox(own->getPlayerGold(), own->getCurrentSkin(), own->getCurrentEquipment(),
                           {own->getPropCountByIndex(0), own->getPropCountByIndex(1), own->getPropCountByIndex(2)});
    engine::Scene* scene = makeScreen(backend, cl.scene);
    if (!scene) {
        std::fprintf(stderr,
                     "cloudstep: unknown scene '%s' (splash, menu, chapter, game, pause, relive, gameover, gameover:lost, store, "
                     "store:N, help, help:N, chapter:open, settings, settings:controls, settings:rebind, prompt, editor, editor:menu, editor:enemies, editor:bosses, editor:scenery, editor:name, replays, replay, demo, assets, engine)\n",
                     cl.scene.c_str());
        platform->shutdown();
        return 2;
    }
    // Shots show the keyboard focus where a screen has one (a touch player's
    // screen with --touch).
    FocusGroup::setKeyMode(!cl.touch);
    director->runWithScene(scene);
    // Long enough for the play screen's world to run and a panel to slide in.
    engine::runFrameLoop(*platform, 150);
    bool ok = platform->saveScreenshot(cl.screenshot);
    releaseGameSingletons();
    platform->shutdown();
    if (!ok) {
        std::fprintf(stderr, "cloudstep: could not write %s\n", cl.screenshot.c_str());
        return 1;
    }
    std::printf("wrote %s\n", cl.screenshot.c_str());
    return 0;
}

int runWindow(const CommandLine& cl) {
    // SDL's offscreen driver would play on unseen for ever; one chosen on purpose is kept.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "cloudstep: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "To play without one: cloudstep --headless --autoplay 0 (the autopilot plays map 0),\n"
                     "or cloudstep --headless --frames N (N frames of the game, unseen).\n");
        return 1;
    }
    WindowBackend backend;
    std::string why;
    if (!backend.open(why)) {
        std::fprintf(stderr, "cloudstep: cannot open a window: %s\n", why.c_str());
        return 1;
    }
    const std::unique_ptr<engine::FolderLock> lock = holdDataFolder();
    if (!lock) {
        backend.module().showErrorWindow("Cloudstep", std::string(kFolderInUse) + ".\n\nQuit the other game first, or give this one "
                                "another folder with --data-dir.\n\n(" +
                                engine::FileUtils::getInstance()->getWritablePath() + ")");
        return 1;
    }
    // A replay to watch is checked first: one that is not this build's run is not shown.
    std::shared_ptr<ReplayData> replay;
    if (!cl.replay.empty()) {
        replay = std::make_shared<ReplayData>();
        std::string error;
        if (!replay->load(cl.replay, error)) {
            std::fprintf(stderr, "cloudstep: %s: %s\n", cl.replay.c_str(), error.c_str());
            return 2;
        }
        std::string detail;
        const ReplayVerdict verdict = checkReplayFile(cl.replay, detail);
        if (verdict == ReplayVerdict::Diverged || verdict == ReplayVerdict::Unreadable) {
            std::fprintf(stderr, "cloudstep: %s\n", detail.c_str());
            return verdict == ReplayVerdict::Diverged ? 1 : 2;
        }
    }
    std::unique_ptr<engine::Platform> platform = backend.module().createPlatform();
    engine::PlatformConfig config = AppDelegate::viewConfig();
    // --fullscreen, or the player's choice in the settings.
    config.fullscreen = cl.fullscreen || engine::UserDefault::getInstance()->getBoolForKey(SettingLayer::kFullscreenKey);
    config.fitScreen = true;
    engine::Director::getInstance()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    if (!platform->init(config)) {
        std::fprintf(stderr, "cloudstep: cannot open a window; try --headless\n");
        return 1;
    }
    // A desktop player starts at the keyboard: the focus shows until the first click.
    FocusGroup::setKeyMode(true);
    int rc = playGame(*platform, cl, 0, replay);
    platform->shutdown();
    return rc;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!cl.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "cloudstep: %s\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("cloudstep %s\n", CLOUDSTEP_VERSION);
        return 0;
    }
    // Headless runs replay: a fixed seed unless one is given. Play in a window
    // differs from run to run, as a player expects.
    if (cl.seed) {
        engine::Random::seed(*cl.seed);
    } else {
        engine::Random::seed(cl.headless ? 1 : static_cast<uint64_t>(std::time(nullptr)));
    }
    if (!cl.assetDir.empty()) engine::FileUtils::getInstance()->setAssetRoot(cl.assetDir);
    if (!cl.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cl.dataDir);
    if (!cl.lang.empty()) engine::setCurrentLanguageOverride(cl.lang);
    DesktopPlatformHost::Options hostOptions;
    hostOptions.showSplash = cl.splash;
    PlatformHandler::setHost(std::make_unique<DesktopPlatformHost>(hostOptions));
    if (cl.frameStats) FrameTimeRecord::getInstance().setEnabled(true);
    if (cl.headless) {
        // In a folder that is not the game's at all, every run "dies" or
        // "differs from its recording": say so instead of blaming the game. A
        // damaged file of a real install still plays on, as in a window.
        if (!cl.autoplayLevel.empty() || cl.autoplay >= 0 || !cl.replay.empty()) {
            const std::filesystem::path root = engine::FileUtils::getInstance()->getAssetRoot();
            if (!std::filesystem::is_directory(root / "maps") || !std::filesystem::is_directory(root / "res")) {
                std::fprintf(stderr, "cloudstep: the game's files are not in %s (--assets DIR names another folder)\n",
                             engine::FileUtils::getInstance()->getAssetRoot().c_str());
                return 2;
            }
        }
        int rc = 0;
        if (cl.autoplay >= 0) {
            // Said before the run, not after minutes of it.
            if (!cl.record.empty() && !ReplayData::isWritableTarget(cl.record)) {
                std::fprintf(stderr, "cloudstep: --record %s: it is there and is not a regular file\n", cl.record.c_str());
                return 2;
            }
            AutoplayOptions options;
            options.recordPath = cl.record;
            if (cl.frames > 0) options.maxFrames = cl.frames;
            options.windowSteps = cl.windowSteps;
            rc = runAutoplay(cl.autoplay, cl.seed ? *cl.seed : 1, options);
        } else if (!cl.autoplayLevel.empty()) {
            rc = autoplayLevel(cl);
        } else if (!cl.replay.empty()) {
            rc = checkReplay(cl);
        } else {
            rc = runHeadless(cl);
        }
        // On stderr: the run's own last line stays the last line of stdout.
        if (cl.frameStats) {
            std::fflush(stdout);
            const FrameTimeRecord::Summary stats = FrameTimeRecord::getInstance().summarize();
            std::fprintf(stderr, "%s\n", FrameTimeRecord::format(stats).c_str());
            if (const std::string cpu = FrameTimeRecord::formatCpu(stats); !cpu.empty()) std::fprintf(stderr, "%s\n", cpu.c_str());
        }
        return rc;
    }
#ifdef CLOUDSTEP_HAVE_SDL
    if (!cl.screenshot.empty()) return takeScreenshot(cl);
    return runWindow(cl);
#else
    std::fprintf(stderr, "cloudstep: built without a window; try --headless --frames N\n");
    return 1;
#endif
}
