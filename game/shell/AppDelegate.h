#pragma once
#include <memory>

#include "engine/scene/loop/Platform.h"

// The game's side of the app's life: launch, going to the background and
// coming back.
class AppDelegate {
public:
    static constexpr float kDesignWidth = 1024;
    static constexpr float kDesignHeight = 768;
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // view: the app's driver (window or headless), already initialised. With
    // none, launching makes a headless one and keeps it.
    explicit AppDelegate(engine::Platform* view = nullptr);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // What the view should be opened with: the window title and size (the
    // drawing context is asked for 5-6-5 colour, 24-bit depth, 8-bit stencil).
    static engine::PlatformConfig viewConfig();

    // Design resolution, player data, frame interval, background handlers,
    // then the first scene (splash or menu, as the platform says). False when
    // that scene could not be built: nothing runs then.
    bool applicationDidFinishLaunching();
    // Stops the frame loop, saves the player data, pauses all audio.
    void applicationDidEnterBackground();
    // Restarts the frame loop and resumes the audio.
    void applicationWillEnterForeground();

    engine::Platform* getView() const { return view_; }
    bool isInBackground() const { return background_; }

private:
    engine::Platform* view_ = nullptr;
    std::unique_ptr<engine::Platform> ownedView_;
    bool background_ = false;
};
