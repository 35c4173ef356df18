#include "PlayFixture.h"
#include "game/ui/front/store/StoreLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/PauseLayer.h"
#include "game/ui/game/ReliveLayer.h"

// Deaths, pauses, relives and the store in every order a player can press
// them: after each step at most one panel is up and the world runs exactly
// when none is.

namespace {

enum class Step {
    DIE,          // the hero loses its last life
    WAIT,         // long enough for the relive panel to drop in
    ESCAPE,       // the Back key (Escape on the desktop)
    PAUSE_BUTTON, // a tap on the play layer's pause button
    PAUSE_CALL,   // the pause action as the keys call it, past any panel
    RELIVE_OK,
    RELIVE_CANCEL,
    PLAY,         // the pause panel's play button
    STORE,        // the pause panel's store button
    STORE_BACK,   // the store's back button
    BACKGROUND,   // the window loses focus
};

struct Expect {
    Step step;
    const char* panels;  // P pause, R relive, G game over, S store; in that order
    bool worldRuns;
};

struct Sequence {
    const char* name;
    std::vector<Expect> steps;
};

const char* stepName(Step s) {
    switch (s) {
        case Step::DIE: return "die";
        case Step::WAIT: return "wait";
        case Step::ESCAPE: return "escape";
        case Step::PAUSE_BUTTON: return "pause button";
        case Step::PAUSE_CALL: return "pause call";
        case Step::RELIVE_OK: return "relive ok";
        case Step::RELIVE_CANCEL: return "relive cancel";
        case Step::PLAY: return "play";
        case Step::STORE: return "store";
        case Step::STORE_BACK: return "store back";
        case Step::BACKGROUND: return "background";
    }
    return "?";
}

}  // namespace

class PanelSequenceTest : public PlayTest {
protected:
    template <typename T>
    T* openPanel() const {
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            auto* panel = dynamic_cast<T*>(child);
            if (!panel) continue;
            if constexpr (std::is_same_v<T, PauseLayer>) {
                if (panel->isLeaving()) continue;
            } else if constexpr (!std::is_same_v<T, StoreLayer>) {
                if (panel->isHiding()) continue;
            }
            return panel;
        }
        return nullptr;
    }

    std::string panels() const {
        std::string open;
        if (openPanel<PauseLayer>()) open += "P";
        if (openPanel<ReliveLayer>()) open += "R";
        if (openPanel<GameOverLayer>()) open += "G";
        if (openPanel<StoreLayer>()) open += "S";
        return open;
    }

    // The world runs when neither the play layer nor the map panel is stopped.
    bool worldRuns() const {
        return !layer->isLayerPaused() && !director()->getScheduler()->isTargetPaused(layer->getMapPanel());
    }

    void run(Step step) {
        switch (step) {
            case Step::DIE:
                InGameData::getInstance()->lives = 1;
                hero->subLife();
                seconds(0.2f);
                return;
            case Step::WAIT: seconds(GameScene::kReliveDelay + 0.2f); break;
            case Step::ESCAPE: pressBack(); break;
            case Step::PAUSE_BUTTON: tapNode(layer->getPauseButton()); break;
            case Step::PAUSE_CALL: layer->onPauseCb(nullptr); break;
            case Step::RELIVE_OK:
                if (ReliveLayer* relive = openPanel<ReliveLayer>()) tapNode(relive->getOkButton());
                break;
            case Step::RELIVE_CANCEL:
                if (ReliveLayer* relive = openPanel<ReliveLayer>()) tapNode(relive->getCancelButton());
                break;
            case Step::PLAY:
                if (PauseLayer* pause = openPanel<PauseLayer>()) tapNode(pause->getPlayButton());
                break;
            case Step::STORE:
                if (PauseLayer* pause = openPanel<PauseLayer>()) tapNode(pause->getStoreButton());
                break;
            case Step::STORE_BACK:
                if (StoreLayer* store = openPanel<StoreLayer>()) tapNode(store->getBackButton());
                break;
            case Step::BACKGROUND:
                GameScene::pauseForBackground();
                break;
        }
        seconds(0.6f);
    }
};

TEST_F(PanelSequenceTest, AtMostOnePanelIsUpAndTheWorldStopsBehindIt) {
    using S = Step;
    const std::vector<Sequence> table = {
        {"pause and play", {{S::ESCAPE, "P", false}, {S::PLAY, "", true}}},
        {"pause button and Back", {{S::PAUSE_BUTTON, "P", false}, {S::ESCAPE, "", true}}},
        // The reported fault: a pause in the second before the relive panel.
        {"escape while dying",
         {{S::DIE, "", true}, {S::ESCAPE, "", true}, {S::WAIT, "R", false}, {S::RELIVE_OK, "", true},
          {S::ESCAPE, "P", false}, {S::PLAY, "", true}}},
        {"pause button while dying", {{S::DIE, "", true}, {S::PAUSE_BUTTON, "", true}, {S::WAIT, "R", false}}},
        {"pause behind the relive panel",
         {{S::DIE, "", true}, {S::WAIT, "R", false}, {S::PAUSE_CALL, "R", false}, {S::ESCAPE, "G", false},
          {S::PAUSE_CALL, "G", false}}},
        {"two relives", {{S::DIE, "", true}, {S::WAIT, "R", false}, {S::RELIVE_OK, "", true},
                         {S::DIE, "", true}, {S::ESCAPE, "", true}, {S::WAIT, "R", false},
                         {S::RELIVE_OK, "", true}}},
        {"relive refused", {{S::DIE, "", true}, {S::WAIT, "R", false}, {S::RELIVE_CANCEL, "G", false},
                            {S::PAUSE_BUTTON, "G", false}}},
        {"store from the pause panel",
         {{S::ESCAPE, "P", false}, {S::STORE, "PS", false}, {S::STORE_BACK, "P", false}, {S::PLAY, "", true}}},
        {"Back through the store", {{S::ESCAPE, "P", false}, {S::STORE, "PS", false}, {S::ESCAPE, "P", false},
                                    {S::ESCAPE, "", true}}},
        {"window away in play", {{S::BACKGROUND, "P", false}, {S::BACKGROUND, "P", false}, {S::PLAY, "", true}}},
        {"window away while dying",
         {{S::DIE, "", true}, {S::BACKGROUND, "", true}, {S::WAIT, "R", false}, {S::RELIVE_OK, "", true},
          {S::WAIT, "", true}}},
        {"window away behind the relive panel",
         {{S::DIE, "", true}, {S::WAIT, "R", false}, {S::BACKGROUND, "R", false}, {S::RELIVE_OK, "", true}}},
    };
    for (const Sequence& sequence : table) {
        SCOPED_TRACE(sequence.name);
        TearDown();
        SetUp();
        GameData* gd = GameData::getInstance();
        gd->addGolds(5000);
        std::string trace;
        for (const Expect& expect : sequence.steps) {
            trace += std::string(trace.empty() ? "" : ", ") + stepName(expect.step);
            SCOPED_TRACE(trace);
            run(expect.step);
            EXPECT_EQ(panels(), expect.panels);
            EXPECT_EQ(worldRuns(), expect.worldRuns);
            // The frozen picture lies behind exactly the panels of the run.
            EXPECT_EQ(BlurBgLayer::hasInstance(), !std::string(expect.panels).empty());
        }
    }
}

// The pause the window asked for while the hero was down with a spare life
// opens once the hero is back on its feet.
TEST_F(PanelSequenceTest, WindowAwayDuringASpareLifesReliveOpensThePauseAfterIt) {
    InGameData::getInstance()->lives = 3;
    hero->subLife();
    ASSERT_FALSE(hero->isLive());
    GameScene::pauseForBackground();
    EXPECT_EQ(panels(), "");
    EXPECT_TRUE(layer->isPauseRequested());
    seconds(3);
    EXPECT_TRUE(hero->isLive());
    EXPECT_EQ(panels(), "P");
    EXPECT_TRUE(layer->isLayerPaused());
}
