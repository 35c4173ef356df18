#include "engine/backend/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebFontRenderer.h"
#include "engine/backend/web/WebImageDecoder.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/device/AudioEngine.h"
#include "engine/device/TextEntry.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/FontRenderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "engine/scene/input/PadStick.h"
#include "engine/scene/input/Touch.h"
#include "engine/scene/loop/Director.h"

// In engine/backend/web/WebLibrary.js. toggle: leave full screen when in it.
extern "C" {
void cs_fullscreen(int toggle);
int cs_touch_screen();
void cs_text_entry_show(const char* textPtr);
void cs_text_entry_hide();
int cs_text_entry_active();
}

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kMouseTouchId = 0;
constexpr double kStickPress = 0.5, kStickRelease = 0.35;  // hysteresis keeps a resting stick quiet

// Engine key code of a DOM KeyboardEvent.code, -1 for keys the game does not know.
int keyCodeForDomCode(const char* code) {
    const std::string c = code;
    if (c.size() == 4 && c.compare(0, 3, "Key") == 0 && c[3] >= 'A' && c[3] <= 'Z') return KeyCode::A + (c[3] - 'A');
    if (c.size() == 6 && c.compare(0, 5, "Digit") == 0 && c[5] >= '0' && c[5] <= '9') return KeyCode::NUM_0 + (c[5] - '0');
    if (c.size() >= 2 && c[0] == 'F' && c.size() <= 3) {
        const int n = std::atoi(c.c_str() + 1);
        if (n >= 1 && n <= 12) return KeyCode::F1 + (n - 1);
    }
    if (c == "Escape" || c == "Backspace" || c == "BrowserBack") return KeyCode::BACK;
    if (c == "ContextMenu") return KeyCode::MENU;
    if (c == "Enter" || c == "NumpadEnter") return KeyCode::ENTER;
    if (c == "Space") return KeyCode::SPACE;
    if (c == "Minus" || c == "NumpadSubtract") return KeyCode::MINUS;
    if (c == "Tab") return KeyCode::TAB;
    if (c == "ArrowLeft") return KeyCode::LEFT_ARROW;
    if (c == "ArrowRight") return KeyCode::RIGHT_ARROW;
    if (c == "ArrowUp") return KeyCode::UP_ARROW;
    if (c == "ArrowDown") return KeyCode::DOWN_ARROW;
    return -1;
}

// A standard-mapping gamepad's buttons by where they sit (KeyCode::PAD_...),
// as the desktop reports a controller's; the game says what they do.
int keyCodeForGamepadButton(int button) {
    // The index is the button number of the standard mapping, so the order here matters: 0 is
    // PAD_A, 12 is PAD_UP, 16 is PAD_GUIDE. Higher numbers give -1, which key() drops.
    static constexpr int kCodes[] = {KeyCode::PAD_A, KeyCode::PAD_B, KeyCode::PAD_X, KeyCode::PAD_Y,
                                     KeyCode::PAD_LEFT_SHOULDER, KeyCode::PAD_RIGHT_SHOULDER,
                                     KeyCode::PAD_LEFT_TRIGGER, KeyCode::PAD_RIGHT_TRIGGER, KeyCode::PAD_BACK,
                                     KeyCode::PAD_START, KeyCode::PAD_LEFT_STICK, KeyCode::PAD_RIGHT_STICK,
                                     KeyCode::PAD_UP, KeyCode::PAD_DOWN, KeyCode::PAD_LEFT, KeyCode::PAD_RIGHT,
                                     KeyCode::PAD_GUIDE};
    return button >= 0 && button < static_cast<int>(std::size(kCodes)) ? kCodes[button] : -1;
}

struct QueuedEvent {
    enum Kind { KEY, TOUCH, RESIZE, VISIBILITY, FOCUS, LEFT_FULLSCREEN } kind;
    int code = 0;        // key code, or touch id of the page
    bool pressed = false;  // key down; page hidden; window blurred
    char typed = 0;        // a key's EventKeyboard::getTyped()
    TouchPhase phase = TouchPhase::BEGAN;
    float x = 0, y = 0;  // CSS pixels in the canvas
};

}  // namespace

struct WebPlatform::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GlRenderer renderer;
    bool mediaInstalled = false;
    bool background = false;
    // A phone held upright: the game waits behind the Director's overlay
    // (the game's notice to turn it) and takes no input.
    bool touchScreen = false;
    bool upright = false;
    void setUpright(bool on);
    bool hidden = false, blurred = false;
    // Full screen: in it now; had once (a player who left it is not asked
    // again by touches); left by our own toggle; when it was last asked for.
    bool fullscreen = false, hadFullscreen = false, ownExit = false;
    double lastFullscreenAsk = -1e9;
    bool swallowedEscape = false;  // the browser's own Escape out of full screen
    std::set<int> keysDown;        // as the game saw them: let go on blur
    double lastTime = 0;
    double cssW = 1, cssH = 1;
    std::vector<QueuedEvent> queue;
    RefPtr<Touch> mouse;
    bool mouseDown = false;
    std::map<int, RefPtr<Touch>> fingers;  // by the page's touch identifier
    int nextFingerId = 1;
    // Per gamepad: buttons held and the stick's arrow per axis (-1, 0, +1).
    struct Pad {
        std::vector<bool> buttons;
        int stickX = 0, stickY = 0;
    };
    std::map<int, Pad> pads;

    void updateSizes();
    Vec2 cssToPoints(float x, float y) const {
        return Director::getInstance()->normalisedToPoints(x / static_cast<float>(cssW), y / static_cast<float>(cssH));
    }
    void key(int code, bool pressed, char typed = 0) {
        if (code >= 0) Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed, typed);
    }
    void heldKey(int code, bool pressed, char typed = 0) {
        // A release without its press (the press went to the browser) is not the game's.
        if (pressed ? !keysDown.insert(code).second : keysDown.erase(code) == 0) return;
        key(code, pressed, typed);
    }
    void updateBackground();
    void dispatch(TouchPhase phase, Touch* touch) {
        Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, std::vector<Touch*>{touch});
    }
    void handle(const QueuedEvent& e);
    void pollGamepads();
    void stickAxis(int& state, double value, int negativeKey, int positiveKey);
    void requestFullscreen(bool toggle);
    void askFullscreenOnGesture();
};

namespace {

// The callbacks are plain functions and find the platform here. init() sets it before registering
// them and shutdown() clears it after removing them; while it is null they do nothing.
WebPlatform::Impl* gImpl = nullptr;

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!gImpl) return EM_FALSE;
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (std::strcmp(e->code, "F11") == 0) {
        if (pressed && !e->repeat) gImpl->requestFullscreen(true);
        return EM_TRUE;
    }
    if (std::strcmp(e->code, "Escape") == 0 && (gImpl->fullscreen || gImpl->swallowedEscape)) {
        // In full screen Escape is the browser's way out of it; the pause comes
        // with the change of full screen, not from the key.
        gImpl->swallowedEscape = pressed;
        return EM_TRUE;
    }
    const int code = keyCodeForDomCode(e->code);
    // The browser's own keys and shortcuts (Ctrl+R, Alt+Left, ...) keep working.
    if (code < 0 || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    // While the device's field takes a name, what types goes to it (the game
    // hears it as the field's text); Enter, Escape and the arrows stay the game's.
    if (cs_text_entry_active() && code != KeyCode::ENTER && code != KeyCode::TAB && code != KeyCode::UP_ARROW &&
        code != KeyCode::DOWN_ARROW && std::strcmp(e->code, "Escape") != 0)
        return EM_FALSE;
    if (!e->repeat) {
        QueuedEvent q{QueuedEvent::KEY, code, pressed};
        if (std::strcmp(e->code, "Backspace") == 0) q.typed = '\b';
        else if (code == KeyCode::MINUS) q.typed = std::strcmp(e->key, "_") == 0 ? '_' : '-';
        gImpl->queue.push_back(q);
    }
    return EM_TRUE;  // no scrolling the page with the arrows or Space
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Only the primary button counts. Plain moves report button 0 too, so they pass; handle()
    // drops those that come without a press.
    if (!gImpl || e->button != 0) return EM_FALSE;
    QueuedEvent q{QueuedEvent::TOUCH, kMouseTouchId};
    q.phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? TouchPhase::BEGAN : type == EMSCRIPTEN_EVENT_MOUSEUP ? TouchPhase::ENDED : TouchPhase::MOVED;
    q.x = static_cast<float>(e->targetX);
    q.y = static_cast<float>(e->targetY);
    gImpl->queue.push_back(q);
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!gImpl) return EM_FALSE;
    // A touch's end counts as the player's gesture (its start does not).
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) gImpl->askFullscreenOnGesture();
    TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? TouchPhase::BEGAN
                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::MOVED
                       : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::ENDED
                                                            : TouchPhase::CANCELLED;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        QueuedEvent q{QueuedEvent::TOUCH, static_cast<int>(t.identifier) + 1};  // 0 is the mouse
        q.phase = phase;
        q.x = static_cast<float>(t.targetX);
        q.y = static_cast<float>(t.targetY);
        gImpl->queue.push_back(q);
    }
    return EM_TRUE;  // no emulated mouse events after a touch
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (gImpl) gImpl->queue.push_back({QueuedEvent::RESIZE});
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // At once, not at the next frame: a hidden page gets no frames, and the
    // game saves as it goes to the background.
    if (gImpl) gImpl->handle({QueuedEvent::VISIBILITY, 0, e->hidden != 0});
    return EM_FALSE;
}

EM_BOOL onOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
    if (gImpl) gImpl->queue.push_back({QueuedEvent::RESIZE});
    return EM_FALSE;
}

EM_BOOL onFullscreen(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    if (!gImpl) return EM_FALSE;
    const bool now = e->isFullscreen != 0;
    if (now) gImpl->hadFullscreen = true;
    // Left by the browser (Escape, its own button), not by F11: the game pauses too.
    if (gImpl->fullscreen && !now && !gImpl->ownExit) gImpl->queue.push_back({QueuedEvent::LEFT_FULLSCREEN});
    if (!now) gImpl->ownExit = false;
    gImpl->fullscreen = now;
    gImpl->queue.push_back({QueuedEvent::RESIZE});
    return EM_FALSE;
}

EM_BOOL onFocusChange(int type, const EmscriptenFocusEvent*, void*) {
    if (gImpl) gImpl->queue.push_back({QueuedEvent::FOCUS, 0, type == EMSCRIPTEN_EVENT_BLUR});
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    log("WebPlatform: the WebGL context was lost");
    return EM_FALSE;
}

}  // namespace

WebPlatform::WebPlatform() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr needs. After an explicit shutdown() the
// second run finds the media flag and context already cleared.
WebPlatform::~WebPlatform() { shutdown(); }

GlRenderer* WebPlatform::getRenderer() const { return &impl_->renderer; }

bool WebPlatform::init(const PlatformConfig&) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;  // clipping nodes
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    impl_->context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (impl_->context <= 0) {
        log("WebPlatform: no WebGL 2 context on %s", kCanvas);
        return false;
    }
    emscripten_webgl_make_context_current(impl_->context);
    if (!impl_->renderer.init()) {
        shutdown();
        return false;
    }
    gImpl = impl_.get();
    Director* director = Director::getInstance();
    director->setRenderer(&impl_->renderer);
    impl_->mouse = new Touch();
    impl_->mouse->release();  // RefPtr holds the one reference
    impl_->touchScreen = cs_touch_screen() != 0;
    impl_->updateSizes();

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    // Moves and releases outside the canvas still belong to the press.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onFullscreen);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, onOrientation);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocusChange);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onFocusChange);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE,
                                             reinterpret_cast<em_webgl_context_callback>(onContextLost));
    installWebMediaBackends();
    impl_->mediaInstalled = true;
    impl_->lastTime = emscripten_get_now();
    return true;
}

void WebPlatform::shutdown() {
    if (impl_->mediaInstalled) removeWebMediaBackends();
    impl_->mediaInstalled = false;
    if (gImpl == impl_.get()) {
        // Removes all listeners registered through html5.h, not just those from init().
        emscripten_html5_remove_all_event_listeners();
        gImpl = nullptr;
    }
    Director* director = Director::getInstance();
    // A renderer that someone else has set in the meantime stays in place.
    if (director->getRenderer() == &impl_->renderer) director->setRenderer(nullptr);
    impl_->fingers.clear();
    if (impl_->context > 0) {
        // The renderer goes before the context, since releasing GL objects needs a live one.
        impl_->renderer.shutdown();
        emscripten_webgl_destroy_context(impl_->context);
        impl_->context = 0;
    }
}

void WebPlatform::Impl::updateSizes() {
    // The page lays the canvas out to fill the window; its backing store
    // follows at the device's pixel ratio so nothing is scaled up blurred.
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    if (w <= 0 || h <= 0) return;
    cssW = w;
    cssH = h;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = static_cast<int>(std::lround(w * ratio)), ph = static_cast<int>(std::lround(h * ratio));
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    // The running screen is laid out for the new size at the next frame.
    Director::getInstance()->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    setUpright(touchScreen && ph > pw);
    renderer.followDirectorViewport();
}

void WebPlatform::Impl::setUpright(bool on) {
    if (on == upright) return;
    upright = on;
    Director* director = Director::getInstance();
    if (on) {
        // Fingers down now are let go: nothing stays held while the game waits.
        for (auto& [id, touch] : fingers) dispatch(TouchPhase::CANCELLED, touch.get());
        fingers.clear();
        nextFingerId = 1;
        if (mouseDown) dispatch(TouchPhase::CANCELLED, mouse.get());
        mouseDown = false;
    }
    director->setOverlayShown(on);
    renderer.invalidateScreen();
    // As if the page went away and came back: a run pauses, the music waits.
    if (background) return;
    if (on) {
        director->enterBackground();
        WebStorage::syncNow();
    } else {
        lastTime = emscripten_get_now();
        director->enterForeground();
    }
}



void WebPlatform::Impl::requestFullscreen(bool toggle) {
    // The whole page goes full screen (the canvas fills it); a browser that
    // refuses is no error, the game goes on in the window.
    if (toggle && fullscreen) ownExit = true;
    cs_fullscreen(toggle ? 1 : 0);
}

void WebPlatform::Impl::askFullscreenOnGesture() {
    // Until the browser grants it once: a refusal is asked again at a later
    // touch, not at every one of a burst.
    constexpr double kAskAgainMs = 1500;
    const double now = emscripten_get_now();
    if (fullscreen || hadFullscreen || now - lastFullscreenAsk < kAskAgainMs) return;
    lastFullscreenAsk = now;
    requestFullscreen(false);
}

void WebPlatform::Impl::updateBackground() {
    const bool away = hidden || blurred;
    if (away && !background) {
        background = true;
        Director::getInstance()->enterBackground();
        WebStorage::syncNow();
    } else if (!away && background) {
        background = false;
        lastTime = emscripten_get_now();  // the time away is not a frame step
        // Upright, the game waits on behind its notice to turn the phone.
        if (!upright) Director::getInstance()->enterForeground();
    }
}

void WebPlatform::Impl::handle(const QueuedEvent& e) {
    switch (e.kind) {
        case QueuedEvent::KEY:
            heldKey(e.code, e.pressed, e.typed);
            break;
        case QueuedEvent::FOCUS:
            if (e.pressed) {
                // Keys held as the window loses focus never come up here: they are let go now.
                const std::set<int> held = keysDown;
                for (int code : held) heldKey(code, false);
            }
            blurred = e.pressed;
            updateBackground();
            break;
        case QueuedEvent::LEFT_FULLSCREEN:
            Director::getInstance()->requestPause();
            break;
        case QueuedEvent::RESIZE:
            updateSizes();
            break;
        case QueuedEvent::VISIBILITY:
            hidden = e.pressed;
            updateBackground();
            break;
        case QueuedEvent::TOUCH: {
            if (upright) break;
            const Vec2 at = cssToPoints(e.x, e.y);
            if (e.code == kMouseTouchId) {
                if (e.phase == TouchPhase::BEGAN) {
                    if (mouseDown) break;
                    mouseDown = true;
                    mouse->start(kMouseTouchId, at);
                } else {
                    if (!mouseDown) break;
                    if (e.phase == TouchPhase::ENDED) mouseDown = false;
                    mouse->setTouchInfo(kMouseTouchId, at);
                }
                dispatch(e.phase, mouse.get());
                break;
            }
            if (e.phase == TouchPhase::BEGAN) {
                RefPtr<Touch> touch(new Touch());
                touch->release();
                // Small stable ids while the finger is down; the mouse is 0.
                touch->start(nextFingerId++, at);
                fingers[e.code] = touch;
                dispatch(TouchPhase::BEGAN, touch.get());
                break;
            }
            auto it = fingers.find(e.code);
            if (it == fingers.end()) break;
            RefPtr<Touch> touch = it->second;
            touch->setTouchInfo(touch->getId(), at);
            if (e.phase == TouchPhase::ENDED || e.phase == TouchPhase::CANCELLED) {
                fingers.erase(it);
                if (fingers.empty()) nextFingerId = 1;
            }
            dispatch(e.phase, touch.get());
            break;
        }
    }
}

// Turns one stick axis into key presses and releases; state remembers which arrow is held between
// polls, so each axis needs its own.
void WebPlatform::Impl::stickAxis(int& state, double value, int negativeKey, int positiveKey) {
    stepStickAxis(state, value, kStickPress, kStickRelease, negativeKey, positiveKey,
                  [this](int code, bool down) { key(code, down); });
}

void WebPlatform::Impl::pollGamepads() {
    // Takes the snapshot that the count and status calls below read, so it must come first in each
    // poll.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) {
            auto gone = pads.find(i);
            // A slot that never had a pad has nothing to let go of.
            if (gone == pads.end()) continue;
            // A pad unplugged mid-press lets go of what it held.
            for (size_t b = 0; b < gone->second.buttons.size(); ++b)
                if (gone->second.buttons[b]) key(keyCodeForGamepadButton(static_cast<int>(b)), false);
            // A value of 0 stands for a centred stick, which releases an arrow still held.
            stickAxis(gone->second.stickX, 0, KeyCode::PAD_STICK_LEFT, KeyCode::PAD_STICK_RIGHT);
            stickAxis(gone->second.stickY, 0, KeyCode::PAD_STICK_UP, KeyCode::PAD_STICK_DOWN);
            pads.erase(gone);
            continue;
        }
        // A pad seen for the first time starts with nothing held, so a button already down is
        // reported as a press.
        Pad& pad = pads[i];
        pad.buttons.resize(static_cast<size_t>(state.numButtons), false);
        for (int b = 0; b < state.numButtons; ++b) {
            const bool down = state.digitalButton[b] != 0;
            // Button state is polled, not sent as events; comparing it with the last poll gives
            // one press and one release, however many frames the button is held.
            if (down != pad.buttons[b]) key(keyCodeForGamepadButton(b), down);
            pad.buttons[b] = down;
        }
        if (state.numAxes >= 2) {
            stickAxis(pad.stickX, state.axis[0], KeyCode::PAD_STICK_LEFT, KeyCode::PAD_STICK_RIGHT);
            stickAxis(pad.stickY, state.axis[1], KeyCode::PAD_STICK_UP, KeyCode::PAD_STICK_DOWN);  // y grows downwards
        }
    }
}

bool WebPlatform::processEvents() {
    if (impl_->context <= 0) return false;
    // Handling may queue more (a key that opens a screen does not); take a copy.
    std::vector<QueuedEvent> events;
    events.swap(impl_->queue);
    for (const QueuedEvent& e : events) impl_->handle(e);
    // Not every change of the canvas comes as an event (a page's own layout,
    // a phone's bars): its size is looked at every frame.
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    if (w > 0 && h > 0 && (w != impl_->cssW || h != impl_->cssH)) impl_->updateSizes();
    impl_->pollGamepads();
    return true;
}

// Each call moves lastTime on, so it belongs once in a frame; a second call would return almost 0.
// A gap of 16 ms gives 0.016, one of 3 seconds gives 0.25.
float WebPlatform::nextFrameDelta() {
    // The browser paces frames (requestAnimationFrame); the step is the time between them.
    const double now = emscripten_get_now();
    double elapsed = (now - impl_->lastTime) / 1000.0;
    impl_->lastTime = now;
    if (elapsed < 0) elapsed = 0;
    // A long stall (a tab in the background, a debugger) must not throw the world a huge step.
    return static_cast<float>(elapsed > 0.25 ? 0.25 : elapsed);
}

void WebPlatform::present() {
    if (impl_->context <= 0 || impl_->background) return;
    // Repeated each frame, so the renderer's viewport matches the Director's before the scene is
    // drawn.
    impl_->renderer.followDirectorViewport();
    Director::getInstance()->drawScene();
    // The browser shows the canvas when the frame's callback returns.
}

bool WebPlatform::saveScreenshot(const std::string& path) {
    if (impl_->context <= 0 || !impl_->renderer.isDrawing()) return false;
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return RenderTexture::saveRunningScene(w, h, path);
}

void installWebMediaBackends() {
    FontRenderer::setInstance(createWebFontRenderer());
    AudioEngine::setBackend(createWebAudioBackend());
    Image::setDecoder(decodeImageWithStb);
    FileUtils::getInstance()->setOnDemand(fetchAssetOnDemand);
    AssetPacks::setSource(requestPackOnDemand);
    TextEntry::setSource({[](const std::string& text) { cs_text_entry_show(text.c_str()); }, [] { cs_text_entry_hide(); }});
}

void removeWebMediaBackends() {
    FontRenderer::setInstance(nullptr);
    AudioEngine::setBackend(nullptr);
    Image::setDecoder(nullptr);
    FileUtils::getInstance()->setOnDemand(nullptr);
    AssetPacks::setSource(nullptr);
    TextEntry::setSource({});
}

std::unique_ptr<Platform> createWebPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace engine

// What the device's text field holds now (WebLibrary.js, on every change).
extern "C" EMSCRIPTEN_KEEPALIVE void cs_text_entry_changed(const char* text) {
    engine::TextEntry::textChanged(text ? text : "");
}
