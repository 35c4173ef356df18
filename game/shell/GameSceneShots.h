#pragma once
#include <string>

namespace engine {
class Scene;
}

// The play scene of a map for --screenshot: once it is on the stage the world
// runs for a moment (the hero lands) and then the panel named opens and
// settles, so the first drawn frame shows the screen at rest. panel is "" (the
// play screen), "pause", "relive" or "gameover" (a won run); nullptr for an
// unknown map or panel. Run it with Director::runWithScene.
engine::Scene* makeGameSceneForShot(int mapIndex, const std::string& panel);
