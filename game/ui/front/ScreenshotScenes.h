#pragma once

namespace engine {
class Scene;
}

// Scenes that show one front-end dialog at rest, for --screenshot. Each loads
// the sheets it needs, puts a sky behind the dialog and, once the scene is on
// the stage, plays the dialog's entrance to its end, so the first drawn frame
// already shows the settled screen. Run them with Director::runWithScene.
// The player data and the texts are the current ones (set the language and
// the settings file before).
engine::Scene* makeStoreSceneForShot(int tab);  // 0 maps, 1 props, 2 equipment, 3 skins
// page: 0 the settings, 1 the controls page, 2 the controls page waiting for
// the new jump key.
engine::Scene* makeSettingSceneForShot(int page = 0);
engine::Scene* makeHelpSceneForShot(int page = 0);
engine::Scene* makePromptSceneForShot();
