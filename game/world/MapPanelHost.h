#pragma once
#include "game/hero/HeroHost.h"

// What the map panel asks of the play scene. It is the hero's host too: the
// panel hands it to the hero it creates, so the scene (or a headless harness)
// implements one interface for both. The panel itself only calls gameover(true)
// when the end boss dies; the joystick reset and the lost run come from the hero.
class MapPanelHost : public HeroHost {
public:
    ~MapPanelHost() override = default;
};
