/*
 * Builds the panel that offers another life for gold and carries out the player's answer. init()
 * stops the run's clock, and each answer settles it: onReliveCb() resumes it along with the scene,
 * onCancelCb() ends it and brings up the game over panel. Both answers share the price from
 * getRelivePrice(), the isHiding() check that lets only one of them count, and a note to
 * RunRecorder.
 */
#include "game/ui/game/ReliveLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/input/EventListener.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameScene.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameOverLayer.h"
#include "game/ui/game/GameUi.h"

// With reliveCount at 0 the price is 100, at 2 it is 300. It is worked out afresh on each call, so
// init() and onReliveCb() agree as long as the count has not moved in between.
int ReliveLayer::getRelivePrice() { return (InGameData::getInstance()->reliveCount + 1) * kPriceStep; }

bool ReliveLayer::init() {
    if (!BaseBgLayer::init()) return false;
    InGameData::getInstance()->pauseTimeCount();
    QZSoundEngine::getInstance()->playEffect("sounds/effect_push_panel.wav");

    const float s = GameData::getInstance()->getScreenScale();
    // Sized before the height of panel_ is read below, since the inner box is placed at half of
    // it.
    setBgSize(engine::Size(500 * s, 200 * s));
    const float H = panel_->getContentSize().height;
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", engine::Size(440 * s, 140 * s));
    inner->setPosition(0, H / 2);
    addChild(inner);
    const float iw = inner->getContentSize().width, ih = inner->getContentSize().height;

    const int price = getRelivePrice();
    const int gold = GameData::getInstance()->getPlayerGold();
    const std::string format = QZTextManager::getInstance()->getStringByName("info_relive_info");
    // The text's format must take two integers in this order: the price, then the gold held.
    message_ = QZLabelUtils::createLabelWithFontSizeAndColor(QZTools::getFormattedString(format.c_str(), price, gold),
                                                             24, QZLabelUtils::BLACK);
    if (!message_) message_ = engine::Label::create();
    message_->setAnchorPoint(engine::Vec2(0, 0.5f));
    message_->setMaxLineWidth(0.65f * iw);
    message_->setPosition(0.3f * iw, 0.6f * ih);
    inner->addChild(message_);

    engine::Sprite* pill = frontui::createFrameSprite("go_laojundan.png");
    pill->setAnchorPoint(engine::Vec2(1, 0.5f));
    pill->setPosition(0.25f * iw, 0.5f * ih);
    inner->addChild(pill);

    okButton_ = gameui::frameButton("btn_ok_nor.png", "btn_ok_dow.png", "btn_ok_dis.png");
    okButton_->setCallback([this](engine::Ref* sender) { onReliveCb(sender); });
    okButton_->setPosition(0.3f * iw, 0);
    // Gold equal to the price is enough: 200 held against a price of 200 leaves OK enabled.
    // onReliveCb() tests the same limit again on the current gold.
    okButton_->setEnabled(gold >= price);
    cancelButton_ = gameui::frameButton("btn_cancel_nor.png", "btn_cancel_dow.png", "btn_cancel_nor.png");
    cancelButton_->setCallback([this](engine::Ref* sender) { onCancelCb(sender); });
    cancelButton_->setPosition(0.7f * iw, 0);
    engine::Menu* menu = engine::Menu::createWithArray({okButton_, cancelButton_});
    menu->setPosition(0, 0);
    inner->addChild(menu);
    focus_->add(okButton_);
    focus_->add(cancelButton_);
    // The keys start on the answer that spends nothing, and no key answers
    // before the panel has come to rest: the jump pressed as the hero fell
    // must not pay.
    focus_->setDefault(cancelButton_);
    focus_->setAnswerGuard(kShowDelay + kSlideTime);
    return true;
}

// Back means Cancel, but it has to pass the same guard as the other keys, so a press while the
// panel is still sliding in does not end the run.
void ReliveLayer::onKeyBackHandler() {
    if (focus_->takesAnswer(engine::KeyCode::BACK)) onCancelCb(nullptr);
}

void ReliveLayer::onReliveCb(engine::Ref*) {
    // A second tap during the slide must not buy a second relive.
    if (isHiding() || GameData::getInstance()->getPlayerGold() < getRelivePrice()) return;
    RunRecorder::getInstance()->noteInput(ReplayInput::ReliveBought);
    gameui::playButtonSound();
    // No gold is taken in this method itself; the scene is set going again and then handed the
    // relive.
    if (GameScene* scene = GameScene::peekInstance()) {
        scene->resumeLayer();
        scene->goldRelive(true);
    }
    hideBg();
    BlurBgLayer::releaseInstance();
    InGameData::getInstance()->resumeTimeCount();
}

// The refusal is noted before anything else and the recording is closed last, once the clock has
// ended and the game over panel has been asked for.
void ReliveLayer::onCancelCb(engine::Ref*) {
    if (isHiding()) return;
    RunRecorder::getInstance()->noteInput(ReplayInput::ReliveRefused);
    gameui::playButtonSound();
    hideBg();
    InGameData::getInstance()->endTimeCount();
    if (GameOverLayer* over = GameOverLayer::create(false)) over->showLayer();
    RunRecorder::getInstance()->endRun(ReplayResult::Lost);
}
