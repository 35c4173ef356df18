/*
 * Forwards full-screen requests to the installed switch and answers false or does nothing without
 * one.
 */
#include "engine/device/WindowMode.h"

namespace engine {

namespace {
WindowMode::Switch& current() {
    static WindowMode::Switch modeSwitch;
    return modeSwitch;
}
}  // namespace

void WindowMode::install(Switch modeSwitch) { current() = std::move(modeSwitch); }
void WindowMode::uninstall() { current() = Switch{}; }
// Both functions must be set; a half-filled switch counts as none, so the callers below never
// invoke an empty function.
bool WindowMode::isAvailable() { return current().isFullscreen && current().setFullscreen; }
bool WindowMode::isFullscreen() { return isAvailable() && current().isFullscreen(); }

void WindowMode::setFullscreen(bool on) {
    if (isAvailable()) current().setFullscreen(on);
}

}  // namespace engine
