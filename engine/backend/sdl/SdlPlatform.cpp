#include "engine/backend/sdl/SdlPlatform.h"

#include "engine/backend/sdl/SdlFontRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/device/Clipboard.h"
#include "engine/device/WindowMode.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/PadStick.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"

namespace {

// Raster threads of a software rasteriser (LP_NUM_THREADS) unless the player set them.
constexpr const char* kSoftwareRasterThreads = "1";

// Closing the display unloads the GL driver, and a leak checker then reports the
// allocations it still held as lost, with no module to blame or suppress.
// Keeping the driver loaded until exit leaves them reachable; a running game
// keeps it loaded anyway.
void pinGlDriver() {
    // Names are gathered first and the libraries reopened after the walk, so the loader's list is
    // not touched from inside its own callback.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // A loaded object can have an empty name, as the main program does; it matches none of
            // the parts and is passed over.
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            // The driver and the vendor libraries that load it.
            for (std::string_view part : {"_dri.so", "libgallium", "libEGL_", "libGLX_", "libglapi"}) {
                if (name.find(part) != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(name);
                    // One match is enough; going on could list the same library twice.
                    break;
                }
            }
            // Zero tells dl_iterate_phdr to go on to the next object; any other value would end
            // the walk.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD loads nothing new and just finds a library already in memory, while
    // RTLD_NODELETE marks it to stay. The returned handle is dropped on purpose, as nothing is to
    // be closed.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

namespace engine {

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { if (w) SDL_DestroyWindow(w); }
};
struct ControllerDeleter {
    void operator()(SDL_GameController* c) const { if (c) SDL_GameControllerClose(c); }
};

// The mouse takes 0 and finger ids start at 1, so a listener can tell them apart by id.
constexpr int kMouseTouchId = 0;
constexpr Sint16 kStickPress = 16000, kStickRelease = 12000;  // hysteresis keeps a resting stick quiet

// GLX_MESA_copy_sub_buffer, without the X headers.
using GlxGetCurrentDisplay = void* (*)();
using GlxGetCurrentDrawable = unsigned long (*)();
using GlxQueryExtensionsString = const char* (*)(void*, int);
using GlxCopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

// A rasteriser on the CPU: its time goes on fill and on the copy to the
// window, so a frame redraws only what changed. A GPU draws a whole frame
// for little and keeps its plain swaps (a frame like the last is still skipped).
bool softwareRasteriser() {
    // Needs a current context: without one glGetString returns null, which counts here as a GPU.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view rasteriser = name ? name : "";
    return rasteriser.find("llvmpipe") != std::string_view::npos || rasteriser.find("softpipe") != std::string_view::npos ||
           rasteriser.find("swrast") != std::string_view::npos;
}

// Asks EGL to keep the window's pixels across a swap; whether it does.
bool preserveSwaps() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;  // GLX: no such promise
    // Preserving is a request that a surface's configuration may refuse, so the result is read
    // back instead of trusting this call. Starting behaviour at 0 keeps a query that writes
    // nothing from passing for a yes.
    eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace

struct SdlPlatform::Impl {
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    // Not owned by a smart pointer: shutdown deletes it after the renderer has let go of its GL
    // objects and before the window goes.
    SDL_GLContext context = nullptr;
    GlRenderer renderer;
    bool sdlStarted = false;
    bool imageStarted = false;
    bool fullscreen = false;
    // True between enterBackground and enterForeground. Both minimising and losing focus lead
    // here, so the flag keeps the Director's calls paired.
    bool background = false;
    bool minimised = false;
    using FrameClock = std::chrono::steady_clock;
    FrameClock::time_point lastFrame;    // when the last frame began
    FrameClock::time_point frameTarget;  // when it was due to begin
    bool vsync = false;                  // the driver took a swap interval of 1
    // One Touch serves the mouse for the platform's whole run; every press restarts it with the
    // same id.
    RefPtr<Touch> mouse;
    bool mouseDown = false;
    // Touches now down, by SDL's finger id. The id listeners see is the small one from
    // nextFingerId, not this key.
    std::map<SDL_FingerID, RefPtr<Touch>> fingers;
    int nextFingerId = 1;
    // Keyed by joystick instance id, which stays the same while a pad is connected; device indices
    // shift as pads come and go.
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerDeleter>> controllers;
    // Directions held by the left stick: -1, 0, +1 per axis.
    int stickX = 0, stickY = 0;
    bool leftTriggerHeld = false, rightTriggerHeld = false;

    void updateSizes();
    Vec2 windowToPoints(float x, float y) const;
    Vec2 normalisedToPoints(float x, float y) const;
    void dispatch(TouchPhase phase, Touch* touch);
    void key(int code, bool pressed, char typed = 0);
    void stickAxis(int& state, Sint16 value, int negativeKey, int positiveKey);
    void trigger(bool& held, Sint16 value, int button);
    bool mediaInstalled = false;
    // With a software rasteriser on GLX the frame's changed regions go to the
    // window alone, copied from a back buffer that is then never swapped.
    GlxCopySubBuffer copySubBuffer = nullptr;
    void* glxDisplay = nullptr;
    unsigned long glxDrawable = 0;
    // The drawable size the last frames were drawn for. A driver takes a new
    // window size only at a swap (Mesa's software GLX never sees one on the
    // copied path), so after a change the frames are drawn whole until the
    // buffers have the new size too.
    int shownW = 0, shownH = 0;
    int wholeFrames = 0;
    void copyRegions();
    // The window's frame is known only once the window manager has framed it:
    // the first window is fitted to the screen again then.
    bool fitPending = false;
    void fitToScreen(bool knownFrame);
    void findSubBufferCopy();
    void goBackground();
    void goForeground();
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}
SdlPlatform::~SdlPlatform() { shutdown(); }

GlRenderer* SdlPlatform::getRenderer() const { return &impl_->renderer; }

bool SdlPlatform::init(const PlatformConfig& config) {
    // No display: draw offscreen (EGL) so screenshots and render tests still work.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa's software rasteriser wakes a thread per core for a few milliseconds
    // of fill a frame; one does it with the fewest wake-ups (cheaper than two
    // in scrolling play) and keeps 60 fps in the busiest fights. Read when the
    // context is made; the player's own setting wins, and other drivers ignore it.
    setenv("LP_NUM_THREADS", kSoftwareRasterThreads, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        log("SdlPlatform: SDL_Init failed: %s", SDL_GetError());
        return false;
    }
    impl_->sdlStarted = true;
    Clipboard::setSource({[](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
                          [] {
                              char* text = SDL_GetClipboardText();
                              std::string out = text ? text : "";
                              SDL_free(text);
                              return out;
                          }});
    impl_->imageStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    Image::setDecoder(decodeImageWithSdl);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Minimums: the driver may give more colour bits, never fewer.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->fullscreen = config.fullscreen;
    int w = config.width > 0 ? config.width : 1024, h = config.height > 0 ? config.height : 768;
    impl_->window.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!impl_->window) {
        log("SdlPlatform: cannot open a window: %s", SDL_GetError());
        shutdown();
        return false;
    }
    if (config.fitScreen && !config.fullscreen) {
        impl_->fitToScreen(false);
        impl_->fitPending = true;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window.get());
    if (!impl_->context) {
        log("SdlPlatform: no OpenGL ES 3.0 context: %s", SDL_GetError());
        shutdown();
        return false;
    }
    if (!config.icon.empty()) {
        // Task bars and window switchers show it where the desktop has no menu entry to match.
        const std::string path = FileUtils::getInstance()->fullPathForFilename(config.icon);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(path.empty() ? nullptr : IMG_Load(path.c_str()),
                                                                     SDL_FreeSurface);
        if (icon) SDL_SetWindowIcon(impl_->window.get(), icon.get());
        else log("SdlPlatform: no window icon %s", config.icon.c_str());
    }
    SDL_GL_MakeCurrent(impl_->window.get(), impl_->context);
    pinGlDriver();
    impl_->vsync = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (config.vsync && !impl_->vsync) log("SdlPlatform: no vsync (%s); the frame interval caps the rate", SDL_GetError());
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    if (!impl_->renderer.init()) {
        shutdown();
        return false;
    }
    const bool software = softwareRasteriser();
    if (software) impl_->findSubBufferCopy();
    impl_->renderer.setRetained(true, software && (impl_->copySubBuffer || preserveSwaps()));
    Director* director = Director::getInstance();
    director->setRenderer(&impl_->renderer);
    impl_->updateSizes();
    impl_->mouse = makeRef<Touch>();
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) {
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c) impl_->controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].reset(c);
        }
    installSdlMediaBackends();  // labels draw text, sounds play
    impl_->mediaInstalled = true;
    // The settings' full-screen choice works the same switch as F11.
    WindowMode::install({[this] { return isFullscreen(); }, [this](bool on) { setFullscreen(on); }});
    impl_->lastFrame = impl_->frameTarget = Impl::FrameClock::now();
    return true;
}

// Looks for a way to copy rectangles from the back buffer to the window. Every early return leaves
// copySubBuffer null, and present then swaps as usual. Needs the GLX context to be current, since
// display and drawable are read from it.
void SdlPlatform::Impl::findSubBufferCopy() {
    copySubBuffer = nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The lookups below are GLX functions, which belong to X11; under Wayland or offscreen they do
    // not apply.
    if (!driver || std::string_view(driver) != "x11") return;
    auto getDisplay = reinterpret_cast<GlxGetCurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto getDrawable = reinterpret_cast<GlxGetCurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<GlxQueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<GlxCopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getDisplay || !getDrawable || !extensions || !copy) return;
    void* display = getDisplay();
    const unsigned long drawable = getDrawable();
    // Screen 0: a driver lists the same extensions on every screen of a display.
    const char* list = display ? extensions(display, 0) : nullptr;
    // A non-null address proves nothing in GLX, where a lookup may return a stub for an
    // unsupported function. The extension string decides.
    if (!drawable || !list || !std::strstr(list, "GLX_MESA_copy_sub_buffer")) return;
    glxDisplay = display;
    glxDrawable = drawable;
    // Set last, so a non-null pointer implies a valid display and drawable.
    copySubBuffer = copy;
}

void SdlPlatform::shutdown() {
    Clipboard::setSource({});
    // The player who quit sees the window go at once; the teardown follows unseen.
    if (impl_->window) SDL_HideWindow(impl_->window.get());
    if (impl_->mediaInstalled) {
        removeSdlMediaBackends();
        WindowMode::uninstall();
    }
    impl_->mediaInstalled = false;
    Director* director = Director::getInstance();
    if (director->getRenderer() == &impl_->renderer) director->setRenderer(nullptr);
    impl_->fingers.clear();
    impl_->controllers.clear();
    impl_->copySubBuffer = nullptr;
    if (impl_->context) {
        impl_->renderer.shutdown();
        SDL_GL_DeleteContext(impl_->context);
        impl_->context = nullptr;
    }
    impl_->window.reset();
    if (impl_->imageStarted) IMG_Quit();
    impl_->imageStarted = false;
    if (impl_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    impl_->sdlStarted = false;
}

// Gives 0 by 0 when there is no window.
void SdlPlatform::getDrawableSize(int& w, int& h) const {
    w = h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window.get(), &w, &h);
}

void SdlPlatform::Impl::fitToScreen(bool knownFrame) {
    const int display = std::max(SDL_GetWindowDisplayIndex(window.get()), 0);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!knownFrame || SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) != 0) {
        // Before the window manager has framed it: a title bar and thin edges.
        top = 32;
        left = right = bottom = 4;
    }
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window.get(), &w, &h);
    SDL_GetWindowPosition(window.get(), &x, &y);
    if (w <= 0 || h <= 0 || roomW <= 0 || roomH <= 0) return;
    const bool inside = x - left >= usable.x && y - top >= usable.y && x + w + right <= usable.x + usable.w &&
                        y + h + bottom <= usable.y + usable.h;
    if (w <= roomW && h <= roomH && (inside || !knownFrame)) return;
    if (w > roomW || h > roomH) {
        const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
        SDL_SetWindowSize(window.get(), w, h);
    }
    SDL_SetWindowPosition(window.get(), usable.x + left + (roomW - w) / 2, usable.y + top + (roomH - h) / 2);
    updateSizes();
}

void SdlPlatform::Impl::updateSizes() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window.get(), &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised
    if (dw != shownW || dh != shownH) {
        shownW = dw;
        shownH = dh;
        wholeFrames = 2;
        renderer.invalidateScreen();
    }
    Director::getInstance()->setFrameSize(static_cast<float>(dw), static_cast<float>(dh));
    renderer.followDirectorViewport();
}

// SDL reports the mouse in window coordinates, so it is divided by the window's size and not the
// drawable's. In a window 1000 wide with 2000 pixels, x = 500 gives 0.5, the middle. An empty
// window maps to zero instead of dividing by it.
Vec2 SdlPlatform::Impl::windowToPoints(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return Vec2::ZERO;
    return normalisedToPoints(x / static_cast<float>(ww), y / static_cast<float>(wh));
}

Vec2 SdlPlatform::Impl::normalisedToPoints(float x, float y) const {
    return Director::getInstance()->normalisedToPoints(x, y);
}

// Sends one touch per call, so two fingers moving together reach listeners as two separate events.
void SdlPlatform::Impl::dispatch(TouchPhase phase, Touch* touch) {
    Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, std::vector<Touch*>{touch});
}

void SdlPlatform::Impl::key(int code, bool pressed, char typed) {
    if (code < 0) return;
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed, typed);
}

// Turns an analogue trigger into a button that reports changes alone. From rest, 15000 does
// nothing and 17000 presses; falling to 13000 still holds, and 12000 releases. A value wavering
// between the thresholds therefore sends no stream of presses.
void SdlPlatform::Impl::trigger(bool& held, Sint16 value, int button) {
    const bool now = held ? value > kStickRelease : value > kStickPress;
    if (now != held) key(button, now);
    held = now;
}

// The state passed in is stickX or stickY, so the two axes are followed apart and a diagonal can
// hold two directions at once.
void SdlPlatform::Impl::stickAxis(int& state, Sint16 value, int negativeKey, int positiveKey) {
    stepStickAxis(state, value, kStickPress, kStickRelease, negativeKey, positiveKey,
                  [this](int code, bool down) { key(code, down); });
}

void SdlPlatform::Impl::goBackground() {
    // Minimising a window usually brings a focus loss too; the second event ends here.
    if (background) return;
    background = true;
    Director::getInstance()->enterBackground();
}

void SdlPlatform::Impl::goForeground() {
    if (!background) return;
    background = false;
    lastFrame = frameTarget = FrameClock::now();  // the time away is not a frame step
    Director::getInstance()->enterForeground();
}

void SdlPlatform::setFullscreen(bool on) {
    if (!impl_->window) return;
    // The flag follows the window just when SDL accepts the switch, so isFullscreen and the F11
    // toggle keep to the real state.
    if (SDL_SetWindowFullscreen(impl_->window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
    impl_->updateSizes();
}

bool SdlPlatform::isFullscreen() const { return impl_->fullscreen; }

bool SdlPlatform::copiesRegions() const { return impl_->copySubBuffer != nullptr; }

bool SdlPlatform::processEvents() {
    if (!impl_->window) return false;
    if (impl_->fitPending) {
        int top = 0;
        if (SDL_GetWindowBordersSize(impl_->window.get(), &top, nullptr, nullptr, nullptr) == 0 && top > 0) {
            impl_->fitPending = false;
            impl_->fitToScreen(true);
        } else if (SDL_GetTicks() > 3000) {
            impl_->fitPending = false;  // no frame comes (no window manager)
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        impl_->updateSizes();
                        impl_->renderer.invalidateScreen();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        impl_->renderer.invalidateScreen();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        impl_->minimised = true;
                        impl_->goBackground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        impl_->goBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        impl_->minimised = false;
                        impl_->updateSizes();
                        impl_->renderer.invalidateScreen();
                        impl_->goForeground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        impl_->renderer.invalidateScreen();
                        if (!impl_->minimised) impl_->goForeground();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || impl_->mouseDown) break;
                impl_->mouseDown = true;
                impl_->mouse->start(kMouseTouchId, impl_->windowToPoints(float(e.button.x), float(e.button.y)));
                impl_->dispatch(TouchPhase::BEGAN, impl_->mouse.get());
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                impl_->mouse->setTouchInfo(kMouseTouchId, impl_->windowToPoints(float(e.motion.x), float(e.motion.y)));
                impl_->dispatch(TouchPhase::MOVED, impl_->mouse.get());
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !impl_->mouseDown) break;
                impl_->mouseDown = false;
                impl_->mouse->setTouchInfo(kMouseTouchId, impl_->windowToPoints(float(e.button.x), float(e.button.y)));
                impl_->dispatch(TouchPhase::ENDED, impl_->mouse.get());
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
                float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
#else
                float dx = float(e.wheel.x), dy = float(e.wheel.y);
#endif
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const SDL_Keymod held = SDL_GetModState();
                const int mods = ((held & KMOD_CTRL) ? EventMouse::CTRL : 0) | ((held & KMOD_SHIFT) ? EventMouse::SHIFT : 0) |
                                 ((held & KMOD_ALT) ? EventMouse::ALT : 0);
                Director::getInstance()->getEventDispatcher()->dispatchMouseScroll(
                    impl_->windowToPoints(float(mx), float(my)), dx, dy, mods);
                break;
            }
            case SDL_FINGERDOWN: {
                RefPtr<Touch> touch = makeRef<Touch>();
                // Small stable ids while the finger is down; the mouse is 0.
                touch->start(impl_->nextFingerId++, impl_->normalisedToPoints(e.tfinger.x, e.tfinger.y));
                impl_->fingers[e.tfinger.fingerId] = touch;
                impl_->dispatch(TouchPhase::BEGAN, touch.get());
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                if (it == impl_->fingers.end()) break;
                it->second->setTouchInfo(it->second->getId(), impl_->normalisedToPoints(e.tfinger.x, e.tfinger.y));
                impl_->dispatch(TouchPhase::MOVED, it->second.get());
                break;
            }
            case SDL_FINGERUP: {
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                if (it == impl_->fingers.end()) break;
                RefPtr<Touch> touch = it->second;
                impl_->fingers.erase(it);
                touch->setTouchInfo(touch->getId(), impl_->normalisedToPoints(e.tfinger.x, e.tfinger.y));
                impl_->dispatch(TouchPhase::ENDED, touch.get());
                if (impl_->fingers.empty()) impl_->nextFingerId = 1;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool pressed = e.type == SDL_KEYDOWN;
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    if (pressed) setFullscreen(!impl_->fullscreen);
                    break;
                }
                impl_->key(keyCodeForSdlKey(e.key.keysym.sym), pressed, typedForSdlKey(e.key.keysym.sym, e.key.keysym.mod));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
                if (c) impl_->controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].reset(c);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED:
                impl_->controllers.erase(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                impl_->key(keyCodeForControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    impl_->stickAxis(impl_->stickX, e.caxis.value, KeyCode::PAD_STICK_LEFT, KeyCode::PAD_STICK_RIGHT);
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // y grows downwards
                    impl_->stickAxis(impl_->stickY, e.caxis.value, KeyCode::PAD_STICK_UP, KeyCode::PAD_STICK_DOWN);
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                    impl_->trigger(impl_->leftTriggerHeld, e.caxis.value, KeyCode::PAD_LEFT_TRIGGER);
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    impl_->trigger(impl_->rightTriggerHeld, e.caxis.value, KeyCode::PAD_RIGHT_TRIGGER);
                break;
            default:
                break;
        }
    }
    return true;
}

// Waits until the next frame is due and returns the seconds since the last one. An interval of
// zero or less means no waiting, just the measured time.
float SdlPlatform::nextFrameDelta() {
    using Clock = Impl::FrameClock;
    const double interval = Director::getInstance()->getAnimationInterval();
    Clock::time_point now = Clock::now();
    if (interval > 0) {
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
        // Frames are due at whole intervals, so a late wake-up shortens the next
        // wait instead of slowing the rate; a frame or more behind starts afresh.
        Clock::time_point target = impl_->frameTarget + step;
        // Example with a 10 ms interval and the last frame due at 100: the next is due at 110,
        // even if the last began at 103. If it is already past 120, the schedule restarts from
        // now, so missed frames are not made up in a burst.
        if (now > target + step || target > now + step) target = now;
        // With vsync the swap has waited for the display already; one that is
        // not much faster than the interval needs no more waiting.
        const bool displayPaced = impl_->vsync && now - impl_->lastFrame > step * 9 / 10;
        // At a 60 Hz interval of 16.7 ms the limit is 15 ms. A 60 Hz display has already used that
        // up in the swap, so no sleep follows; a 144 Hz one has taken about 7 ms, so the sleep
        // below still caps the rate.
        if (displayPaced) {
            target = now;
        } else if (now < target) {
            // Sleep to the deadline: the system wakes us within a fraction of a millisecond.
            std::this_thread::sleep_until(target);
            // Read again after sleeping, so the elapsed time includes the wait.
            now = Clock::now();
        }
        // Stores the due time, not the wake-up time, which keeps small delays from adding up.
        impl_->frameTarget = target;
    }
    const double elapsed = std::chrono::duration<double>(now - impl_->lastFrame).count();
    impl_->lastFrame = now;
    // A frame within a tenth of the interval counts as exactly one: the clock's
    // jitter is not the game's, and a run of equal steps records small.
    if (interval > 0 && std::fabs(elapsed - interval) < 0.1 * interval) return static_cast<float>(interval);
    // A long stall (debugger, drag) must not throw the world a huge step.
    return static_cast<float>(elapsed > 0.25 ? 0.25 : elapsed);
}

void SdlPlatform::present() {
    if (!impl_->window || impl_->minimised) return;
    // Sizes are polled too: not every window manager's change comes as an event.
    impl_->updateSizes();
    if (impl_->wholeFrames > 0) {
        --impl_->wholeFrames;
        impl_->renderer.invalidateScreen();
        // The back buffer still holds the picture on screen: swapping it shows
        // nothing new and lets the driver give the buffers the window's size.
        if (impl_->copySubBuffer) SDL_GL_SwapWindow(impl_->window.get());
    }
    Director::getInstance()->drawScene();
    // A frame like the one on screen leaves the window as it is.
    if (!impl_->renderer.frameChanged()) return;
    if (impl_->copySubBuffer) {
        impl_->copyRegions();
        return;
    }
    SDL_GL_SwapWindow(impl_->window.get());
    impl_->renderer.afterSwap();
}

void SdlPlatform::Impl::copyRegions() {
    // The drawable's size as this frame's updateSizes read it.
    const int w = shownW, h = shownH;
    // A box past the drawable is an X error that ends the program: clip to it.
    const auto copy = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
        if (x1 > x0 && y1 > y0) copySubBuffer(glxDisplay, glxDrawable, x0, y0, x1 - x0, y1 - y0);
    };
    if (renderer.lastFrameWhole()) {
        copy(0, 0, w, h);
        return;
    }
    for (const GlRenderer::PixelBox& b : renderer.getRedrawnBoxes()) copy(b.x0, b.y0, b.x1, b.y1);
}

bool SdlPlatform::saveScreenshot(const std::string& path) {
    if (!impl_->window || !impl_->renderer.isDrawing()) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window.get(), &w, &h);
    return RenderTexture::saveRunningScene(w, h, path);
}

std::unique_ptr<Platform> createSdlPlatform() { return std::make_unique<SdlPlatform>(); }

bool showErrorWindow(const std::string& title, const std::string& text) {
    // SDL shows it before (and without) its own initialisation.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
