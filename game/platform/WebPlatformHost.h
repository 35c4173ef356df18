#pragma once
#include "game/platform/DesktopPlatformHost.h"

// The browser's answers: as the desktop's, but a page is not quit, so Back on
// the menu asks nothing (no exit question, no "quit").
class WebPlatformHost : public DesktopPlatformHost {
public:
    void showExitView() override {}
};
