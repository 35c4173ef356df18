/*
 * Tests the controls page and the settings panel from input to lasting effect. For controls,
 * tapping or entering a cell starts a wait, the next key or button is bound or refused, and the
 * test compares the cell's caption, the status line and ControlBindings. For settings, sliders and
 * switches are worked by touch and keys, then read back from the sound engine, the window or the
 * store. Focus, key capture and window mode are static state shared between tests, so tests that
 * change them put them back.
 */
#include <filesystem>

#include "FrontFixture.h"
#include "engine/device/WindowMode.h"
#include "engine/scene/Label.h"
#include "engine/scene/input/EventDispatcher.h"
#include "engine/scene/input/EventListener.h"
#include "game/framework/ControlBindings.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTools.h"
#include "game/ui/front/ControlsLayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/HelpLayer.h"
#include "game/ui/front/PlateButton.h"
#include "game/ui/front/SettingLayer.h"
#include "game/ui/front/VolumeSlider.h"

namespace {

using C = ControlBindings;

class SettingsPage : public FrontTest {
protected:
    // Press and release come in one go with no frame between, so a wait has to end within the
    // dispatch itself.
    void key(int code) {
        director()->getEventDispatcher()->dispatchKey(code, true);
        director()->getEventDispatcher()->dispatchKey(code, false);
    }
    ControlsLayer* openControls() {
        ControlsLayer* controls = ControlsLayer::create();
        controls->showLayer();
        seconds(0.4f);
        return controls;
    }
    // A missing cell or caption gives an empty string, so a comparison fails with a readable
    // message and doesn't crash.
    static std::string caption(PlateButton* cell) { return cell && cell->getCaption() ? cell->getCaption()->getString() : ""; }
    // An empty b means the text takes one argument, so a second argument that is really empty
    // can't be passed.
    static std::string formatted(const char* key, const std::string& a, const std::string& b = "") {
        const std::string format = QZTextManager::getInstance()->getStringByName(key);
        return b.empty() ? QZTools::getFormattedString(format.c_str(), a) : QZTools::getFormattedString(format.c_str(), a, b);
    }
};

TEST_F(SettingsPage, AKeyCellTakesTheNextKeyAndTheHelpFollows) {
    ControlsLayer* controls = openControls();
    EXPECT_EQ(caption(controls->getKeyCell(C::JUMP)), "Space / K / Up");
    tapNode(controls->getKeyCell(C::JUMP));
    ASSERT_TRUE(controls->isCapturing());
    // Expected texts are built from the same string table as the page's, so the check follows the
    // wording. JUMP is named by the text ctl_action_2.
    EXPECT_EQ(controls->getStatusLabel()->getString(), formatted("ctl_press_key", text("ctl_action_2")));
    key(engine::KeyCode::W);
    EXPECT_FALSE(controls->isCapturing());
    // The new key replaces all three old ones; it is not added to them.
    EXPECT_EQ(caption(controls->getKeyCell(C::JUMP)), "W");
    EXPECT_EQ(C::getInstance()->actionOfKey(engine::KeyCode::W), C::JUMP);
    // The bindings may still be on their way to disk, so the file is looked for only after the
    // pending writes are done.
    C::getInstance()->waitForWrites();
    EXPECT_TRUE(std::filesystem::exists(C::getInstance()->getFilePath()));
    EXPECT_EQ(std::filesystem::path(C::getInstance()->getFilePath()).parent_path(),
              std::filesystem::path(data.file("UserDefault.xml")).parent_path())
        << "in the save folder";
    // The help reads the live bindings: the key part has changed to W while the gamepad part still
    // names A and B.
    EXPECT_NE(HelpLayer::pageText(1, true).find("W (gamepad: A / B)"), std::string::npos) << HelpLayer::pageText(1, true);

    // By keys alone: the arrows reach the cell, Enter waits, the next key is taken.
    FocusGroup::setKeyMode(true);
    // Puts the focus straight on the cell, so this part tests the capture and not the way there.
    controls->getFocus()->focusItem(controls->getKeyCell(C::SHOOT));
    key(engine::KeyCode::ENTER);
    ASSERT_TRUE(controls->isCapturing());
    EXPECT_EQ(controls->getCaptureAction(), C::SHOOT);
    key(engine::KeyCode::DOWN_ARROW);  // a key like any other while it waits
    EXPECT_EQ(caption(controls->getKeyCell(C::SHOOT)), text("key_down"));
    EXPECT_EQ(controls->getFocus()->getFocusedNode(), controls->getKeyCell(C::SHOOT)) << "the focus did not move";
}

TEST_F(SettingsPage, AKeyInUseIsRefusedAndNamedAndEscapeKeepsTheOldOne) {
    // Held here: the page is let go when Back closes it at the end.
    engine::RefPtr<ControlsLayer> controls = openControls();
    tapNode(controls->getKeyCell(C::SHOOT));
    // A belongs to the action named by ctl_action_0, so it is refused; the status must name both
    // the key and its owner.
    key(engine::KeyCode::A);
    EXPECT_EQ(controls->getStatusLabel()->getString(), formatted("ctl_in_use", "A", text("ctl_action_0")));
    EXPECT_EQ(C::getInstance()->getKeys(C::SHOOT), std::vector<int>{engine::KeyCode::J});
    EXPECT_EQ(caption(controls->getKeyCell(C::SHOOT)), "J");
    // Waiting first makes the missing file meaningful: without it, a late write could appear after
    // the check.
    C::getInstance()->waitForWrites();
    EXPECT_FALSE(std::filesystem::exists(C::getInstance()->getFilePath())) << "nothing changed, nothing written";

    tapNode(controls->getKeyCell(C::SHOOT));
    // F11 is refused for a different reason, with its own message: it is reserved, not bound to
    // another action.
    key(engine::KeyCode::F11);
    EXPECT_EQ(controls->getStatusLabel()->getString(), formatted("ctl_reserved", "F11"));

    // Escape while it waits leaves the key, and the page stays.
    tapNode(controls->getKeyCell(C::SHOOT));
    // This Back ends the wait and must not close the page as well; the frames after it would give
    // a closing slide time to finish.
    pressBack();
    seconds(0.4f);
    EXPECT_FALSE(controls->isCapturing());
    EXPECT_EQ(controls->getParent(), scene.get());
    EXPECT_EQ(caption(controls->getKeyCell(C::SHOOT)), "J");
    // A touch beside the cells leaves it too.
    tapNode(controls->getKeyCell(C::SHOOT));
    tap(engine::Vec2(4, 4));
    EXPECT_FALSE(controls->isCapturing());
    // After two refusals and two abandoned waits the bindings must be exactly the defaults.
    EXPECT_TRUE(C::getInstance()->isDefault());
    pressBack();  // now Back closes the page
    seconds(0.4f);
    EXPECT_EQ(controls->getParent(), nullptr);
    EXPECT_FALSE(FocusGroup::isCapturing());
}

// The key that ends the wait is the page's until it is let go; every other
// key's release goes on to the game as ever.
TEST_F(SettingsPage, OnlyTheReleaseOfTheKeyThatWasTakenIsSwallowed) {
    ControlsLayer* controls = openControls();
    int releases = 0;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&releases](int, engine::Event*) { ++releases; };
    // Stands in for the game: it counts the releases that get past the page.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 50);
    tapNode(controls->getKeyCell(C::JUMP));
    // Only the press is sent, so the wait is over while the key is still down, the moment at which
    // the page must remember whose release to swallow.
    director()->getEventDispatcher()->dispatchKey(engine::KeyCode::W, true);  // held
    EXPECT_FALSE(controls->isCapturing());
    // This key was not the one taken, so its release passes even though W is still held.
    director()->getEventDispatcher()->dispatchKey(engine::KeyCode::RIGHT_ARROW, false);
    EXPECT_EQ(releases, 1) << "another key's release reaches the game";
    director()->getEventDispatcher()->dispatchKey(engine::KeyCode::W, false);
    EXPECT_EQ(releases, 1) << "the taken key's release is the page's";
    EXPECT_FALSE(FocusGroup::isCapturing());
    // The listener's callback refers to the local counter, so it must be gone before the function
    // returns.
    director()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(SettingsPage, AButtonCellTakesAGamepadButtonAndResetBringsBackTheDefaults) {
    ControlsLayer* controls = openControls();
    tapNode(controls->getButtonCell(C::SHOOT));
    key(engine::KeyCode::Q);  // a key while a button is awaited: still waiting
    EXPECT_TRUE(controls->isCapturing());
    // B is one of JUMP's buttons, so it is refused, which still ends the wait. The page staying in
    // the scene shows that B did not act as Back.
    key(engine::KeyCode::PAD_B);  // B goes back on the menus, but here it is the new button
    EXPECT_FALSE(controls->isCapturing());
    EXPECT_EQ(controls->getParent(), scene.get());
    EXPECT_EQ(controls->getStatusLabel()->getString(),
              formatted("ctl_in_use", "B", text("ctl_action_2")));
    // The refusal ended the wait, so the cell has to be tapped again before Y can be taken.
    tapNode(controls->getButtonCell(C::SHOOT));
    key(engine::KeyCode::PAD_Y);
    EXPECT_EQ(caption(controls->getButtonCell(C::SHOOT)), "Y");
    EXPECT_EQ(C::getInstance()->actionOfButton(engine::KeyCode::PAD_Y), C::SHOOT);

    tapNode(controls->getResetButton());
    EXPECT_TRUE(C::getInstance()->isDefault());
    EXPECT_EQ(caption(controls->getButtonCell(C::SHOOT)), "X");
    EXPECT_EQ(controls->getStatusLabel()->getString(), text("ctl_reset_done"));
    // Drops the object that did the reset, so the next getInstance has to build its state anew.
    C::releaseInstance();
    EXPECT_TRUE(C::getInstance()->isDefault()) << "the reset is kept";
}

TEST_F(SettingsPage, SlidersSetTheVolumesByTouchAndByKeys) {
    SettingLayer* settings = SettingLayer::create();
    settings->showLayer();
    seconds(0.4f);
    VolumeSlider* effects = settings->getEffectSlider();
    VolumeSlider* music = settings->getMusicSlider();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(effects->getValue(), 100);
    // The left end of the slider stands for 0, so a tap there takes the volume from 100 straight
    // to 0.
    tap(effects->convertToWorldSpace(engine::Vec2(0, effects->getContentSize().height / 2)));
    EXPECT_EQ(QZSoundEngine::getInstance()->getEffectVolume(), 0);
    const engine::Vec2 left = music->convertToWorldSpace(engine::Vec2(0, music->getContentSize().height / 2));
    // Starting at 0 and moving half the slider's width gives 50; both ends are in world points, as
    // touches are.
    drag(left, left + engine::Vec2(music->getContentSize().width / 2, 0));
    EXPECT_EQ(QZSoundEngine::getInstance()->getMusicVolume(), 50);

    // The focus reaches the slider beside its switch; left and right step it.
    FocusGroup::setKeyMode(true);
    settings->getFocus()->focusItem(settings->getSoundToggle());
    // The first press only moves the focus from the switch to the slider. The next two step it by
    // 10 each, from 0 to 20, and the left press brings it back to 10.
    key(engine::KeyCode::RIGHT_ARROW);
    EXPECT_EQ(settings->getFocus()->getFocusedNode(), effects);
    key(engine::KeyCode::RIGHT_ARROW);
    key(engine::KeyCode::RIGHT_ARROW);
    EXPECT_EQ(QZSoundEngine::getInstance()->getEffectVolume(), 20);
    key(engine::KeyCode::LEFT_ARROW);
    EXPECT_EQ(QZSoundEngine::getInstance()->getEffectVolume(), 10);
    FocusGroup::forgetKeys();
}

TEST_F(SettingsPage, FullScreenIsOfferedWhereTheWindowCanSwitchAndKept) {
    {
        // Created before a window mode is installed, and never shown: whether the switch exists is
        // decided while the layer is built.
        SettingLayer* headless = SettingLayer::create();
        EXPECT_EQ(headless->getFullscreenToggle(), nullptr) << "no window here: no such choice";
    }
    bool fullscreen = false;
    // The two functions read and set the local flag in place of a real window, so they must be
    // uninstalled before it goes out of scope.
    engine::WindowMode::install({[&] { return fullscreen; }, [&](bool on) { fullscreen = on; }});
    SettingLayer* settings = SettingLayer::create();
    settings->showLayer();
    seconds(0.4f);
    ASSERT_NE(settings->getFullscreenToggle(), nullptr);
    tapNode(settings->getFullscreenToggle());
    EXPECT_TRUE(fullscreen);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(SettingLayer::kFullscreenKey));
    tapNode(settings->getFullscreenToggle());
    EXPECT_FALSE(fullscreen);
    // With true as the fallback, a false answer proves that false was stored; a missing key would
    // give true.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(SettingLayer::kFullscreenKey, true));
    engine::WindowMode::uninstall();
}

// No caption of the settings takes more than two lines, in any language.
TEST_F(SettingsPage, CaptionsTakeTwoLinesAtMostInEveryLanguage) {
    // An installed window mode makes the full screen switch appear, so its caption is measured
    // with the others.
    engine::WindowMode::install({[] { return false; }, [](bool) {}});
    for (const char* lang : {"en", "fr", "ru", "zh", "ja", "ko"}) {
        SCOPED_TRACE(lang);
        engine::setCurrentLanguageOverride(lang);
        QZTextManager::getInstance()->loadQZStringData();
        // The panel is built but not shown; the reference lets it go at the end of each round,
        // before the next language is loaded.
        engine::RefPtr<SettingLayer> settings = SettingLayer::create();
        for (engine::MenuItemToggle* toggle : {settings->getSoundToggle(), settings->getMusicToggle(),
                                               settings->getTouchControlsToggle(), settings->getFullscreenToggle()}) {
            ASSERT_NE(toggle, nullptr);
            int labels = 0;
            for (engine::Node* child : toggle->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) {
                    ++labels;
                    EXPECT_LE(label->getStringNumLines(), 2) << label->getString();
                    // Both right edges are turned into world points, as the label and the panel
                    // have different parents and their local values can't be compared.
                    const float right = label->convertToWorldSpace(engine::Vec2(label->getContentSize().width, 0)).x;
                    const float panelRight = settings->getPanel()->convertToWorldSpace(
                        engine::Vec2(settings->getPanel()->getContentSize().width, 0)).x;
                    EXPECT_LT(right, panelRight) << label->getString();
                }
            // Guards the loop above: with no label found, its checks would not run at all and the
            // test would pass on nothing.
            EXPECT_EQ(labels, 1);
        }
        ASSERT_EQ(settings->getLanguageButtons().size(), 6u);
    }
    engine::WindowMode::uninstall();
}

}  // namespace
