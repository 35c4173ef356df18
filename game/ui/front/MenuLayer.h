#pragma once
#include <vector>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/input/EventListener.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
class Event;
}

class FocusGroup;

// The title screen: the sky, the ground with the hero and a pacing hedgehog,
// the play button and the small buttons the platform allows.
class MenuLayer : public engine::Layer {
public:
    static constexpr const char* kHeroArmature = "hero_0";
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kTopMenuSlide = 500.0f;  // to the right
    static constexpr float kStageSlide = 500.0f;    // downwards
    static constexpr int kMainMenuZ = 99;

    static MenuLayer* create() { return engine::makeAutoreleased<MenuLayer>(); }
    MenuLayer();
    ~MenuLayer() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    void initMap();
    // The ground is tiled to the window's width and the hedgehog walks it:
    // both are laid again for a new size.
    void relayoutScreen(const engine::Size& from, const engine::Size& to) override;

    void onStore(engine::Ref* sender);
    void onFreeGold(engine::Ref* sender);
    void onStart(engine::Ref* sender);
    void onEditor(engine::Ref* sender);
    void onMore(engine::Ref* sender);
    void onHelp(engine::Ref* sender);
    // The store and help, once the files they share with play are here.
    void openStore();
    void openHelp();
    void onSetting(engine::Ref* sender);
    void onBook(engine::Ref* sender);
    void onReplays(engine::Ref* sender);
    void onKeyReleasedHandler(int keyCode, engine::Event* event);

    // Slides the controls and the ground away (for the store) and back.
    void hideLayer();
    void showLayer();
    void flipMonster(engine::Node* node);

    // Left alone this long, the menu shows a demo: a run the autopilot
    // recorded when the game was built.
    static constexpr float kIdleForDemo = 30.0f;
    void idleSchedule(float dt);
    void noteActivity() { idleTime_ = 0; }
    float getIdleTime() const { return idleTime_; }
    // Starts the next shipped demo; false when there is none to show.
    bool startDemo();

    engine::Menu* getTopMenu() const { return topMenu_; }
    engine::Menu* getMainMenu() const { return mainMenu_; }
    engine::Node* getStage() const { return stage_; }
    engine::Node* getHero() const { return hero_; }
    engine::Node* getHedgehog() const { return hedgehog_; }
    // The keyboard and gamepad focus of the menu's buttons: a new button joins
    // it with getFocus()->add(button) and is reached by the arrows from where it stands.
    FocusGroup* getFocus() const { return focus_; }

private:
    static std::string armatureFile();
    static constexpr int kGroundZ = -1;
    static constexpr int kHedgehogWalkTag = 0x4e6;
    void layGround();
    void walkHedgehog();
    void stepHeroPose(float dt);
    float heroPoseTime_ = 0;  // not yet shown in the hero's pose
    std::vector<engine::Node*> ground_;  // children of the stage

    // Children of the layer (or of the stage).
    engine::Menu* topMenu_ = nullptr;
    engine::Menu* mainMenu_ = nullptr;
    engine::Node* stage_ = nullptr;
    engine::Node* hero_ = nullptr;
    engine::Node* hedgehog_ = nullptr;
    FocusGroup* focus_ = nullptr;
    engine::RefPtr<engine::EventListener> keyListener_;
    engine::RefPtr<engine::EventListener> activityListener_;
    engine::RefPtr<engine::EventListener> activityKeys_;
    static constexpr int kActivityPriority = -200;  // before the focus's keys (-100)
    bool armatureRegistered_ = false;
    float idleTime_ = 0;
};
