#include "game/shell/SplashScene.h"

#include <string>

#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/scene/loop/Director.h"
#include "game/framework/QZLabelUtils.h"
#include "game/platform/PlatformHandler.h"
#include "game/shell/GameLogic.h"

namespace {

constexpr engine::Color4B kAdviceColor(83, 51, 38, 255);
constexpr const char* kAdviceTitle = "健康游戏忠告";
constexpr const char* kAdvice =
    "抵制不良游戏，拒绝盗版游戏。\n"
    "注意自我保护，谨防受骗上当。\n"
    "适度游戏益脑，沉迷游戏伤身。\n"
    "合理安排时间，享受健康生活。";
constexpr const char* kAgeCaption = "适龄提示";

// `at` is in the parent's coordinates. Returns null, with nothing added, if the label could not be
// made, so callers check before using the result.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color,
                       const engine::Vec2& at) {
    engine::Label* label = QZLabelUtils::createLabelWithFontSizeAndColor(text, size, color);
    if (label) {
        label->setPosition(at);
        parent->addChild(label);
    }
    return label;
}

}  // namespace

SplashScene* SplashScene::create() { return engine::makeAutoreleased<SplashScene>(); }

// Drops the badge image from the texture cache when the splash goes away.
SplashScene::~SplashScene() { engine::TextureCache::getInstance()->removeTextureForKey(img_game_age); }

bool SplashScene::init() {
    if (!engine::Scene::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    // Added first so that it lies behind the rest.
    if (auto* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255))) addChild(white);

    std::string age = PlatformHandler::getGameAgeStr();
    if (age.empty()) age = kDefaultAge;
    // A missing badge image must not hide the notice itself.
    engine::Sprite* badge = engine::Sprite::create(img_game_age);
    if (badge) {
        badge->setPosition(0.85f * W, 0.85f * H);
        addChild(badge);
        const engine::Size b = badge->getContentSize();
        // Both texts are children of the badge and scale with it, so without the image neither
        // appears. On a badge 100 wide and 120 high the age has size 56 and sits at (50, 67.2).
        addLabel(badge, age, 0.56f * b.width, QZLabelUtils::WHITE, engine::Vec2(0.5f * b.width, 0.56f * b.height));
        addLabel(badge, kAgeCaption, 0.2f * b.width, QZLabelUtils::BLACK, engine::Vec2(0.5f * b.width, 0.14f * b.height));
    }

    // In a 1024 by 768 window the title has size 30.72 and sits at (512, 576).
    addLabel(this, kAdviceTitle, 0.03f * W, kAdviceColor, engine::Vec2(0.5f * W, 0.75f * H));
    addLabel(this, kAdvice, 0.022f * W, kAdviceColor, engine::Vec2(0.5f * W, 0.48f * H));
    std::string copyright = PlatformHandler::getCopyrightStr();
    if (copyright.empty()) copyright = kDefaultCopyright;
    // The platform's lines differ in length; centred they sit under the advice.
    if (engine::Label* label = addLabel(this, copyright, 0.018f * W, kAdviceColor, engine::Vec2(0.5f * W, 0.15f * H)))
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    return true;
}

void SplashScene::onEnter() {
    engine::Scene::onEnter();
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                       engine::CallFunc::create([this] { showEndCallback(); })));
}

void SplashScene::showEndCallback() { GameLogic::getInstance()->gotoSceneById(SCENE_MENU); }
