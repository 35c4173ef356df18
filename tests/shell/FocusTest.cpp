#include <map>
#include <sstream>

#include "ShellFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/PageView.h"
#include "game/framework/QZSoundEngine.h"
#include "game/shell/ChapterScene.h"
#include "game/shell/GameLogic.h"
#include "game/shell/MenuScene.h"
#include "game/ui/front/ChapterLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/HelpLayer.h"
#include "game/ui/front/MenuLayer.h"
#include "game/ui/front/SettingLayer.h"
#include "game/ui/front/store/StoreItem.h"
#include "game/ui/front/store/StoreItemView.h"
#include "game/ui/front/store/StoreLayer.h"
#include "tests/support/OnStage.h"

// The front screens driven by keys and by a gamepad alone: where the focus
// goes and what a press does, screen by screen.

namespace {

struct Row {
    const char* start;     // the screen the keys start on
    const char* keys;      // key names, see press()
    const char* expected;  // where the focus is afterwards, or what happened
};

}  // namespace

class FocusTest : public ShellTest {
protected:
    void open(const std::string& start) {
        director()->reset();
        GameData::getInstance()->setMapIndex(0);
        if (start == "chapter") {
            director()->runWithScene(ChapterScene::create());
        } else {
            director()->runWithScene(MenuScene::create());
        }
        frames(2);
        // The player has just used the keys.
        FocusGroup::setKeyMode(true);
        auto* menu = dynamic_cast<MenuScene*>(running());
        if (start == "store") menu->getMenuLayer()->onStore(nullptr);
        if (start == "settings") menu->getMenuLayer()->onSetting(nullptr);
        if (start == "help") menu->getMenuLayer()->onHelp(nullptr);
        if (start == "prompt") {
            PromptLayer* prompt = PromptLayer::create();
            prompt->setContent("?");
            prompt->setOKCallback([this] { ++oks; });
            prompt->showPrompt();
        }
        seconds(0.8f);
    }

    void key(int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
        seconds(0.6f);
    }

    void press(const std::string& name) {
        using K = engine::KeyCode;
        static const std::map<std::string, int> codes = {
            {"L", K::LEFT_ARROW}, {"R", K::RIGHT_ARROW}, {"U", K::UP_ARROW}, {"D", K::DOWN_ARROW},
            {"ENTER", K::ENTER}, {"SPACE", K::SPACE}, {"ESC", K::BACK}, {"PAD_A", K::PAD_A},
            {"PAD_B", K::PAD_B}, {"PAD_START", K::PAD_START}, {"PAD_LEFT", K::PAD_LEFT},
            {"PAD_RIGHT", K::PAD_RIGHT}, {"PAD_UP", K::PAD_UP}, {"PAD_DOWN", K::PAD_DOWN},
            {"STICK_RIGHT", K::PAD_STICK_RIGHT}, {"STICK_DOWN", K::PAD_STICK_DOWN}};
        if (name == "WAIT") {
            seconds(0.5f);
            return;
        }
        if (name == "TAP") {
            tap(engine::Vec2(2, 2));  // a click on nothing in particular
            frames(2);
            return;
        }
        auto it = codes.find(name);
        ASSERT_NE(it, codes.end()) << name;
        key(it->second);
    }

    // A readable name of what has the focus (or of where the keys led).
    std::string where() {
        if (engine::Scene* next = director()->getNextScene()) {
            if (dynamic_cast<ChapterScene*>(next)) return "scene chapter";
            if (dynamic_cast<MenuScene*>(next)) return "scene menu";
            return "scene other";
        }
        FocusGroup* group = FocusGroup::current();
        if (!group) return "no focus";
        engine::Node* node = group->getFocusedNode();
        std::string prefix;
        if (dynamic_cast<SettingLayer*>(group->getParent())) prefix = "settings ";
        if (dynamic_cast<HelpLayer*>(group->getParent())) prefix = "help ";
        if (dynamic_cast<PromptLayer*>(group->getParent())) prefix = "prompt ";
        if (dynamic_cast<StoreLayer*>(group->getParent())) prefix = "store ";
        if (!FocusGroup::isKeyMode() || !group->getGlow()) prefix += "(hidden) ";
        return prefix + nameOf(group, node);
    }

    std::string nameOf(FocusGroup* group, engine::Node* node) {
        if (!node) return "nothing";
        if (auto* help = dynamic_cast<HelpLayer*>(group->getParent()))
            return group->getFocusedIndex() == 0 ? "page " + std::to_string(help->getPageView()->getCurrentPageIndex())
                                                 : "close";
        if (auto* store = dynamic_cast<StoreLayer*>(group->getParent())) {
            if (auto* item = dynamic_cast<StoreItem*>(node)) {
                for (int i = 0; i < static_cast<int>(store->getItemView()->getItemCount()); ++i)
                    if (store->getItemView()->getItemByIndex(i) == item) return "item " + std::to_string(i);
            }
            if (node == store->getOperateButton()) return "operate";
            if (node == store->getBackButton()) return "back";
        }
        if (auto* chapter = dynamic_cast<ChapterLayer*>(group->getParent())) {
            for (int j = 0; j < ChapterLayer::kMapCount; ++j)
                if (node == chapter->getMapButton(j)) return "map " + std::to_string(j);
            if (node == chapter->getBackButton()) return "back";
        }
        // A captioned button goes by its caption.
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && !label->getString().empty())
                return label->getString();
        if (auto* prompt = dynamic_cast<PromptLayer*>(group->getParent()))
            return node == okButton(prompt) ? "ok" : "cancel";
        return "icon button";
    }

    int oks = 0;
};

TEST_F(FocusTest, KeysAndGamepadReachEveryFrontScreen) {
    const std::vector<Row> table = {
        // The menu: the focus starts on play; the arrows go the way they point.
        {"menu", "", "Play"},
        {"menu", "R", "Free Gold"},
        {"menu", "R U", "Editor"},
        {"menu", "R U U", "Store"},
        {"menu", "D", "Replays"},
        {"menu", "D L", "Settings"},
        {"menu", "D L L", "Help"},
        {"menu", "D L R", "Replays"},
        {"menu", "D L L L", "Help"},  // nothing further left: stays
        {"menu", "ENTER", "map 0"},
        {"menu", "SPACE", "map 0"},
        {"menu", "PAD_A", "map 0"},
        {"menu", "PAD_DOWN PAD_LEFT PAD_A", "settings Sounds"},
        {"menu", "STICK_DOWN PAD_LEFT PAD_LEFT ENTER", "help page 0"},
        {"menu", "R U U ENTER", "store item 0"},
        // A click hides the focus; the next key only shows it again.
        {"menu", "R TAP", "(hidden) Free Gold"},
        {"menu", "R TAP L", "Free Gold"},
        {"menu", "R TAP ENTER", "Free Gold"},
        // The chapter map walks the maps along the path, then to back.
        {"chapter", "", "map 0"},
        {"chapter", "R", "map 1"},
        {"chapter", "R R R R R", "map 5"},
        {"chapter", "D D D D D D", "back"},
        {"chapter", "R L", "map 0"},
        {"chapter", "L", "map 0"},
        // A locked map: the purchase question starts on the answer that spends nothing,
        // and no key answers it until it has been still a moment (WAIT).
        {"chapter", "R ENTER", "prompt cancel"},
        {"chapter", "R ENTER L", "prompt ok"},
        {"chapter", "R ENTER ESC", "prompt cancel"},
        {"chapter", "R ENTER ENTER", "prompt cancel"},
        {"chapter", "R ENTER WAIT ENTER", "map 1"},    // cancelled: back on the map
        {"chapter", "R ENTER WAIT ESC", "map 1"},
        {"chapter", "R PAD_A WAIT PAD_B", "map 1"},
        {"chapter", "PAD_B", "Play"},
        {"chapter", "D D D D D D ENTER", "Play"},
        // The store: the row of goods, the tabs above it, buy and back below.
        {"store", "", "store item 0"},
        {"store", "R", "store item 1"},
        {"store", "R R L", "store item 1"},
        {"store", "PAD_RIGHT PAD_RIGHT", "store item 2"},
        {"store", "U", "store Heroes"},
        {"store", "U L", "store Treasures"},
        {"store", "U R", "store back"},
        {"store", "U L ENTER D", "store item 0"},
        {"store", "R ENTER", "prompt ok"},  // too little gold for map 2
        {"store", "R D", "store operate"},
        {"store", "ESC", "Play"},
        {"store", "PAD_B", "Play"},
        // Settings: the two switches and the close button.
        {"settings", "", "settings Sounds"},
        {"settings", "D", "settings Music"},
        {"settings", "ESC", "Play"},
        {"settings", "PAD_B", "Play"},
        // Help: the page turns with the arrows, Enter turns on and closes at the end.
        {"help", "R", "help page 1"},
        {"help", "R R R R", "help page 3"},
        {"help", "R L", "help page 0"},
        {"help", "ENTER ENTER ENTER", "help page 3"},
        {"help", "ENTER ENTER ENTER ENTER", "Play"},
        {"help", "U", "help close"},
        {"help", "U ENTER", "Play"},
        // A prompt: OK first, Cancel beside it.
        {"prompt", "", "prompt ok"},
        {"prompt", "R", "prompt cancel"},
        {"prompt", "R L", "prompt ok"},
        {"prompt", "PAD_B", "Play"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.start) + ": " + row.keys);
        open(row.start);
        std::istringstream keys(row.keys);
        for (std::string k; keys >> k;) press(k);
        EXPECT_EQ(where(), row.expected);
    }
}

TEST_F(FocusTest, PressesDoWhatTheButtonsDo) {
    // Enter on the prompt's OK runs its callback once and closes it.
    open("prompt");
    press("ENTER");
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(onStage<PromptLayer>(), nullptr);

    // Enter on a sound switch turns it.
    open("settings");
    const bool effects = QZSoundEngine::getInstance()->isEffectEnable();
    press("ENTER");
    EXPECT_NE(QZSoundEngine::getInstance()->isEffectEnable(), effects);
    press("ENTER");
    EXPECT_EQ(QZSoundEngine::getInstance()->isEffectEnable(), effects);

    // Enter on a store tab opens that tab; Enter on the row buys what the button would.
    open("store");
    GameData::getInstance()->addGolds(10000);
    StoreLayer* store = onStage<StoreLayer>();
    ASSERT_NE(store, nullptr);
    press("U");
    press("L");
    press("L");
    press("ENTER");
    EXPECT_EQ(store->getCategory(), StoreLayer::PROPS);
    press("D");
    const int props = GameData::getInstance()->getPropCountByIndex(0);
    press("ENTER");
    EXPECT_EQ(GameData::getInstance()->getPropCountByIndex(0), props + 1);

    // The chapter map: Enter on the first map starts it.
    open("chapter");
    press("ENTER");
    seconds(1.5f);
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getNextScene() ? director()->getNextScene() : running()), nullptr);
}

// The glow sits on the focused button, in front of it, while the keys are in use.
TEST_F(FocusTest, TheGlowFollowsTheFocusAndGoesWithAClick) {
    open("menu");
    FocusGroup* group = FocusGroup::current();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->getGlow(), nullptr);
    EXPECT_EQ(group->getGlow()->getParent(), group->getFocusedNode());
    press("R");
    EXPECT_EQ(group->getGlow()->getParent(), group->getFocusedNode());
    const engine::Size glow = group->getGlow()->getContentSize();
    const engine::Size button = group->getFocusedNode()->getContentSize();
    EXPECT_FLOAT_EQ(glow.width, button.width + 2 * FocusGroup::kGlowMargin);
    press("TAP");
    EXPECT_EQ(group->getGlow(), nullptr);
}
