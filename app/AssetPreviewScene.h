#pragma once

namespace engine {
class Scene;
}

// A review screen of the built assets: interface frames from the sheets, the
// same line in all six languages, and a frame drawn plain and through the grey
// shader. `cloudstep --screenshot FILE --scene assets` shows it.
engine::Scene* createAssetPreviewScene();
