#pragma once
#include "engine/runtime/Platform.h"

namespace engine {

class Scene;

// A scene of the engine itself (sprites, shapes, a clipped disc, a nine-slice,
// a gradient), shown by `cloudstep` until the game's scenes exist.
Scene* createEngineTestScene();
// Runs it in the window until Escape or the close button; returns frames run.
unsigned long runEngineTestScene(Platform& platform);

}  // namespace engine
