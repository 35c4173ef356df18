#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/device/Language.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/framework/QZTextManager.h"
#include "game/shell/GameTeardown.h"
#include "game/shell/SceneShots.h"
#include "tests/support/FreshPlayer.h"
#include "tests/support/ShotWindow.h"
#include "tests/support/TempDir.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

// The game in a real window under a window manager (Xvfb and openbox, on
// Mesa's software rasteriser, whose frames reach the window as copied
// regions): maximised, dragged larger and smaller by its frame's corner, and
// put in and out of full screen with F11, it lives, and what the X server
// shows is the screen laid out for the window's size, from edge to edge.
namespace {

constexpr int kScreenW = 1280, kScreenH = 720;  // too low for a 1024 x 768 window with a title bar

std::string onPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / tool;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// A child that ends with this process, however it ends (an X error exits at once).
pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    return pid > 0 ? pid : 0;
}

void stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = 0;
}

// Runs a tool to its end; its exit status.
int run(const std::vector<std::string>& args) {
    pid_t pid = spawn(args);
    if (pid <= 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string xvfb = onPath("Xvfb"), openbox = onPath("openbox");
        xdotool_ = onPath("xdotool");
        if (xvfb.empty() || openbox.empty() || xdotool_.empty())
            GTEST_SKIP() << "needs Xvfb, openbox and xdotool (scripts/packages.txt)";
        // A display of our own, free on this machine.
        int n = 40 + static_cast<int>(::getpid() % 400);
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
        display_ = ":" + std::to_string(n);
        server_ = spawn({xvfb, display_, "-screen", "0", std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
                         "-nolisten", "tcp"});
        ASSERT_GT(server_, 0);
        for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", display_.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        x_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(x_, nullptr) << "Xvfb did not start on " << display_;
        wm_ = spawn({openbox});
        ASSERT_GT(wm_, 0);
        // The window manager is up once it owns the screen's selection.
        const Atom owner = XInternAtom(x_, "WM_S0", False);
        for (int i = 0; i < 100 && XGetSelectionOwner(x_, owner) == None; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_NE(XGetSelectionOwner(x_, owner), static_cast<Window>(None)) << "openbox did not start";

        engine::FileUtils::getInstance()->setAssetRoot(CLOUDSTEP_ASSET_DIR);
        startFreshPlayer(data_.file("UserDefault.xml"));
    }
    void TearDown() override {
        if (platform_) {
            releaseGameSingletons();
            engine::Director::getInstance()->reset();
            platform_->shutdown();
            platform_.reset();
            engine::Director::getInstance()->setFrameSize(1024, 768);
        }
        engine::UserDefault::resetInstance();
        engine::setCurrentLanguageOverride("");
        if (x_) XCloseDisplay(x_);
        stop(wm_);
        stop(server_);
        unsetenv("DISPLAY");
    }

    // What a player's game does for `seconds`: events, a frame, the picture.
    void play(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            ASSERT_TRUE(platform_->processEvents());
            engine::Director::getInstance()->stepFrame(platform_->nextFrameDelta());
            platform_->present();
        }
    }
    SDL_Window* window() const { return SDL_GL_GetCurrentWindow(); }
    Window xWindow() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        return SDL_GetWindowWMInfo(window(), &info) ? info.info.x11.window : 0;
    }
    // The window's pixels as the X server shows them, rows from the top
    // (empty when the window is not wholly on the screen).
    engine::Image shown() const {
        engine::Image out;
        XWindowAttributes at;
        if (!XGetWindowAttributes(x_, xWindow(), &at)) return out;
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(x_, xWindow(), DefaultRootWindow(x_), 0, 0, &rx, &ry, &child);
        if (rx < 0 || ry < 0 || rx + at.width > kScreenW || ry + at.height > kScreenH) return out;
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), rx, ry, at.width, at.height, AllPlanes, ZPixmap);
        if (!image) return out;
        std::vector<unsigned char> rgba(static_cast<size_t>(at.width) * at.height * 4);
        for (int y = 0; y < at.height; ++y)
            for (int x = 0; x < at.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                unsigned char* d = &rgba[(static_cast<size_t>(y) * at.width + x) * 4];
                d[0] = (p >> 16) & 0xff, d[1] = (p >> 8) & 0xff, d[2] = p & 0xff, d[3] = 255;
            }
        XDestroyImage(image);
        out.reset(at.width, at.height, std::move(rgba));
        return out;
    }
    // The running screen drawn offscreen at the window's size, as it should show.
    engine::Image expected() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window(), &w, &h);
        return drawRunningScene(w, h);
    }
    // Mean absolute difference per colour channel after 8 x 8 averaging, 255 when the sizes differ.
    static double difference(const engine::Image& a, const engine::Image& b) { return blockDifference(a, b, 8); }
    // The window shows the screen laid out for its size, edge to edge.
    void checkPicture(const std::string& step) {
        SCOPED_TRACE(step);
        // Still, so that the two pictures are of one moment.
        engine::Director::getInstance()->pause();
        play(0.3);
        const engine::Image onScreen = shown(), drawn = expected();
        engine::Director::getInstance()->resume();
        int w = 0, h = 0;
        SDL_GetWindowSize(window(), &w, &h);
        EXPECT_EQ(onScreen.getWidth(), w);
        EXPECT_EQ(onScreen.getHeight(), h);
        // Laid out for the window: the width in points follows its shape.
        const float points = engine::Director::getInstance()->getWinSize().width;
        EXPECT_NEAR(points, std::max(1024.0f, 768.0f * static_cast<float>(w) / static_cast<float>(h)), 1.0f);
        EXPECT_LT(difference(onScreen, drawn), 4.0) << "the window shows the screen as drawn for its size";
        onScreen.saveToFile(shotDir("window_shots") + "/" + step + ".png");
    }

    std::string display_, xdotool_;
    pid_t server_ = 0, wm_ = 0;
    Display* x_ = nullptr;
    std::unique_ptr<engine::Platform> platform_;
    TempDir data_;
};

TEST_F(RealWindow, MaximiseDragAndFullScreenKeepTheGameAliveAndDrawnToTheEdges) {
    platform_ = engine::createSdlPlatform();
    engine::PlatformConfig config;
    config.vsync = false;
    config.fitScreen = true;
    engine::Director::getInstance()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_TRUE(platform_->init(config));
    auto* sdl = dynamic_cast<engine::SdlPlatform*>(platform_.get());
    ASSERT_NE(sdl, nullptr);
    if (!sdl->copiesRegions()) GTEST_SKIP() << "no software rasteriser with copied regions here";
    engine::Director::getInstance()->runWithScene(makeSceneForShot("menu"));
    play(1.0);

    // The first window fits the screen with its title bar.
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int top = 0, left = 0, bottom = 0, right = 0, w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowBordersSize(window(), &top, &left, &bottom, &right);
    SDL_GetWindowSize(window(), &w, &h);
    SDL_GetWindowPosition(window(), &x, &y);
    EXPECT_GT(top, 0) << "framed by the window manager";
    EXPECT_LE(h + top + bottom, usable.h);
    EXPECT_GE(y - top, usable.y);
    EXPECT_LE(y + h + bottom, usable.y + usable.h);
    checkPicture("first");

    SDL_MaximizeWindow(window());
    play(0.6);
    checkPicture("maximised");
    SDL_RestoreWindow(window());
    play(0.6);
    checkPicture("restored");

    // The frame's bottom right corner dragged out, then in, as a player's mouse does.
    auto drag = [&](int dx, int dy) {
        SDL_GetWindowBordersSize(window(), &top, &left, &bottom, &right);
        SDL_GetWindowSize(window(), &w, &h);
        SDL_GetWindowPosition(window(), &x, &y);
        const int cx = x + w + right - 1, cy = y + h + bottom - 1;
        ASSERT_EQ(run({xdotool_, "mousemove", std::to_string(cx), std::to_string(cy), "mousedown", "1"}), 0);
        for (int step = 1; step <= 6; ++step) {
            ASSERT_EQ(run({xdotool_, "mousemove", std::to_string(cx + dx * step / 6), std::to_string(cy + dy * step / 6)}), 0);
            play(0.1);
        }
        ASSERT_EQ(run({xdotool_, "mouseup", "1"}), 0);
        play(0.5);
    };
    SDL_SetWindowPosition(window(), 20, 40);
    SDL_SetWindowSize(window(), 800, 500);
    play(0.8);
    int before = 0;
    SDL_GetWindowSize(window(), &before, nullptr);
    drag(300, 120);
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_GT(w, before + 100) << "the drag made it larger";
    checkPicture("dragged_larger");
    drag(-400, -200);
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_LT(w, 800) << "the drag made it smaller";
    checkPicture("dragged_smaller");

    // F11 as the player presses it, both ways.
    ASSERT_EQ(run({xdotool_, "key", "--window", std::to_string(xWindow()), "F11"}), 0);
    play(0.6);
    EXPECT_TRUE(sdl->isFullscreen());
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_EQ(w, kScreenW);
    EXPECT_EQ(h, kScreenH);
    checkPicture("full_screen");
    ASSERT_EQ(run({xdotool_, "key", "--window", std::to_string(xWindow()), "F11"}), 0);
    play(0.6);
    EXPECT_FALSE(sdl->isFullscreen());
    checkPicture("left_full_screen");
}

}  // namespace
