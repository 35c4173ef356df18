#pragma once
#include "engine/core/RefVector.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

// The menu's sky: a gradient, the rainbow and four clouds drifting right to
// left forever, each crossing at its own random pace, a window pixel at a time.
class MenuBgLayer : public engine::Layer {
public:
    static constexpr const char* kRainbow = "imgs/rainbow.png";
    static constexpr int kCloudCount = 4;

    static MenuBgLayer* create() { return engine::makeAutoreleased<MenuBgLayer>(); }
    bool init() override;

    // Puts the cloud beyond the right edge and starts its next crossing.
    void adjustCloud(engine::Node* cloud);

    const engine::RefVector<engine::Sprite>& getClouds() const { return clouds_; }

private:
    engine::RefVector<engine::Sprite> clouds_;
};
