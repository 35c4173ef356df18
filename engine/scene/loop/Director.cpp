/*
 * Runs the game frame by frame and maps the window's pixels to the scene's points. stepFrame()
 * leads to mainLoop(), which brings in a waiting scene, lays it out, advances the clock and
 * scheduler, runs deferred functions and empties the autorelease pool; drawScene() is a separate
 * call that draws the result. While a scene is running, its replacement and a new window size wait
 * for the start of the next frame. The sizing methods keep winSize_, the scales and viewport_ in
 * step, and the two conversions to points depend on all of them.
 */
#include "engine/scene/loop/Director.h"

#include <algorithm>
#include <climits>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/resources/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/actions/ActionManager.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/loop/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    static Director* director = new Director();  // lives for the process; never torn down mid-exit
    return director;
}

Director::Director() {
    scheduler_ = makeRef<Scheduler>();
    actionManager_ = makeRef<ActionManager>();
    eventDispatcher_ = makeRef<EventDispatcher>();
    ActionManager* am = actionManager_.get();
    scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
    updateWinSize();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // With nothing running there is no frame to wait for, so the first scene enters before this
    // call returns.
    nextScene_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == runningScene_.get()) return;
    // The last call before the switch wins; a scene replaced while still waiting is never entered.
    nextScene_ = scene;
}

void Director::setNextScene() {
    // Taken and cleared before any callback runs, so a replaceScene() made from onExit() or
    // onEnter() stays queued for the next frame instead of being wiped here.
    RefPtr<Scene> next = nextScene_;
    nextScene_ = nullptr;
    if (!next) return;
    RefPtr<Scene> old = runningScene_;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    // `old` is released here, after the new scene is on the stage.
}

void Director::mainLoop(float dt) {
    if (ending_) return;
    deltaTime_ = dt;
    ++inMainLoop_;
    if (nextScene_) setNextScene();
    // On a frame boundary, before anything of the frame runs.
    layOutRunningScene();
    // Pausing stops only the clock and the scheduler, and with it the actions; scene changes,
    // layout and deferred functions still go on.
    if (!paused_) {
        Clock::advance(dt);
        scheduler_->update(dt);
    }
    --inMainLoop_;
    // Built between frames, as it would be outside one.
    while (!afterFrame_.empty()) {
        std::vector<std::function<void()>> pending;
        // Moved out before the walk, so a function that calls reset(), which clears afterFrame_,
        // does not destroy the list being iterated.
        pending.swap(afterFrame_);
        for (auto& fn : pending) fn();
    }
    // A scene chosen during this frame's callbacks shows from the next frame.
    ++totalFrames_;
    AutoreleasePool::getInstance().clear();
}

void Director::runAfterFrame(std::function<void()> fn) {
    if (!fn) return;
    if (inMainLoop_ > 0)
        afterFrame_.push_back(std::move(fn));
    else
        fn();
}

void Director::stepFrame(float dt) {
    if (frameStepHook_) {
        // The hook may remove itself: keep it alive for this call.
        std::function<void(float)> hook = frameStepHook_;
        // The hook stands in for mainLoop(): the frame advances only if the hook calls it.
        hook(dt);
    } else {
        mainLoop(dt);
    }
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    // A shown overlay replaces the scene on screen, which is then neither visited nor sorted.
    if (isOverlayShown()) {
        if (renderer_->isDrawing()) overlay_->visit(renderer_, AffineTransform::identity(), false);
        renderer_->endFrame();
        return;
    }
    if (runningScene_) {
        // A renderer that draws nothing (headless) needs no walk of the scene,
        // only the order a walk would leave behind.
        if (renderer_->isDrawing())
            runningScene_->visit(renderer_, AffineTransform::identity(), false);
        else
            runningScene_->sortTree();
    }
    renderer_->endFrame();
}

Size Director::getOverlaySize() const {
    // Design height with the window's proportions: a 2000 by 1000 window and a design height of
    // 500 give 1000 by 500.
    return Size(frameSize_.width * designSize_.height / frameSize_.height, designSize_.height);
}

void Director::setOverlay(Scene* overlay) {
    if (overlay == overlay_.get()) return;
    if (RefPtr<Scene> old = overlay_) {
        old->onExit();
        old->cleanup();
    }
    overlay_ = overlay;
    if (!overlay_) return;
    // Laid out before onEnter(), so the overlay enters at its final size.
    overlay_->layOutFor(getOverlaySize());
    overlay_->onEnter();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    if (frameSize_.width == width && frameSize_.height == height) return;
    frameSize_ = Size(width, height);
    if (hasLayoutSize()) {
        scaleX_ = scaleY_ = std::min(frameSize_.width / winSize_.width, frameSize_.height / winSize_.height);
        centreViewport();
        return;
    }
    if (!runningScene_) {
        updateWinSize();
        return;
    }
    // Until the scene is laid out again at the next frame: as large as fits.
    frameSizePending_ = true;
    // winSize_ still holds the old size here, so the smaller ratio fits it whole. With 960 by 640
    // points in a 1920 by 960 window the ratios are 2 and 1.5; 1.5 gives a viewport of 1440 by
    // 960, starting 240 pixels from the left.
    scaleX_ = scaleY_ = std::min(frameSize_.width / winSize_.width, frameSize_.height / winSize_.height);
    centreViewport();
}

void Director::layOutRunningScene() {
    if (hasLayoutSize()) return;
    // Goes first, so that the scene below is laid out for the new winSize_.
    if (frameSizePending_) applyPendingFrameSize();
    if (runningScene_) runningScene_->layOutFor(winSize_);
    if (overlay_) overlay_->layOutFor(getOverlaySize());
}

void Director::centreViewport() {
    const float w = winSize_.width * scaleX_, h = winSize_.height * scaleY_;
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

void Director::setLayoutSize(const Size& points) {
    if (points.width <= 0 || points.height <= 0) return;
    layoutSize_ = points;
    winSize_ = points;
    scaleX_ = scaleY_ = std::min(frameSize_.width / winSize_.width, frameSize_.height / winSize_.height);
    centreViewport();
}

void Director::clearLayoutSize() {
    if (!hasLayoutSize()) return;
    // Zeroed before applyPendingFrameSize(), which does nothing while a layout size is set.
    layoutSize_ = Size(0, 0);
    // The next scene built is laid out for the window again.
    frameSizePending_ = true;
    if (!runningScene_) applyPendingFrameSize();
}

void Director::applyPendingFrameSize() {
    if (!frameSizePending_ || hasLayoutSize()) return;
    frameSizePending_ = false;
    updateWinSize();
}

Vec2 Director::normalisedToPoints(float x, float y) const {
    // x and y are fractions of the window with y running down, hence the flip. With a 1920 by 960
    // window, a viewport starting at (240, 0) and a scale of 1.5, (0.5, 0.25) becomes pixels (720,
    // 720) and points (480, 480). Places in the side bars fall outside 0 to winSize_.
    const float px = x * frameSize_.width - viewport_.origin.x;
    const float py = (1 - y) * frameSize_.height - viewport_.origin.y;
    return Vec2(px / scaleX_, py / scaleY_);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateWinSize();
}

void Director::updateWinSize() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::FIXED_HEIGHT:
            if (sx < sy) {
                // Narrower than the design: never squeezed, fitted by width.
                winSize_ = designSize_;
                scaleX_ = scaleY_ = sx;
            } else {
                // A wider window shows more points across: a 960 by 640 design in a 1920 by 960
                // window gives 1280 by 640 points at scale 1.5.
                winSize_ = Size(frameSize_.width / sy, designSize_.height);
                scaleX_ = scaleY_ = sy;
            }
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            // Height follows the window here, and may drop below the design's: the same window
            // gives 960 by 480 points at scale 2.
            winSize_ = Size(designSize_.width, frameSize_.height / sx);
            scaleX_ = scaleY_ = sx;
            break;
        case ResolutionPolicy::SHOW_ALL:
        case ResolutionPolicy::EXACT_FIT:
            winSize_ = designSize_;
            scaleX_ = policy_ == ResolutionPolicy::EXACT_FIT ? sx : std::min(sx, sy);
            scaleY_ = policy_ == ResolutionPolicy::EXACT_FIT ? sy : std::min(sx, sy);
            break;
    }
    centreViewport();
}

Vec2 Director::convertToGL(const Vec2& windowPixel) const {
    return Vec2((windowPixel.x - viewport_.origin.x) / scaleX_,
                (frameSize_.height - windowPixel.y - viewport_.origin.y) / scaleY_);
}

void Director::setBackgroundHandlers(std::function<void()> onBackground, std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
}

void Director::enterBackground() {
    if (onBackground_) onBackground_();
}

void Director::enterForeground() {
    if (onForeground_) onForeground_();
}

void Director::reset() {
    // Scenes leave first, while the actions, scheduled callbacks and listeners they may want to
    // undo still exist; the wholesale removal below catches the rest. The design size, layout
    // size, renderer and background handlers are kept.
    nextScene_ = nullptr;
    setOverlay(nullptr);
    overlayShown_ = false;
    if (RefPtr<Scene> old = runningScene_) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        runningScene_ = nullptr;
    }
    AutoreleasePool::getInstance().clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    // unscheduleAll() also dropped the action manager's own update, so it is scheduled again as in
    // the constructor; without it no action would advance.
    ActionManager* am = actionManager_.get();
    scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
    eventDispatcher_->removeAllEventListeners();
    paused_ = false;
    ending_ = false;
    totalFrames_ = 0;
    afterFrame_.clear();
    frameStepHook_ = nullptr;
    applyPendingFrameSize();  // no scene keeps an old size now
}

}  // namespace engine
