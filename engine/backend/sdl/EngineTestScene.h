#pragma once

namespace engine {

class Scene;

// A scene of the engine itself (sprites, shapes, a clipped disc, a nine-slice,
// a gradient): `--screenshot FILE --scene engine` shows it.
Scene* createEngineTestScene();

}  // namespace engine
