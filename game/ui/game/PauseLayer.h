#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/ui/front/KeyBackListener.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class Ref;
class Touch;
}

// The pause panel: the run's score, lives and shells, the sound switches, and
// the ways on: play, leave for the menu, the store, free gold.
class FocusGroup;

class PauseLayer : public engine::Layer, public KeyBackListener {
public:
    // Slide times in seconds.
    static constexpr float kMenuSlide = 0.2f;
    static constexpr float kPanelSlide = 0.3f;
    // The store is added to the running scene, not to this layer, so this order is among the
    // scene's children.
    static constexpr int kStoreZ = 11;

    // Made sliding in already.
    static PauseLayer* create() { return engine::makeAutoreleased<PauseLayer>(); }
    bool init() override;

    void showLayer();
    // Laid out in proportion, the panel centred again.
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;
    void onKeyBackHandler() override { onPlayCb(nullptr); }

    // `toggle` is the switch itself, whose state is read to set the sound, so it cannot be null.
    void onSound(engine::Ref* toggle);
    void onMusic(engine::Ref* toggle);
    // Only the first call of this or `onRestartCb` has an effect; the sender is ignored.
    void onPlayCb(engine::Ref* sender);
    void onRestartCb(engine::Ref* sender);
    void onStore(engine::Ref* sender);
    void onFreeGold(engine::Ref* sender);
    bool onTouchBeganHandler(engine::Touch* touch, engine::Event* event);

    engine::Menu* getTopMenu() const { return topMenu_; }
    engine::Node* getPanel() const { return panel_; }
    engine::LayerColor* getDimLayer() const { return dimLayer_; }
    engine::MenuItemToggle* getEffectToggle() const { return effectToggle_; }
    engine::MenuItemToggle* getMusicToggle() const { return musicToggle_; }
    engine::MenuItemSprite* getPlayButton() const { return playButton_; }
    engine::MenuItemSprite* getRestartButton() const { return restartButton_; }
    engine::MenuItemSprite* getStoreButton() const { return storeButton_; }
    // Null when the platform does not offer free gold or its button could not be made.
    engine::MenuItemSprite* getFreeGoldButton() const { return freeGoldButton_; }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Label* getLivesLabel() const { return livesLabel_; }
    engine::Label* getShellsLabel() const { return shellsLabel_; }
    // True from Play or leave on: the panel is going.
    bool isLeaving() const { return leaving_; }
    FocusGroup* getFocus() const { return focus_; }

private:
    // Children of the layer (or of its panel).
    engine::Menu* topMenu_ = nullptr;
    // Anchored at its lower left corner, which any new position has to allow for.
    engine::Node* panel_ = nullptr;
    engine::LayerColor* dimLayer_ = nullptr;
    engine::MenuItemToggle* effectToggle_ = nullptr;
    engine::MenuItemToggle* musicToggle_ = nullptr;
    engine::MenuItemSprite* playButton_ = nullptr;
    engine::MenuItemSprite* restartButton_ = nullptr;
    engine::MenuItemSprite* storeButton_ = nullptr;
    engine::MenuItemSprite* freeGoldButton_ = nullptr;
    // The three value labels are filled from the run in `init`; `showLayer` does not refresh them.
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* livesLabel_ = nullptr;
    engine::Label* shellsLabel_ = nullptr;
    engine::RefPtr<engine::EventListener> touchListener_;
    // Set once and not cleared, so a panel that has begun to leave cannot be used again.
    bool leaving_ = false;
    FocusGroup* focus_ = nullptr;  // a child
};
