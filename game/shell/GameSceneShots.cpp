/*
 * Builds a play scene that reaches a chosen screen before its first drawn frame. A helper node is
 * hung in the scene, and when the scene has entered the stage it runs the world in fixed steps,
 * sets run data where a panel needs it and opens that panel. The steps run inside the enter
 * callback, so no frame is drawn between them.
 */
#include "game/shell/GameSceneShots.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/data/InGameData.h"
#include "game/shell/GameScene.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/ReliveLayer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kWorldSeconds = 1.5f;
constexpr float kPanelSeconds = 1.5f;
constexpr float kCountSeconds = 3.5f;  // the game-over count runs about 3 s

// Moves the clock before the scheduler in every step, so callbacks see the new time. 1.5 s takes
// about 90 steps of 1/60 s.
void advance(float seconds) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (float t = 0; t < seconds; t += kStep) {
        engine::Clock::advance(kStep);
        scheduler->update(kStep);
    }
}

// Plays the world and opens the panel once its scene is the running one.
class ShotStage : public engine::Node {
public:
    std::string panel;

    void onEnterTransitionDidFinish() override {
        engine::Node::onEnterTransitionDidFinish();
        GameScene* scene = GameScene::peekInstance();
        // The flag keeps a second enter from playing the world again.
        if (done_ || !scene || engine::Director::getInstance()->getRunningScene() != scene) return;
        done_ = true;
        advance(kWorldSeconds);
        InGameData* run = InGameData::getInstance();
        if (panel == "pause") {
            run->score = 1860;
            run->dataChanged();
            if (scene->getMainLayer()) scene->getMainLayer()->onPauseCb(nullptr);
            advance(kPanelSeconds);
        } else if (panel == "relive") {
            scene->gameover(false);
            // The relive panel opens only after its delay, so 1 s and then 1.5 s to settle are
            // run, 2.5 s together.
            advance(GameScene::kReliveDelay + kPanelSeconds);
        } else if (panel == "gameover") {
            // Set ahead of gameover, which creates its panel within the call.
            run->score = 1234;
            run->timeCount = 3725;
            scene->gameover(true);
            advance(kCountSeconds);
        } else if (panel == "gameover:lost") {
            // The last life lost, the relive refused.
            run->score = 1234;
            run->timeCount = 3725;
            scene->gameover(false);
            advance(GameScene::kReliveDelay + kPanelSeconds);
            // The cast gives null when no relive panel is up, and then nothing is refused.
            if (auto* relive = dynamic_cast<ReliveLayer*>(scene->getEndPanel())) relive->onCancelCb(nullptr);
            advance(kCountSeconds);
        }
    }

private:
    bool done_ = false;
};

}  // namespace

engine::Scene* makeGameSceneForShot(int mapIndex, const std::string& panel) {
    if (!panel.empty() && panel != "pause" && panel != "relive" && panel != "gameover" && panel != "gameover:lost") {
        engine::log("play scene shot: unknown panel '%s'", panel.c_str());
        return nullptr;
    }
    // Seeded before the scene is built, because building it already starts the run.
    engine::Random::seed(7);
    engine::Scene* scene = createGameSceneForMap(mapIndex);
    if (!scene) return nullptr;
    auto* stage = engine::makeAutoreleased<ShotStage>();
    stage->panel = panel;
    scene->addChild(stage);
    return scene;
}
