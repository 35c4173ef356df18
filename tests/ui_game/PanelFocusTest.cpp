#include <map>
#include <sstream>

#include "PlayFixture.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/TouchControls.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/PauseLayer.h"
#include "game/ui/game/ReliveLayer.h"

// The in-game panels by keys and by a gamepad alone, and the gamepad's
// buttons in play.

namespace {

struct Row {
    const char* start;  // "play", "relive" (with gold for it), "relive poor" (without)
    // Key names separated by spaces, pressed from left to right; each must be in the table inside
    // press().
    const char* keys;
    // One of the texts returned by where(), matched exactly.
    const char* expected;
};

}  // namespace

class PanelFocusTest : public PlayTest {
protected:
    void start(const std::string& how) {
        TearDown();
        SetUp();
        FocusGroup::setKeyMode(true);
        if (how == "play") return;
        GameData* gd = GameData::getInstance();
        gd->spendGolds(gd->getPlayerGold());
        if (how == "relive") gd->addGolds(1000);
        InGameData::getInstance()->lives = 1;
        hero->subLife();
        // The panel has come to rest and been still a moment: keys answer it.
        seconds(GameScene::kReliveDelay + 0.5f + FocusGroup::kAnswerQuiet);
    }

    void press(const std::string& name) {
        using K = engine::KeyCode;
        static const std::map<std::string, int> codes = {
            {"L", K::LEFT_ARROW}, {"R", K::RIGHT_ARROW}, {"U", K::UP_ARROW}, {"D", K::DOWN_ARROW},
            {"ENTER", K::ENTER}, {"ESC", K::BACK}, {"PAD_A", K::PAD_A}, {"PAD_B", K::PAD_B},
            {"PAD_START", K::PAD_START}, {"PAD_BACK", K::PAD_BACK}, {"PAD_LEFT", K::PAD_LEFT},
            {"PAD_RIGHT", K::PAD_RIGHT}, {"PAD_UP", K::PAD_UP}};
        auto it = codes.find(name);
        // A fatal check, since an unknown name would otherwise dereference end(). It leaves
        // press() but not the calling test.
        ASSERT_NE(it, codes.end()) << name;
        pressKey(it->second);
        // Gives a panel time to open or close, or a scene change to start, before the next key
        // arrives.
        seconds(0.6f);
    }

    std::string where() {
        // A scene waiting to run is asked for before the running one, because a change may be
        // requested but not yet made. Both come before the focus, so that leaving for another
        // scene wins over a panel that still has it.
        if (engine::Scene* next = director()->getNextScene()) {
            if (dynamic_cast<ChapterScene*>(next)) return "scene chapter";
            if (dynamic_cast<MenuScene*>(next)) return "scene menu";
            return "scene other";
        }
        if (dynamic_cast<ChapterScene*>(director()->getRunningScene())) return "scene chapter";
        if (dynamic_cast<MenuScene*>(director()->getRunningScene())) return "scene menu";
        FocusGroup* group = FocusGroup::current();
        if (!group) return layer->isLayerPaused() ? "no focus, stopped" : "playing";
        engine::Node* node = group->getFocusedNode();
        // The panel is recognised as the group's direct parent. A focused node that matches none
        // of its buttons falls through to "something else".
        if (auto* pause = dynamic_cast<PauseLayer*>(group->getParent())) {
            if (node == pause->getPlayButton()) return "pause play";
            if (node == pause->getRestartButton()) return "pause leave";
            if (node == pause->getStoreButton()) return "pause store";
            if (node == pause->getFreeGoldButton()) return "pause free gold";
            if (node == pause->getEffectToggle()) return "pause effects";
            if (node == pause->getMusicToggle()) return "pause music";
        }
        if (auto* relive = dynamic_cast<ReliveLayer*>(group->getParent())) {
            if (node == relive->getOkButton()) return "relive ok";
            if (node == relive->getCancelButton()) return "relive cancel";
        }
        if (auto* over = dynamic_cast<GameOverLayer*>(group->getParent()))
            if (node == over->getContinueButton()) return "game over continue";
        return "something else";
    }
};

TEST_F(PanelFocusTest, PauseReliveAndGameOverByKeysAndGamepad) {
    const std::vector<Row> table = {
        {"play", "", "playing"},
        {"play", "ESC", "pause play"},
        {"play", "PAD_START", "pause play"},
        {"play", "PAD_BACK", "pause play"},
        {"play", "ESC ENTER", "playing"},
        {"play", "ESC PAD_A", "playing"},
        {"play", "ESC PAD_B", "playing"},
        {"play", "PAD_START PAD_START", "playing"},
        {"play", "ESC L", "pause leave"},
        {"play", "ESC L R", "pause play"},
        {"play", "ESC U", "pause effects"},
        {"play", "ESC U D", "pause leave"},
        {"play", "ESC U U", "pause music"},
        {"play", "ESC L ENTER", "scene menu"},
        {"play", "ESC PAD_LEFT PAD_A", "scene menu"},
        // The keys start on the answer that spends nothing.
        {"relive", "", "relive cancel"},
        {"relive", "L", "relive ok"},
        {"relive", "L R", "relive cancel"},
        {"relive", "ENTER", "game over continue"},
        {"relive", "L ENTER", "playing"},
        {"relive", "PAD_LEFT PAD_A", "playing"},
        {"relive", "PAD_A", "game over continue"},
        {"relive", "PAD_B", "game over continue"},
        {"relive poor", "", "relive cancel"},  // OK cannot be paid: passed over
        {"relive poor", "L", "relive cancel"},
        {"relive poor", "ENTER", "game over continue"},
        {"relive poor", "ENTER ENTER", "scene chapter"},
        {"relive poor", "PAD_A PAD_A", "scene chapter"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.start) + ": " + row.keys);
        start(row.start);
        std::istringstream keys(row.keys);
        for (std::string k; keys >> k;) press(k);
        EXPECT_EQ(where(), row.expected);
    }
}

// The relive question spends gold: the jump the player was pressing as the
// hero fell, a Back held from play, presses mashed while it drops in or just
// after, a pad button among them: none answers it. A press after a still moment does.
TEST_F(PanelFocusTest, OnlyAPressAfterTheRelivePanelHasSettledAnswersIt) {
    start("relive");  // a fresh run with 1000 gold; its relive panel answered below is a second one
    GameData* gd = GameData::getInstance();
    gd->addGolds(1000 - gd->getPlayerGold());
    FocusGroup::setKeyMode(true);
    using K = engine::KeyCode;
    ReliveLayer* relive = nullptr;
    // The relive panel that opened in start() is put away: the run goes on with a life.
    pressKey(K::LEFT_ARROW);
    pressKey(K::ENTER);
    seconds(1);
    ASSERT_EQ(where(), "playing");
    const int gold = gd->getPlayerGold();

    key(K::SPACE, true);  // held as the hero falls
    key(K::BACK, true);
    InGameData::getInstance()->lives = 1;
    hero->subLife();
    for (float t = 0; t < GameScene::kReliveDelay + 0.3f; t += 0.1f) {
        seconds(0.1f);
        if (!relive) relive = onStage<ReliveLayer>();
    }
    ASSERT_NE(relive, nullptr);
    key(K::SPACE, false);
    key(K::BACK, false);
    frames(2);
    EXPECT_EQ(where(), "relive cancel");
    // Mashed on: the focus moves, nothing is answered, however long it goes on.
    pressKey(K::LEFT_ARROW);
    for (int i = 0; i < 10; ++i) {
        pressKey(i % 3 == 0 ? K::PAD_A : i % 3 == 1 ? K::SPACE : K::ENTER);
        seconds(0.2f);
    }
    EXPECT_EQ(where(), "relive ok");
    EXPECT_EQ(gd->getPlayerGold(), gold);
    // A still moment, then one press: the relive is bought.
    seconds(FocusGroup::kAnswerQuiet + 0.1f);
    pressKey(K::ENTER);
    seconds(0.5f);
    EXPECT_EQ(where(), "playing");
    EXPECT_EQ(gd->getPlayerGold(), gold - 2 * ReliveLayer::kPriceStep);
}

TEST_F(PanelFocusTest, TheGamepadPlaysAsTheKeysDo) {
    FocusGroup::setKeyMode(true);
    auto hold = [this](int code, bool down) { key(code, down); };
    // The d-pad and the stick steer the same stick as the arrows.
    hold(engine::KeyCode::PAD_RIGHT, true);
    frames(2);
    EXPECT_EQ(stick->getDirection(), MOVE_RIGHT);
    hold(engine::KeyCode::PAD_RIGHT, false);
    frames(2);
    EXPECT_EQ(stick->getDirection(), MOVE_NONE);
    hold(engine::KeyCode::PAD_STICK_LEFT, true);
    frames(2);
    EXPECT_EQ(stick->getDirection(), MOVE_LEFT);
    hold(engine::KeyCode::PAD_STICK_LEFT, false);
    frames(2);

    // A jumps (so does B); X shoots.
    const float y = hero->getPositionY();
    pressKey(engine::KeyCode::PAD_A);
    seconds(0.2f);
    EXPECT_GT(hero->getPositionY(), y + 5);
    // Lets the hero land before the second jump, and the height is read again so that it is
    // measured from where he then stands.
    seconds(1.5f);
    const float y2 = hero->getPositionY();
    pressKey(engine::KeyCode::PAD_B);
    seconds(0.2f);
    EXPECT_GT(hero->getPositionY(), y2 + 5);
    seconds(1.5f);
    setRun(2, 10);
    pressKey(engine::KeyCode::PAD_X);
    EXPECT_EQ(InGameData::getInstance()->shells, 9);

    // The left shoulder uses the first prop (blood), the left trigger the third (shells).
    GameData* gd = GameData::getInstance();
    gd->addGolds(10000);
    gd->purchasePropByIndex(0);
    gd->purchasePropByIndex(2);
    // Blood and shells are both below their limits, since a full value would refuse the prop. The
    // counts are read after the purchases, so at least one of each is there to use.
    setRun(1, 10);
    const int blood = gd->getPropCountByIndex(0), shells = gd->getPropCountByIndex(2);
    pressKey(engine::KeyCode::PAD_LEFT_SHOULDER);
    EXPECT_EQ(gd->getPropCountByIndex(0), blood - 1);
    pressKey(engine::KeyCode::PAD_LEFT_TRIGGER);
    EXPECT_EQ(gd->getPropCountByIndex(2), shells - 1);
    EXPECT_EQ(InGameData::getInstance()->shells, 15);

    // A button pressed in play and let go once the pause is up stays the
    // play's: its release does not reach the panel as a press.
    key(engine::KeyCode::PAD_B, true);
    // The pause opens while PAD_B is still down. A fresh PAD_B press would close the panel, as the
    // table's "ESC PAD_B" row shows, so its release must not count as one.
    pressBack();
    ASSERT_NE(onStage<PauseLayer>(), nullptr);
    key(engine::KeyCode::PAD_B, false);
    seconds(0.5f);
    EXPECT_NE(onStage<PauseLayer>(), nullptr);
    EXPECT_FALSE(onStage<PauseLayer>()->isLeaving());
}

TEST_F(PanelFocusTest, TouchControlsFadeWhileKeysPlayUnlessAlwaysShown) {
    // Reads the stick area, the jump button and the shoot button together, in that order, to show
    // that they fade as one.
    auto opacities = [this] {
        return std::vector<int>{layer->getTouchControls()->getOpacity(), layer->getJumpButton()->getOpacity(),
                                layer->getShootButton()->getOpacity()};
    };
    const std::vector<int> shown{255, 255, 255}, faded{0, 0, 0};
    FocusGroup::setKeyMode(false);
    seconds(0.5f);
    EXPECT_EQ(opacities(), shown);
    pressKey(engine::KeyCode::SPACE);  // a key in play: the touch controls go
    FocusGroup::setKeyMode(true);
    seconds(0.5f);
    EXPECT_EQ(opacities(), faded);
    // The first touch brings them back, and the stick takes it at once.
    touch(engine::TouchPhase::BEGAN, 0, engine::Vec2(0.14f * win().width + 60, 0.18f * win().height));
    // Read before any time passes, so the touch must steer while the controls are still faded out.
    EXPECT_EQ(stick->getDirection(), MOVE_RIGHT);
    seconds(0.5f);
    EXPECT_EQ(opacities(), shown);
    touch(engine::TouchPhase::ENDED, 0, engine::Vec2(0.14f * win().width + 60, 0.18f * win().height));

    // Always shown: keys leave them where they are.
    touchcontrols::setAlwaysShown(true);
    FocusGroup::setKeyMode(true);
    seconds(0.5f);
    EXPECT_EQ(opacities(), shown);
    // The flag is not tied to this fixture's layer, so it has to be turned off again or it would
    // carry over into later tests.
    touchcontrols::setAlwaysShown(false);
    EXPECT_FALSE(touchcontrols::isAlwaysShown());
}
