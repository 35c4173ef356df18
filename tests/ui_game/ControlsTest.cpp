/*
 * Feeds touches, keys, gamepad buttons and ready-made PlayerInput values to the play layer and
 * checks the hero, the stick, the buttons and the run's data. The input sources meet in the same
 * stick and the same actions, so several tests mix them on purpose. InGameData holds the blood,
 * shells and score of the run, while GameData holds the props that outlast it. Steering is mostly
 * checked at once, but jumps and held keys need a few frames to show.
 */
#include "PlayFixture.h"
#include <functional>

#include "game/framework/ControlBindings.h"
#include "game/replay/RunRecorder.h"

// The stick, the buttons and the keys of the play layer, through input events.

TEST_F(PlayTest, StickGivesADirectionOnlyOutsideItsDeadZone) {
    const engine::Vec2 centre = stick->convertToWorldSpace(engine::Vec2::ZERO);
    struct Case {
        float dx;
        MoveDir expected;
    };
    // Only the horizontal offset counts: each touch is also 30 above the centre, and still 4 to
    // either side gives no direction. The edge of the dead zone lies between 4 and 6, and a touch
    // as far out as 200 goes on steering.
    for (const Case& c : {Case{4, MOVE_NONE}, Case{-4, MOVE_NONE}, Case{6, MOVE_RIGHT}, Case{-60, MOVE_LEFT},
                          Case{200, MOVE_RIGHT}}) {
        SCOPED_TRACE(c.dx);
        // Puts the stick back to its resting state, so a case does not inherit anything from the
        // one before.
        stick->setOrigin();
        touch(engine::TouchPhase::BEGAN, 0, centre + engine::Vec2(c.dx, 30));
        EXPECT_EQ(stick->getDirection(), c.expected);
        EXPECT_EQ(hero->getInputDirection(), c.expected);
        EXPECT_EQ(stick->getOpacity(), JoyStick::kHeldOpacity);
        touch(engine::TouchPhase::ENDED, 0, centre + engine::Vec2(c.dx, 30));
        EXPECT_EQ(stick->getDirection(), MOVE_NONE);
        EXPECT_EQ(stick->getOpacity(), JoyStick::kRestOpacity);
    }
    // The knob moves over to the side it is pushed to, and stays put in the dead zone.
    touch(engine::TouchPhase::BEGAN, 0, centre + engine::Vec2(-40, 0));
    EXPECT_FLOAT_EQ(stick->getKnob()->getPositionX(), -0.4f * stick->getBgSize().width);
    touch(engine::TouchPhase::MOVED, 0, centre + engine::Vec2(2, 0));
    // The touch is now at +2, right of the centre but inside the dead zone, so the knob keeps its
    // place on the left.
    EXPECT_FLOAT_EQ(stick->getKnob()->getPositionX(), -0.4f * stick->getBgSize().width);
    touch(engine::TouchPhase::MOVED, 0, centre + engine::Vec2(90, 0));
    EXPECT_EQ(hero->getInputDirection(), MOVE_RIGHT);
    touch(engine::TouchPhase::ENDED, 0, centre + engine::Vec2(90, 0));
}

TEST_F(PlayTest, TheRightHalfDoesNotSteer) {
    // Two units right of the window's middle, just past the border of the half that steers.
    touch(engine::TouchPhase::BEGAN, 0, engine::Vec2(0.5f * win().width + 2, 0.5f * win().height));
    EXPECT_EQ(stick->getDirection(), MOVE_NONE);
    touch(engine::TouchPhase::ENDED, 0, engine::Vec2(0.5f * win().width + 2, 0.5f * win().height));
}

TEST_F(PlayTest, LiftingARightFingerResetsTheStickButAButtonPressDoesNot) {
    const engine::Vec2 left = stick->convertToWorldSpace(engine::Vec2(-50, 0));
    touch(engine::TouchPhase::BEGAN, 0, left);
    ASSERT_EQ(hero->getInputDirection(), MOVE_LEFT);

    // A press of the jump button is the menu's: the stick holds.
    const engine::Vec2 jump = centreOf(layer->getJumpButton());
    // Finger 1, while finger 0 still holds the stick to the left.
    touch(engine::TouchPhase::BEGAN, 1, jump);
    touch(engine::TouchPhase::ENDED, 1, jump);
    EXPECT_EQ(hero->getInputDirection(), MOVE_LEFT);

    // A finger lifted from bare ground on the right resets it.
    const engine::Vec2 right(0.7f * win().width, 0.5f * win().height);
    touch(engine::TouchPhase::BEGAN, 1, right);
    // Landing on the right changes nothing; it is the lift that resets the stick, although finger
    // 0 has not left it.
    EXPECT_EQ(hero->getInputDirection(), MOVE_LEFT);
    touch(engine::TouchPhase::ENDED, 1, right);
    EXPECT_EQ(stick->getDirection(), MOVE_NONE);
    EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);
    EXPECT_FLOAT_EQ(stick->getKnob()->getPositionX(), 0);
}

// Jump, shoot and the props act as the finger lands, as their keys do on key-down.
TEST_F(PlayTest, TouchButtonsActWhileTheFingerIsStillDown) {
    const float ground = hero->getPositionY();
    touch(engine::TouchPhase::BEGAN, 1, centreOf(layer->getJumpButton()));
    seconds(0.3f);
    EXPECT_GT(hero->getPositionY(), ground + 20) << "the hero rises while the finger is held";
    setRun(2, 10);
    touch(engine::TouchPhase::BEGAN, 2, centreOf(layer->getShootButton()));
    // Checked before either finger is lifted, so the shell must have been spent on the press.
    EXPECT_EQ(InGameData::getInstance()->shells, 9) << "a second finger shoots while the first holds jump";
    touch(engine::TouchPhase::ENDED, 2, centreOf(layer->getShootButton()));
    touch(engine::TouchPhase::ENDED, 1, centreOf(layer->getJumpButton()));
    EXPECT_EQ(InGameData::getInstance()->shells, 9) << "lifting the fingers does nothing more";
}

TEST_F(PlayTest, TwoShotsWithinHalfASecondCostOneShell) {
    setRun(2, 10);
    ASSERT_TRUE(layer->getShootButton()->isEnabled());
    tapNode(layer->getShootButton());
    seconds(0.3f);
    // At 0.3 s the first shot's lock still holds. The tap and the key share that lock, so
    // switching from one to the other gains no extra shot.
    tapNode(layer->getShootButton());
    pressKey(engine::KeyCode::J);
    EXPECT_EQ(InGameData::getInstance()->shells, 9);
    EXPECT_EQ(layer->getShellsLabel()->getString(), "9");
    // Brings the time since the first shot to 0.55 s, just past the half second, so the next press
    // costs a shell again.
    seconds(0.25f);
    pressKey(engine::KeyCode::J);
    EXPECT_EQ(InGameData::getInstance()->shells, 8);
}

TEST_F(PlayTest, ShootButtonFollowsBloodAndShells) {
    struct Case {
        int blood, shells;
        bool enabled;
    };
    // Shooting needs at least 2 blood and at least 1 shell. The first two cases each fail one half
    // of that, and {2, 1} is the smallest pair that passes.
    for (const Case& c : {Case{1, 10, false}, Case{2, 0, false}, Case{2, 1, true}, Case{3, 5, true}}) {
        setRun(c.blood, c.shells);
        EXPECT_EQ(layer->getShootButton()->isEnabled(), c.enabled) << c.blood << " " << c.shells;
    }
    setRun(1, 10);
    tapNode(layer->getShootButton());
    EXPECT_EQ(InGameData::getInstance()->shells, 10);
}

TEST_F(PlayTest, AddShellPropFillsUpToFiftyAndOnlyBelowIt) {
    GameData* gd = GameData::getInstance();
    const int props = gd->getPropCountByIndex(2);
    ASSERT_GT(props, 1);
    // Two below the limit, so the prop is used up in full even though only 2 shells fit.
    setRun(2, 48);
    tapNode(layer->getPropButton(2));
    EXPECT_EQ(InGameData::getInstance()->shells, 50);
    EXPECT_EQ(gd->getPropCountByIndex(2), props - 1);
    EXPECT_EQ(layer->getPropCountLabel(2)->getString(), std::to_string(props - 1));
    // At 50 shells neither the button nor its key may take a prop, so a full hero does not waste
    // one.
    tapNode(layer->getPropButton(2));
    pressKey(engine::KeyCode::NUM_3);
    EXPECT_EQ(InGameData::getInstance()->shells, 50);
    EXPECT_EQ(gd->getPropCountByIndex(2), props - 1);
}

TEST_F(PlayTest, PropButtonsAreDisabledAndUnnumberedWhenNoneIsLeft) {
    GameData* gd = GameData::getInstance();
    InGameData::getInstance()->blood = 1;
    // Full blood uses nothing.
    InGameData::getInstance()->blood = InGameData::getInstance()->maxBlood;
    const int before = gd->getPropCountByIndex(0);
    tapNode(layer->getPropButton(0));
    EXPECT_EQ(gd->getPropCountByIndex(0), before);

    setRun(2, 10);
    while (gd->getPropCountByIndex(2) > 0) gd->usePropByIndex(2);
    // The button and its number follow GameData as the last prop goes; no tap is needed to refresh
    // them.
    EXPECT_FALSE(layer->getPropButton(2)->isEnabled());
    EXPECT_FALSE(layer->getPropCountLabel(2)->isVisible());
    tapNode(layer->getPropButton(2));
    // The key has to be tried as well, since it could reach the prop without going through the
    // disabled button.
    pressKey(engine::KeyCode::NUM_3);
    EXPECT_EQ(InGameData::getInstance()->shells, 10);
    EXPECT_EQ(gd->getPropCountByIndex(2), 0);
    // Bought again (the store), the button comes back.
    gd->purchasePropByIndex(2);
    EXPECT_TRUE(layer->getPropButton(2)->isEnabled());
    EXPECT_TRUE(layer->getPropCountLabel(2)->isVisible());
}

TEST_F(PlayTest, KeysSteerTheSameStickAndPressTheButtons) {
    key(engine::KeyCode::RIGHT_ARROW, true);
    EXPECT_EQ(stick->getDirection(), MOVE_RIGHT);
    EXPECT_EQ(hero->getInputDirection(), MOVE_RIGHT);
    key(engine::KeyCode::A, true);  // the later key wins while both are down
    EXPECT_EQ(hero->getInputDirection(), MOVE_LEFT);
    key(engine::KeyCode::A, false);
    // Letting go of the later key falls back to the one still down, so the hero turns right again
    // without a new press.
    EXPECT_EQ(hero->getInputDirection(), MOVE_RIGHT);
    key(engine::KeyCode::RIGHT_ARROW, false);
    EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);
    EXPECT_EQ(stick->getOpacity(), JoyStick::kRestOpacity);

    ASSERT_FALSE(hero->isJumping());
    pressKey(engine::KeyCode::SPACE);
    frames(2);
    EXPECT_TRUE(hero->isJumping());
}

TEST_F(PlayTest, AHeldKeySteersAgainAfterALostLifeAndAPause) {
    key(engine::KeyCode::RIGHT_ARROW, true);
    ASSERT_EQ(hero->getInputDirection(), MOVE_RIGHT);
    // A lost life resets the stick; the relived hero runs on while the key is down.
    game->resetJoyStick();
    hero->relive();
    ASSERT_EQ(hero->getInputDirection(), MOVE_NONE);
    // The reset wiped the direction but not the knowledge that the key is down. The next frame
    // applies it again.
    frames(1);
    EXPECT_EQ(hero->getInputDirection(), MOVE_RIGHT);
    EXPECT_EQ(stick->getOpacity(), JoyStick::kHeldOpacity);

    // A key pressed during a pause waits for play to go on.
    key(engine::KeyCode::RIGHT_ARROW, false);
    game->pauseLayer();
    key(engine::KeyCode::A, true);
    frames(2);
    // The key is remembered but must not steer while the layer is paused; the first frame after
    // resuming picks it up.
    EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);
    game->resumeLayer();
    frames(1);
    EXPECT_EQ(hero->getInputDirection(), MOVE_LEFT);
    key(engine::KeyCode::A, false);
    EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);
}

TEST_F(PlayTest, StartingAMapAgainBuildsAFreshSceneAndRun) {
    InGameData::getInstance()->score = 500;
    engine::Scene* again = createGameSceneForMap(0);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, scene.get());
    // The new scene has already replaced the old one as the current instance, though the fixture
    // still holds the old one.
    EXPECT_EQ(GameScene::peekInstance(), again);
    EXPECT_EQ(InGameData::getInstance()->score, 0);
    // An index outside the maps, above or below, gives null and not a scene.
    EXPECT_EQ(createGameSceneForMap(6), nullptr);
    EXPECT_EQ(createGameSceneForMap(-1), nullptr);
}

// The keys and buttons the player bound in the settings play; the old ones no longer do.
TEST_F(PlayTest, KeysAndPadButtonsFollowThePlayersBindings) {
    ControlBindings* bindings = ControlBindings::getInstance();
    ASSERT_EQ(bindings->bindKey(ControlBindings::JUMP, engine::KeyCode::W).result, ControlBindings::Result::BOUND);
    ASSERT_EQ(bindings->bindKey(ControlBindings::RUN_LEFT, engine::KeyCode::Q).result, ControlBindings::Result::BOUND);
    ASSERT_EQ(bindings->bindButton(ControlBindings::JUMP, engine::KeyCode::PAD_Y).result, ControlBindings::Result::BOUND);

    key(engine::KeyCode::A, true);
    EXPECT_EQ(hero->getInputDirection(), MOVE_NONE) << "A was let go of by the rebinding";
    key(engine::KeyCode::A, false);
    key(engine::KeyCode::Q, true);
    EXPECT_EQ(hero->getInputDirection(), MOVE_LEFT);
    key(engine::KeyCode::Q, false);
    EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);

    pressKey(engine::KeyCode::SPACE);
    pressKey(engine::KeyCode::PAD_A);
    // A jump shows only after the next frames, so without this wait the check that the old keys do
    // nothing would pass too early.
    frames(2);
    EXPECT_FALSE(hero->isJumping());
    pressKey(engine::KeyCode::PAD_Y);
    frames(2);
    EXPECT_TRUE(hero->isJumping());
    seconds(1.5f);  // down again
    ASSERT_FALSE(hero->isJumping());
    pressKey(engine::KeyCode::W);
    frames(2);
    EXPECT_TRUE(hero->isJumping());

    pressKey(engine::KeyCode::P);  // the pause key
    EXPECT_TRUE(layer->isLayerPaused());
}

// Keys, a touch, the gamepad and an input handed straight to the play layer
// (as a replay or the autopilot hand it) are one input: from the same start,
// the same run.
TEST_F(PlayTest, KeysTouchPadAndAnAppliedInputPlayTheSameRun) {
    // One input source, with the four actions the script below needs. Each must amount to the same
    // input, or the runs drift apart.
    struct Way {
        const char* name;
        std::function<void()> holdRight, jump, shoot, letGo;
    };
    auto button = [this](engine::Node* node) {
        // Uses finger 1, because in the touch run finger 0 is holding the stick.
        touch(engine::TouchPhase::BEGAN, 1, centreOf(node));
        touch(engine::TouchPhase::ENDED, 1, centreOf(node));
    };
    // 50 to the right of the stick's centre, well outside its dead zone.
    auto onStick = [this] { return stick->convertToWorldSpace(engine::Vec2(50, 0)); };
    PlayerInput jump, shoot;
    jump.jump = true;
    shoot.shoot = true;
    const std::vector<Way> ways = {
        {"applied", [&] { layer->applyInput(PlayerInput::pushed(MOVE_RIGHT)); }, [&] { layer->applyInput(jump); },
         [&] { layer->applyInput(shoot); }, [&] { layer->applyInput(PlayerInput::released()); }},
        {"keys", [&] { key(engine::KeyCode::RIGHT_ARROW, true); }, [&] { pressKey(engine::KeyCode::SPACE); },
         [&] { pressKey(engine::KeyCode::J); }, [&] { key(engine::KeyCode::RIGHT_ARROW, false); }},
        {"touch", [&] { touch(engine::TouchPhase::BEGAN, 0, onStick()); }, [&] { button(layer->getJumpButton()); },
         [&] { button(layer->getShootButton()); }, [&] { touch(engine::TouchPhase::ENDED, 0, onStick()); }},
        {"pad", [&] { key(engine::KeyCode::PAD_RIGHT, true); }, [&] { pressKey(engine::KeyCode::PAD_A); },
         [&] { pressKey(engine::KeyCode::PAD_X); }, [&] { key(engine::KeyCode::PAD_RIGHT, false); }},
    };
    struct End {
        float x = 0, y = 0;
        int shells = 0;
        size_t shots = 0;
        // The only value taken after the release, so it also covers how the hero comes to a stop.
        uint32_t world = 0;  // after letting go
    };
    std::vector<End> ends;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The first source uses the fixture's fresh run; later ones need a restart, or they would
        // begin where the previous run ended.
        if (!ends.empty()) restart();
        setRun(2, 10);
        const float startX = hero->getPositionX();
        way.holdRight();
        // The waits are counted in frames and are the same for every source. An action that took
        // effect a frame later in one of them would show in the position or the checksum.
        frames(20);
        way.jump();
        frames(10);
        way.shoot();
        frames(10);
        End end{hero->getPositionX(), hero->getPositionY(), InGameData::getInstance()->shells,
                layer->getMapPanel()->getHeroBullets().size()};
        way.letGo();
        frames(20);
        EXPECT_EQ(hero->getInputDirection(), MOVE_NONE);
        EXPECT_GT(end.x, startX + 20) << "the hero ran right";
        EXPECT_EQ(end.shells, 9);
        EXPECT_EQ(end.shots, 1u);
        end.world = RunRecorder::worldChecksum();
        ends.push_back(end);
        // Taken after push_back, which may move the elements and leave an earlier reference
        // dangling. In the first round the run is compared with itself.
        const End& first = ends.front();
        EXPECT_FLOAT_EQ(end.x, first.x);
        EXPECT_FLOAT_EQ(end.y, first.y);
        EXPECT_EQ(end.world, first.world);
    }
}

// Whether a shot may be fired is the world's rule (a big hero with a shell
// left), whatever the button shows.
TEST_F(PlayTest, AShotFollowsTheWorldsRuleNotTheButton) {
    struct Case {
        int blood, shells;
        bool buttonEnabled, fires;
    };
    for (const Case& c : {Case{1, 10, true, false}, Case{2, 0, true, false}, Case{2, 10, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.blood << " blood, " << c.shells << " shells");
        setRun(c.blood, c.shells);
        // Comes after setRun(), which updates the button by the same rule. In each case the button
        // is forced to the opposite of what the rule says, so following it would give the wrong
        // shell count.
        layer->getShootButton()->setEnabled(c.buttonEnabled);
        pressKey(engine::KeyCode::J);
        EXPECT_EQ(InGameData::getInstance()->shells, c.fires ? c.shells - 1 : c.shells);
        // Without this wait the half-second lock of a shot could hide the result of a following
        // case.
        seconds(0.6f);  // past the button's lock
    }
}
