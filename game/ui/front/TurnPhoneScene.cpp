/*
 * Builds a full-screen picture that asks the player to turn the phone, out of a sky, a rainbow,
 * clouds, an animated phone and a line of text. Nearly everything is placed by fractions of the
 * size handed to build, which serves both the first setup and a change of screen shape. A picture
 * that cannot be created is left out, and the rest still appears.
 */
#include "game/ui/front/TurnPhoneScene.h"

#include <algorithm>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZTextManager.h"

namespace {

// The menu's sky.
constexpr engine::Color4B kSkyTop(24, 135, 255, 255);
constexpr engine::Color4B kSkyBottom(114, 255, 214, 255);
constexpr engine::Color4B kWordsOutline(40, 90, 170, 255);
constexpr float kPhoneW = 120, kPhoneH = 210;
constexpr float kTurn = 0.8f, kRest = 0.7f;

// Draws the upright phone round its own origin, so that rotating the node spins it about its
// middle. The screen runs from (-50, -79) to (50, 87), which leaves a strip of 26 points at the
// bottom for the round button of radius 6.
engine::Node* phone() {
    engine::DrawNode* drawn = engine::DrawNode::create();
    const engine::Color4F body(0.16f, 0.18f, 0.26f, 1), screen(0.55f, 0.85f, 1, 1), line(1, 1, 1, 1);
    drawn->drawSolidRect(engine::Vec2(-kPhoneW / 2, -kPhoneH / 2), engine::Vec2(kPhoneW / 2, kPhoneH / 2), body);
    drawn->drawRect(engine::Vec2(-kPhoneW / 2, -kPhoneH / 2), engine::Vec2(kPhoneW / 2, kPhoneH / 2), line);
    drawn->drawSolidRect(engine::Vec2(-kPhoneW / 2 + 10, -kPhoneH / 2 + 26), engine::Vec2(kPhoneW / 2 - 10, kPhoneH / 2 - 18),
                         screen);
    drawn->drawSolidCircle(engine::Vec2(0, -kPhoneH / 2 + 13), 6, 16, line);
    return drawn;
}

}  // namespace

TurnPhoneScene* TurnPhoneScene::create() { return engine::makeAutoreleased<TurnPhoneScene>(); }

bool TurnPhoneScene::init() {
    if (!engine::Scene::init()) return false;
    build(getContentSize());
    return true;
}

void TurnPhoneScene::relayoutScreen(const engine::Size&, const engine::Size& to) {
    // The old children go first; building on top of them would show everything twice.
    removeAllChildren();
    setContentSize(to);
    build(to);
}

void TurnPhoneScene::build(const engine::Size& size) {
    const float w = size.width, h = size.height;
    if (auto* sky = engine::LayerGradient::create(kSkyTop, kSkyBottom)) {
        sky->setContentSize(size);
        addChild(sky);
    }
    if (engine::Sprite* rainbow = engine::Sprite::create("imgs/rainbow.png")) {
        // Shrinks a wide rainbow to 95 percent of the screen but never enlarges it: 1000 wide on a
        // screen of 800 gives 0.76. The inner max avoids dividing by a zero width.
        const float fit = std::min(1.0f, 0.95f * w / std::max(1.0f, rainbow->getContentSize().width));
        rainbow->setScale(fit);
        rainbow->setPosition(w / 2, 0.62f * h);
        addChild(rainbow);
    }
    // Each row holds x and y as parts of the screen, then the scale.
    const float clouds[][3] = {{0.2f, 0.88f, 0.5f}, {0.8f, 0.78f, 0.45f}, {0.5f, 0.06f, 0.6f}};
    for (int k = 0; k < 3; ++k)
        if (engine::Sprite* cloud = engine::Sprite::create(k == 1 ? "imgs/cloud_2.png" : "imgs/cloud_1.png")) {
            cloud->setScale(clouds[k][2]);
            cloud->setPosition(clouds[k][0] * w, clouds[k][1] * h);
            addChild(cloud);
        }
    engine::Node* turning = phone();
    turning->setPosition(w / 2, 0.56f * h);
    addChild(turning);
    // One round takes 3 seconds: rest 0.7, turn 0.8, rest 0.7, turn back 0.8. RotateTo aims at
    // fixed angles, so no error adds up over the rounds.
    turning->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kRest), engine::EaseSineInOut::create(engine::RotateTo::create(kTurn, 90)),
        engine::DelayTime::create(kRest), engine::EaseSineInOut::create(engine::RotateTo::create(kTurn, 0)))));

    const std::string text = QZTextManager::getInstance()->getStringByName("str_turn_phone");
    engine::Label* words =
        QZLabelUtils::createLabelWithSizeColorAndOutline(text, 40, QZLabelUtils::WHITE, 3, kWordsOutline);
    if (!words) return;
    words->setMaxLineWidth(0.86f * w);
    words->setAlignment(engine::TextHAlignment::CENTER);
    words->setPosition(w / 2, 0.25f * h);
    addChild(words);
}
