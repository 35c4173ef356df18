#include "game/ui/front/ScreenshotScenes.h"

#include <functional>

#include "engine/core/Random.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/framework/ControlBindings.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTextureManager.h"
#include "game/ui/front/ControlsLayer.h"
#include "game/ui/front/HelpLayer.h"
#include "game/ui/front/PromptLayer.h"
#include "game/ui/front/SettingLayer.h"
#include "game/ui/front/store/StoreLayer.h"

namespace {

// Long enough for every entrance, and it leaves the help page's blinking
// hand in its shown half.
constexpr int kSettleFrames = 114;
constexpr float kStep = 1.0f / 60.0f;

// Opens its dialog when it reaches the stage (the dialogs add themselves to
// the running scene) and steps the clock until every entrance has ended.
class ShotScene : public engine::Scene {
public:
    std::function<void(engine::Scene*)> setup;

    void onEnterTransitionDidFinish() override {
        engine::Scene::onEnterTransitionDidFinish();
        if (!setup) return;
        auto open = std::move(setup);
        setup = nullptr;
        open(this);
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        for (int i = 0; i < kSettleFrames; ++i) scheduler->update(kStep);
    }
};

engine::Scene* makeShotScene(std::function<void(engine::Scene*)> setup) {
    // The menu scene loads the common sheet for good; a shot stands in for it.
    QZTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    engine::Random::seed(7);  // the same twinkles in every shot
    auto* scene = engine::makeAutoreleased<ShotScene>();
    if (!scene) return nullptr;
    // A sky like the menu's, so the dimming and the panels read as they do in play.
    if (auto* sky = engine::LayerGradient::create(engine::Color4B(96, 170, 235, 255), engine::Color4B(200, 232, 250, 255)))
        scene->addChild(sky, -10);
    scene->setup = std::move(setup);
    return scene;
}

}  // namespace

engine::Scene* makeStoreSceneForShot(int tab) {
    return makeShotScene([tab](engine::Scene* scene) {
        StoreLayer* store = StoreLayer::create();
        if (!store) return;
        scene->addChild(store);
        store->setToggleIndex(tab);
    });
}

engine::Scene* makeSettingSceneForShot(int page) {
    return makeShotScene([page](engine::Scene*) {
        if (SettingLayer* layer = SettingLayer::create()) layer->showLayer();
        if (page == 0) return;
        ControlsLayer* controls = ControlsLayer::create();
        if (!controls) return;
        controls->showLayer();
        if (page == 2) controls->startCapture(ControlBindings::JUMP, false);
    });
}

engine::Scene* makeHelpSceneForShot(int page) {
    return makeShotScene([page](engine::Scene*) {
        HelpLayer* layer = HelpLayer::create();
        if (!layer) return;
        layer->showLayer();
        if (layer->getPageView()) layer->getPageView()->setCurrentPageIndex(page);
    });
}

engine::Scene* makePromptSceneForShot() {
    return makeShotScene([](engine::Scene*) {
        PromptLayer* prompt = PromptLayer::create();
        if (!prompt) return;
        prompt->setContent(QZTextManager::getInstance()->getStringByName("prompt_no_money"));
        prompt->showPrompt();
    });
}
