/*
 * Drives the front-end dialogs through real touches and keys and checks what reaches the screen
 * behind them. A test shows a dialog, runs frames until its slide is over, sends input, then reads
 * the fixture's counters, the dialog's parent or the stored settings. Because closing is animated,
 * most checks after a close need more frames first. Where a dialog is looked at after it has left
 * the scene, a RefPtr holds it, since the scene's own reference is gone by then.
 */
#include "FrontFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/PageView.h"
#include "game/framework/QZSoundEngine.h"
#include "game/ui/front/BaseBgLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/TouchControls.h"
#include "game/ui/front/HelpLayer.h"
#include "game/ui/front/PromptLayer.h"
#include "game/ui/front/SettingLayer.h"
#include "game/ui/front/store/StoreLayer.h"

namespace {

// The first visible menu item under a node whose callback does what the caption says.
engine::MenuItem* findItem(engine::Node* root, const std::function<bool(engine::MenuItem*)>& match) {
    // Depth first: a child is tried before its own descendants, and the search ends at the first
    // match. The root itself is not tried, and null comes back when nothing matches.
    for (engine::Node* child : root->getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && match(item)) return item;
        if (engine::MenuItem* found = findItem(child, match)) return found;
    }
    return nullptr;
}

class DialogTest : public FrontTest {
protected:
    // A bare dialog with a 400 x 200 panel, shown as derived dialogs are.
    BaseBgLayer* showBareDialog() {
        auto* dialog = engine::makeAutoreleased<BaseBgLayer>();
        dialog->setBgSize(engine::Size(400, 200));
        scene->addChild(dialog, 99);
        dialog->showBg();
        // 0.4 s is 24 frames, enough for the dialog to reach its resting place, so that positions
        // and touches are tested on a panel standing still.
        seconds(0.4f);
        return dialog;
    }
    PromptLayer* showPrompt(const std::string& message, std::function<void()> ok = nullptr) {
        PromptLayer* prompt = PromptLayer::create();
        prompt->setContent(message);
        // Without a callback none is set at all, so the prompt keeps its own behaviour on OK.
        if (ok) prompt->setOKCallback(std::move(ok));
        prompt->showPrompt();
        seconds(0.4f);
        return prompt;
    }
    // The prompt's OK and Cancel items, told apart by position (OK on the left).
    engine::MenuItem* promptButton(PromptLayer* prompt, bool ok) {
        engine::MenuItem* left = nullptr;
        engine::MenuItem* right = nullptr;
        // The matcher is used as a visitor: it returns false for each item, so findItem walks the
        // whole tree and its null result is ignored.
        findItem(prompt, [&](engine::MenuItem* item) {
            // Keeps the leftmost item in left and hands the former one to right. With items at x
            // 300 and then 100, the first becomes left, then 100 < 300 moves it to right. The x
            // values are local to the parent, so the two buttons must share one, and a prompt with
            // more than two items would make right ambiguous.
            if (!left || item->getPositionX() < left->getPositionX()) {
                if (left) right = left;
                left = item;
            } else {
                right = item;
            }
            return false;
        });
        return ok ? left : right;
    }
};

TEST_F(DialogTest, BaseBgLayerDropsToSixtyPercentAndTakesOnlyTouchesOnItsPanel) {
    engine::RefPtr<BaseBgLayer> dialog = showBareDialog();
    // The position is the panel's lower edge: its centre rests at 60% of the window height, and
    // half of the 200 high panel is 100.
    EXPECT_FLOAT_EQ(dialog->getPositionY(), win().height * 0.6f - 100);
    EXPECT_EQ(dialog->getTag(), kKeyBackTag);

    const engine::Vec2 panelCentre(win().width / 2, win().height * 0.6f);
    tap(panelCentre);
    EXPECT_EQ(screenTouches, 0) << "a touch on the panel is the dialog's";
    // The panel reaches 200 to each side of its centre, so 210 is 10 points past its edge.
    tap(panelCentre + engine::Vec2(210, 0));
    EXPECT_EQ(screenTouches, 1) << "a touch beside the panel goes on to the screen";
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(screenTouches, 2);

    dialog->setTouchEnabled(true);  // no second listener: still one claim per touch
    tap(panelCentre);
    EXPECT_EQ(screenTouches, 2);

    dialog->hideBg();
    // 0.1 s is 6 frames, still within the slide; the 12 frames run after it bring the total to 18,
    // by which time the dialog must have left the scene.
    seconds(0.1f);
    EXPECT_TRUE(dialog->getParent()) << "still sliding up";
    seconds(0.2f);
    EXPECT_EQ(scene->getChildByTag(kKeyBackTag), nullptr);
}

TEST_F(DialogTest, PanelLayerSwallowsEveryTouchWhileShown) {
    engine::RefPtr<SettingLayer> settings = SettingLayer::create();
    settings->showLayer();
    seconds(0.4f);
    EXPECT_FLOAT_EQ(settings->getPanel()->getPositionY(), win().height * 0.55f);
    // Two opposite corners and the middle of the panel: unlike the bare dialog above, this one
    // must take touches outside its panel too.
    for (const engine::Vec2& at : {engine::Vec2(1, 1), engine::Vec2(win().width - 2, win().height - 2),
                                   engine::Vec2(win().width / 2, win().height * 0.55f)})
        tap(at);
    EXPECT_EQ(screenTouches, 0);

    pressBack();
    seconds(0.4f);
    EXPECT_EQ(settings->getParent(), nullptr);
    tap(engine::Vec2(1, 1));
    EXPECT_EQ(screenTouches, 1) << "the screen is touchable again once the panel has gone";
}

TEST_F(DialogTest, BackKeyClosesTheTopmostDialogThenTheNextThenReachesTheScreen) {
    int returned = 0;
    // Both dialogs are held, as their parents are read after Back has removed them.
    engine::RefPtr<StoreLayer> store = StoreLayer::create();
    store->setReturnCallback([&returned] { ++returned; });
    scene->addChild(store);  // as the menu adds it: z 0, under the prompts
    seconds(0.6f);
    bool okRan = false;
    engine::RefPtr<PromptLayer> prompt = showPrompt("Sure?", [&okRan] { okRan = true; });

    pressBack();
    seconds(0.3f);
    EXPECT_EQ(prompt->getParent(), nullptr) << "the prompt on top closes";
    EXPECT_FALSE(okRan) << "Back is Cancel, not OK";
    EXPECT_EQ(store->getParent(), scene.get()) << "the store behind stays";
    EXPECT_EQ(screenBacks, 0);

    // No frames are run before the check: the store leaves its parent while the key is being
    // dispatched, whereas the prompt above needed its slide.
    pressBack();
    EXPECT_EQ(store->getParent(), nullptr);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(screenBacks, 0);

    pressBack();
    EXPECT_EQ(screenBacks, 1) << "with no dialog left the screen's own Back runs";
}

TEST_F(DialogTest, BackWithHelpOpenClosesHelpOnly) {
    engine::RefPtr<HelpLayer> help = HelpLayer::create();
    help->showLayer();
    seconds(0.4f);
    pressBack();
    pressBack();  // a second press during the slide changes nothing
    seconds(0.3f);
    EXPECT_EQ(help->getParent(), nullptr);
    EXPECT_EQ(screenBacks, 0);
}

// One counter serves both prompts, so the value 1 after the second proves that Cancel did not run
// its callback.
TEST_F(DialogTest, PromptTakesEveryTouchRunsOkOnceAndCancelClosesWithoutIt) {
    int ok = 0;
    engine::RefPtr<PromptLayer> prompt = showPrompt("Buy?", [&ok] { ++ok; });
    tap(engine::Vec2(5, 5));  // far outside the panel
    EXPECT_EQ(screenTouches, 0);

    // Found once, before the taps, so that the second tap goes to the same item even while the
    // prompt is moving; tapNode works out its place anew each time.
    engine::MenuItem* okButton = promptButton(prompt, true);
    ASSERT_NE(okButton, nullptr);
    tapNode(okButton);
    tapNode(okButton);  // again during the closing slide
    EXPECT_EQ(ok, 1);
    seconds(0.3f);
    EXPECT_EQ(prompt->getParent(), nullptr);

    engine::RefPtr<PromptLayer> second = showPrompt("Buy?", [&ok] { ++ok; });
    tapNode(promptButton(second, false));
    seconds(0.3f);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(DialogTest, PromptWithoutCallbackClosesOnOkAndLongTextWraps) {
    engine::RefPtr<PromptLayer> prompt = showPrompt(std::string("A rather long message that cannot possibly fit on one line of the prompt"));
    EXPECT_GT(prompt->getContentLabel()->getStringNumLines(), 1);
    // The text must wrap within 480 points; the extra half point is tolerance on the measured
    // width.
    EXPECT_LE(prompt->getContentLabel()->getContentSize().width, 480.5f);
    tapNode(promptButton(prompt, true));
    seconds(0.3f);
    EXPECT_EQ(prompt->getParent(), nullptr);
}

TEST_F(DialogTest, SettingTogglesSwitchSoundAndClosingSavesThePlayerData) {
    QZSoundEngine::getInstance()->setEffectEnable(true);
    QZSoundEngine::getInstance()->setBGMEnable(true);
    GameData* gd = GameData::getInstance();
    // Read first so that the test works from either starting value: memory gets the opposite, and
    // the stored value can then change only when a save happens.
    const bool stored = engine::UserDefault::getInstance()->getBoolForKey("a346513r5sd11g");
    gd->setAutoAttack(!stored);  // reaches the store only through a save

    SettingLayer* settings = SettingLayer::create();
    settings->showLayer();
    seconds(0.4f);
    // Index 1 is the switched-on state, as effects were enabled above.
    EXPECT_EQ(settings->getSoundToggle()->getSelectedIndex(), 1u);
    tapNode(settings->getMusicToggle());
    EXPECT_FALSE(QZSoundEngine::getInstance()->isBGMEnable());
    tapNode(settings->getSoundToggle());
    EXPECT_FALSE(QZSoundEngine::getInstance()->isEffectEnable());
    tapNode(settings->getSoundToggle());
    EXPECT_TRUE(QZSoundEngine::getInstance()->isEffectEnable());

    // Switching sound and music alone must not save the player data.
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey("a346513r5sd11g"), stored);
    pressBack();
    seconds(0.4f);
    // The panel is held here by a plain pointer, so clearing the pool drops a reference still
    // waiting there. The save is tied to the panel going away, not to the key press.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey("a346513r5sd11g"), !stored)
        << "the player data is saved when the panel goes";
    // The one tap on the music switch left it off, while effects were tapped twice and are on
    // again.
    QZSoundEngine::getInstance()->setBGMEnable(true);
}

TEST_F(DialogTest, HelpArrowsStopAtTheFirstAndLastPage) {
    HelpLayer* help = HelpLayer::create();
    help->showLayer();
    seconds(0.4f);
    ASSERT_EQ(help->getPageView()->getPageCount(), 4u);
    // Left arrow stands left of the panel, right arrow right of it.
    engine::MenuItem* left = findItem(help, [](engine::MenuItem* i) { return i->getPositionX() < 0; });
    // Positions are local to the arrow's parent: below 0 lies left of the panel, beyond its width
    // lies right of it.
    engine::MenuItem* right = findItem(help, [&](engine::MenuItem* i) {
        return i->getPositionX() > help->getPanel()->getContentSize().width;
    });
    ASSERT_TRUE(left && right);
    tapNode(left);
    EXPECT_EQ(help->getPageView()->getCurrentPageIndex(), 0);
    // One tap more than there are pages: from page 0 the index goes 1, 2, 3 and then has to stay
    // at 3.
    for (int i = 0; i < 5; ++i) {
        tapNode(right);
        seconds(0.4f);
    }
    EXPECT_EQ(help->getPageView()->getCurrentPageIndex(), 3);
    tapNode(left);
    seconds(0.4f);
    EXPECT_EQ(help->getPageView()->getCurrentPageIndex(), 2);

    // The arrow keys page the same way, once the first key after the taps
    // has shown where the focus is (on the page).
    auto key = [&](int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
        seconds(0.4f);
    };
    // This press only brings up the focus, hence the index stays at 2. The next goes to 3, and the
    // two left presses return through 2 to 1.
    key(engine::KeyCode::RIGHT_ARROW);
    EXPECT_EQ(help->getPageView()->getCurrentPageIndex(), 2);
    key(engine::KeyCode::RIGHT_ARROW);
    EXPECT_EQ(help->getPageView()->getCurrentPageIndex(), 3);
    key(engine::KeyCode::LEFT_ARROW);
    key(engine::KeyCode::LEFT_ARROW);
    EXPECT_EQ(help->getPageView()->getCurrentPageIndex(), 1);
}

TEST_F(DialogTest, HelpHoldsItsSheetForItsLifetime) {
    {
        HelpLayer* help = HelpLayer::create();
        // Counted before the layer is shown: creating it is what takes the sheet.
        EXPECT_EQ(QZTextureManager::getInstance()->getRefCountByKey(HelpLayer::kSheet), 1);
        help->showLayer();
        seconds(0.4f);
        help->hideLayer();
        seconds(0.3f);
    }
    // Hiding removes the layer from the scene, but a pooled reference could still keep it, and
    // with it the sheet, alive.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(QZTextureManager::getInstance()->getRefCountByKey(HelpLayer::kSheet), 0);
}

}  // namespace

// Goes through six languages, each once for a touch player and once for a key player, and compares
// the text drawn on each page with pageText for the same mode. A scale of 1 shows that the longer
// key texts were not shrunk to fit.
TEST_F(DialogTest, HelpTellsTheKeysToAPlayerWhoUsedThemAndKeepsTheTextSize) {
    for (const char* lang : {"en", "fr", "ru", "ko", "ja", "zh"}) {
        engine::setCurrentLanguageOverride(lang);
        // The texts have to be loaded again after the override, or the pages would still be built
        // in the language before it.
        QZTextManager::getInstance()->loadQZStringData();
        for (bool keys : {false, true}) {
            SCOPED_TRACE(std::string(lang) + (keys ? " keys" : " touch"));
            // The key mode is shared through static calls, so it is cleared and set before the
            // layer is created, and no round inherits it from the last.
            FocusGroup::forgetKeys();
            if (keys) FocusGroup::setKeyMode(true);
            HelpLayer* help = HelpLayer::create();
            help->showLayer();
            seconds(0.4f);
            for (int i = 0; i < HelpLayer::kPageCount; ++i) {
                engine::Node* page = help->getPageView()->getPages().at(static_cast<size_t>(i));
                ASSERT_FALSE(page->getChildren().empty());
                auto* label = dynamic_cast<engine::Label*>(page->getChildren().at(0)->getChildByName(HelpLayer::kTextName));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->getString(), HelpLayer::pageText(i, keys));
                EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << "page " << i << " is drawn smaller";
            }
            help->hideLayer();
            seconds(0.5f);
        }
    }
    // The last round ended in key mode, which would otherwise carry over into later tests.
    FocusGroup::forgetKeys();
}

TEST_F(DialogTest, TheTouchControlsSettingIsKeptInTheSettingsStore) {
    SettingLayer* settings = SettingLayer::create();
    settings->showLayer();
    seconds(0.4f);
    ASSERT_NE(settings->getTouchControlsToggle(), nullptr);
    EXPECT_EQ(settings->getTouchControlsToggle()->getSelectedIndex(), 0u);  // automatic at first
    tapNode(settings->getTouchControlsToggle());
    EXPECT_TRUE(touchcontrols::isAlwaysShown());
    // Dropping the store and opening the same file again makes the second check read what was
    // written, not what was still in memory.
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(data.file("UserDefault.xml"));
    EXPECT_TRUE(touchcontrols::isAlwaysShown());
    tapNode(settings->getTouchControlsToggle());
    EXPECT_FALSE(touchcontrols::isAlwaysShown());
}
