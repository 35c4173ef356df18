#pragma once
#include "engine/scene/Scene.h"

// Shown over the game while a phone is held upright: the menu's sky, its
// rainbow and clouds, a phone turning on its side and the words to do so.
// The game itself is laid out for landscape only.
class TurnPhoneScene : public engine::Scene {
public:
    static TurnPhoneScene* create();
    bool init() override;
    // Built again for the new shape.
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;

private:
    void build(const engine::Size& size);
};
