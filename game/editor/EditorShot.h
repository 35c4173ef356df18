#pragma once

namespace engine {
class Scene;
}

// The editor for --screenshot: a small piece of the player data's map with a
// gap, enemies, a board and a prize block, one enemy selected (its
// properties shown) and one standing over the gap (a fault marker).
// With `menuOpen` the bar's piece menu is open over it. `group` >= 0: nothing
// selected, that palette group shown with its keys (the bosses: 6); the name
// dialog of "Save as" with kNameDialogShot.
constexpr int kNameDialogShot = 100;
engine::Scene* makeEditorSceneForShot(bool menuOpen = false, int group = -1);
