#pragma once
#include <string>

namespace engine {
class Scene;
}

// A screen by name for --screenshot, built from the current player data and
// texts: "splash", "menu", "chapter", and "game", "pause", "relive",
// "gameover" (map of the player data), "store", "help", "settings", "prompt".
// nullptr for an unknown name or a screen that fails. Run it with
// Director::runWithScene and let a few frames pass before drawing.
engine::Scene* makeSceneForShot(const std::string& name);
