#pragma once
#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Node;
}
class FocusGroup;

// Over a replay being watched: the mark that it is one, pause, 1x/2x/4x and
// Back; the end of the recording or why it was stopped. The player's taps go
// to these controls only: the panels the recorded run shows (relive, game
// over) take none. In the menu's demo: a "demo" caption, and any input ends it.
class ReplayLayer : public engine::Layer {
public:
    static ReplayLayer* create() { return engine::makeAutoreleased<ReplayLayer>(); }
    ~ReplayLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onBackCb();
    void onPauseCb();
    void onSpeedCb();
    // Follows the replay: its speed, pause, end or divergence.
    void refresh();

    engine::Label* getMark() const { return mark_; }
    engine::Label* getStatus() const { return status_; }
    engine::MenuItemSprite* getBackButton() const { return backButton_; }
    engine::MenuItemSprite* getPauseButton() const { return pauseButton_; }
    engine::MenuItemSprite* getSpeedButton() const { return speedButton_; }

private:
    void showMessage(const std::string& text);
    void showEnd();  // the run is over: its end panel has the middle of the screen
    void quietPanels();

    engine::Label* mark_ = nullptr;  // children
    engine::Label* status_ = nullptr;
    engine::Label* speedLabel_ = nullptr;
    engine::Node* message_ = nullptr;
    engine::MenuItemSprite* backButton_ = nullptr;
    engine::MenuItemSprite* pauseButton_ = nullptr;
    engine::MenuItemSprite* speedButton_ = nullptr;
    engine::Node* playPicture_ = nullptr;
    engine::Menu* menu_ = nullptr;
    FocusGroup* focus_ = nullptr;  // a child
    engine::RefPtr<engine::EventListener> keyListener_;
    engine::RefPtr<engine::EventListener> touchListener_;
    bool demo_ = false;
    bool leaving_ = false;
    bool ended_ = false;
    int shownSpeed_ = 0;
    int shownPaused_ = -1;
    int shownSecond_ = -1;
};
