#pragma once
#include <functional>

namespace engine {

// Full screen or a window, for a settings screen: the driver of a window that
// can switch installs the switch while it runs; elsewhere (headless, a page)
// there is none and the game shows no such choice.
class WindowMode {
public:
    struct Switch {
        std::function<bool()> isFullscreen;
        std::function<void(bool)> setFullscreen;
    };

    static void install(Switch modeSwitch);
    static void uninstall();
    static bool isAvailable();
    static bool isFullscreen();
    // Nothing happens where no switch is installed.
    static void setFullscreen(bool on);
};

}  // namespace engine
