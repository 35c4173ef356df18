#pragma once
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"
#include "game/data/QZDataChangeListener.h"
#include "game/data/StoreCatalog.h"
#include "game/level/MapFacts.h"

namespace engine {
class ClippingNode;
class DrawNode;
class Menu;
class MenuItem;
class MenuItemSprite;
class Ref;
class Event;
}

class FocusGroup;

// The chapter map: six map buttons on an illustrated world, colour and
// animated when unlocked, grey and still when locked. An unlocked map zooms
// in through an iris into the play scene; a locked one offers to be bought.
class ChapterLayer : public engine::Layer, public QZDataChangeListener {
public:
    static constexpr int kMapCount = ::kMapCount;
    static constexpr int kMapPrice = StoreCatalog::kMapPrice;
    static constexpr float kZoomTime = 0.5f;
    static constexpr float kZoomScale = 3.0f;
    static constexpr float kIrisTime = 0.5f;
    static constexpr float kIrisHold = 0.5f;
    static constexpr float kIrisCloseTime = 0.1f;
    static constexpr float kIrisRadius = 85.0f;  // points, before the zoom
    static constexpr int kIrisPoints = 100;
    static constexpr float kCloudRingTurn = 100.0f;  // seconds per turn

    // Design positions (1024 x 768, y up) of the map buttons.
    static engine::Vec2 getMapDesignPosition(int map);
    // Drawing order of a map button: lower on screen is drawn over higher.
    static int getMapZOrder(int map);

    static ChapterLayer* create() { return engine::makeAutoreleased<ChapterLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Builds the iris disc and the clipping stage around it.
    engine::ClippingNode* cicle();
    // Rebuilds the six map buttons from the player data.
    void updateMenu();

    void onChapter(engine::Ref* sender);
    void onBuyMap();
    void onBackCallback(engine::Ref* sender);
    void onKeyReleasedHandler(int keyCode, engine::Event* event);
    void dataChangeHandler() override;

    engine::ClippingNode* getStage() const { return stage_; }
    engine::DrawNode* getIris() const { return iris_; }
    engine::Menu* getMapMenu() const { return mapMenu_; }
    engine::MenuItemSprite* getMapButton(int map) const;
    engine::MenuItemSprite* getBackButton() const { return backButton_; }
    int getMapToBuy() const { return mapToBuy_; }
    bool isStarting() const { return starting_; }
    // The keyboard and gamepad focus: the six maps in their order, then the back button.
    FocusGroup* getFocus() const { return focus_; }

private:
    void addDecorations(engine::Node* button, int map, bool locked);

    // Children (or grandchildren) of the layer.
    engine::ClippingNode* stage_ = nullptr;
    engine::DrawNode* iris_ = nullptr;
    engine::Menu* mapMenu_ = nullptr;
    engine::MenuItemSprite* backButton_ = nullptr;
    engine::RefPtr<engine::EventListener> keyListener_;
    FocusGroup* focus_ = nullptr;  // a child
    engine::RefVector<engine::MenuItem> myLevelButtons_;  // the "my levels" row's, in its order
    int mapToBuy_ = 0;
    bool starting_ = false;
};
