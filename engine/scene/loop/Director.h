#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Scene;
class Node;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;

enum class ResolutionPolicy { FIXED_HEIGHT, FIXED_WIDTH, SHOW_ALL, EXACT_FIT };

// Owns the running scene and the frame step. A driver (window or headless) calls
// mainLoop(dt) once per frame; everything else reads time from it.
class Director {
public:
    static Director* getInstance();

    // Scenes: a replacement takes effect at the start of the next frame, so a
    // frame never shows half a switch.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }

    // One frame: main-thread functions, scene switch, scheduler (actions and
    // timers), then the autorelease pool is drained. Drawing is the driver's.
    void mainLoop(float dt);
    // True while mainLoop runs the frame's callbacks: input handled outside
    // it came from the player (or a driver standing in for one).
    bool isInMainLoop() const { return inMainLoop_ > 0; }
    // Runs fn once the current frame's callbacks are done (at once outside a
    // frame), so that what it builds starts on a frame boundary.
    void runAfterFrame(std::function<void()> fn);
    // The driver's loop calls stepFrame with the measured delta; a hook (a
    // replay: recorded steps, several per shown frame, none while paused)
    // may stand in for the plain mainLoop.
    void setFrameStepHook(std::function<void(float)> hook) { frameStepHook_ = std::move(hook); }
    bool hasFrameStepHook() const { return static_cast<bool>(frameStepHook_); }
    void stepFrame(float dt);
    // Draws the running scene through the current renderer, if any, and the
    // overlay over it while it is shown.
    void drawScene();
    // A screen drawn instead of the running scene while shown (a phone held
    // upright is asked to turn), over the whole frame: laid out for the
    // frame's shape at the design height (getOverlaySize), it runs its
    // actions whether shown or not. Null removes it.
    void setOverlay(Scene* overlay);
    Scene* getOverlay() const { return overlay_.get(); }
    void setOverlayShown(bool shown) { overlayShown_ = shown; }
    bool isOverlayShown() const { return overlayShown_ && overlay_; }
    Size getOverlaySize() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned getTotalFrames() const { return totalFrames_; }

    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // Window size in pixels; the design resolution maps it to points. When the
    // window changes while a scene runs, the scene is drawn as large as fits
    // between bars until the next frame begins, and then it is laid out again
    // for the new visible size (Scene::layOutFor), as if opened at that size.
    void setFrameSize(float width, float height);
    // A scene is being built: it is laid out for the window as it is now.
    void applyPendingFrameSize();
    // Where in the frame the scene is drawn, in pixels from the bottom left.
    Rect getViewportRect() const { return viewport_; }
    // A point of the frame given as fractions of its width and height (from the
    // top left), in the running scene's points.
    Vec2 normalisedToPoints(float x, float y) const;
    Size getFrameSize() const { return frameSize_; }
    // Lays out the scenes built from now on for `points` whatever the window,
    // drawn as large as fits between bars (a replay keeps the view it was
    // recorded with), until clearLayoutSize().
    void setLayoutSize(const Size& points);
    void clearLayoutSize();
    bool hasLayoutSize() const { return layoutSize_.width > 0; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    // Size of the visible area in points: with the fixed-height policy the height
    // is the design height and the width follows the aspect ratio, but never
    // below the design width: a frame narrower than the design's shape is
    // fitted by width instead, between bars above and below.
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Points per pixel conversions for input.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Vec2 convertToGL(const Vec2& windowPixel) const;  // window pixels (top-left origin) to points

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // Called when the app goes to the background and comes back.
    void setBackgroundHandlers(std::function<void()> onBackground, std::function<void()> onForeground);
    void enterBackground();
    void enterForeground();
    // The window asks the game to pause without going away (the browser left
    // full screen on Escape, which the page never sees as a key).
    void setPauseRequestHandler(std::function<void()> onPauseRequest) { onPauseRequest_ = std::move(onPauseRequest); }
    void requestPause() {
        if (onPauseRequest_) onPauseRequest_();
    }

    // Drops the scenes, timers, actions and listeners (tests, shutdown).
    void reset();

private:
    Director();
    void setNextScene();
    void updateWinSize();
    // The running scene takes the visible size of the window as it is now.
    void layOutRunningScene();
    // The scene drawn at the current scale, centred in the frame.
    void centreViewport();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<Scene> overlay_;
    bool overlayShown_ = false;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    std::function<void()> onBackground_, onForeground_;
    std::function<void()> onPauseRequest_;

    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0;
    unsigned totalFrames_ = 0;
    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    Size frameSize_{1024, 768};
    Rect viewport_{0, 0, 1024, 768};
    bool frameSizePending_ = false;
    Size layoutSize_{0, 0};
    int inMainLoop_ = 0;
    std::vector<std::function<void()>> afterFrame_;
    std::function<void(float)> frameStepHook_;
    Size designSize_{1024, 768};
    Size winSize_{1024, 768};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
