/*
 * Closes a run with a panel that works out the reward, pays it and then counts it up on screen.
 * initWithResult credits and saves the gold before the panel is shown, so the count that follows
 * is display alone. A repeating timer raises the shown score, derives the shown gold from it and
 * stops itself at the target. Continue (or the back key) and watching the run again are the ways
 * out, and leaving_ keeps a second press from starting another one.
 */
#include "game/ui/game/GameOverLayer.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZButtonUtils.h"
#include "game/framework/QZLabelUtils.h"
#include "game/framework/QZSoundEngine.h"
#include "game/framework/QZTextManager.h"
#include "game/framework/QZTools.h"
#include "game/platform/PlatformHandler.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/shell/ReplayPlayer.h"
#include "game/ui/front/FocusGroup.h"
#include "game/ui/front/FrontUi.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameUi.h"

namespace {

// Names the count's timer: scheduling, unscheduling and isCounting must use the same key, or the
// count could be neither stopped nor queried.
const char* const kCountKey = "numsChangeSchedule";
constexpr engine::Color4B kCaptionColor(172, 61, 17, 255);
constexpr engine::Color4B kWonColor(46, 125, 30, 255);
constexpr engine::Color4B kLostColor(150, 28, 28, 255);

// The fraction is cut off, not rounded: 1234 points give 246.8, so 246 gold. The payout and the
// last tick both convert here, so the counted figure ends on the amount credited.
int goldOf(int32_t score) { return static_cast<int>(static_cast<float>(score) * GameOverLayer::kGoldRate); }

}  // namespace

GameOverLayer* GameOverLayer::create(bool won) {
    return engine::makeAutoreleasedWith<GameOverLayer>([won](GameOverLayer* layer) { return layer->initWithResult(won); });
}

// A negative time reads as zero. 3725 seconds leave 125 after the full hour, which gives
// "01:02:05"; hours past 99 simply take more digits.
std::string GameOverLayer::formatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

bool GameOverLayer::initWithResult(bool won) {
    if (!BaseBgLayer::init()) return false;
    GameData* data = GameData::getInstance();
    if (data->isShowAd()) PlatformHandler::showInterstitialAd();

    const float s = data->getScreenScale();
    setBgSize(engine::Size(500 * s, 400 * s));
    const float H = panel_->getContentSize().height;
    engine::Node* inner = frontui::createNineSlice("imgs/inside_bg.png", engine::Size(440 * s, 340 * s));
    inner->setPosition(0, H / 2);
    addChild(inner);
    const float iw = inner->getContentSize().width, ih = inner->getContentSize().height;

    const InGameData* run = InGameData::getInstance();
    shownScore_ = shownGold_ = 0;
    // Must be read before addGolds below, or the reward would show twice in the total: with 1000
    // gold owned and 200 won, the total counts from 1000 to 1200.
    goldBefore_ = data->getPlayerGold();
    targetScore_ = run->score;
    // The map index counts from 0, so winning the map with index 2 adds 5000 * 3 = 15000 points.
    // The bonus joins the score before the conversion and so earns gold too, here 3000.
    if (won) targetScore_ += kWinBonus * (data->getMapIndex() + 1);
    // Credited and saved now: the run's end is what it won, however the panel is left
    // (or not: the game killed while it is up).
    data->addGolds(goldOf(targetScore_));
    data->saveData();

    // Positions are fractions of the inner panel. The anchor decides which way a value grows as
    // digits are added: the left-anchored ones extend to the right from 0.5, the total extends to
    // the left from 0.95.
    auto row = [&](const char* key, const engine::Vec2& captionAnchor, float cx, float y, engine::Label* value,
                   const engine::Vec2& valueAnchor, float vx) {
        engine::Label* caption = gameui::caption(key, 32, kCaptionColor);
        caption->setAnchorPoint(captionAnchor);
        caption->setPosition(cx * iw, y * ih);
        inner->addChild(caption);
        value->setAnchorPoint(valueAnchor);
        value->setPosition(vx * iw, y * ih);
        inner->addChild(value);
    };
    // A won map and a lost run must not look alike at a glance.
    heading_ = gameui::caption(won ? "gameover_won" : "gameover_lost", 40, won ? kWonColor : kLostColor);
    heading_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    heading_->setPosition(0.5f * iw, 0.86f * ih);
    frontui::fitWidth(heading_, 0.9f * iw);
    inner->addChild(heading_);

    const engine::Vec2 left(0, 0.5f), right(1, 0.5f);
    scoreLabel_ = gameui::valueLabel("0");
    row("gameover_score", left, 0.1f, 0.68f, scoreLabel_, left, 0.5f);
    goldLabel_ = gameui::valueLabel("0");
    row("gameover_gold", left, 0.1f, 0.55f, goldLabel_, left, 0.5f);
    timeLabel_ = gameui::valueLabel(formatTime(run->timeCount));
    row("gameover_time", left, 0.1f, 0.42f, timeLabel_, left, 0.5f);
    totalLabel_ = gameui::valueLabel("0");
    row("gameover_reward", right, 0.68f, 0.2f, totalLabel_, right, 0.95f);

    continueButton_ = gameui::frameButton("btn_continue_nor.png", "btn_continue_dow.png");
    continueButton_->setCallback([this](engine::Ref* sender) { onContinueCb(sender); });
    continueButton_->setPosition(0, -0.1f * ih);
    engine::Menu* menu = engine::Menu::createWithItem(continueButton_);
    menu->setPosition(0, 0);
    addChild(menu);
    focus_->add(continueButton_);
    // A run being recorded can be watched at once; a replay's own end cannot.
    if (RunRecorder::getInstance()->isRecording()) {
        watchButton_ = QZButtonUtils::createIconBtnWithLabel(
            "btn_replay_nor.png", "btn_replay_dow.png",
            QZTextManager::getInstance()->getStringByName("btn_str_watch"), 22, QZLabelUtils::WHITE, 2,
            engine::Color4B(84, 39, 26, 255), engine::Vec2(0.5f, 0.1f));
        // The button can be null, in which case the panel keeps continue alone and getWatchButton
        // returns null.
        if (watchButton_) {
            frontui::fitCaptions(watchButton_, 150 * s);
            watchButton_->setCallback([this](engine::Ref* sender) { onWatchCb(sender); });
            watchButton_->setPosition(0.42f * iw, -0.1f * ih);
            menu->addChild(watchButton_);
            focus_->add(watchButton_);
        }
    }

    // Integer division: a target of 6000 gives a step of 100, and without jitter the 61st tick
    // passes it, after about 3 seconds. A small target can take longer: 119 gives a step of 1 and
    // 120 ticks.
    step_ = targetScore_ / kTicks;
    schedule([this](float dt) { numsChangeSchedule(dt); }, kTickInterval, kCountKey);
    return true;
}

// The reward was paid when the panel was made, so returning here without a running scene costs the
// player no gold.
void GameOverLayer::showLayer() {
    setTag(kKeyBackTag);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->addChild(this, kShowZ);
    showBg();
}

bool GameOverLayer::isCounting() const { return isScheduled(kCountKey); }

void GameOverLayer::numsChangeSchedule(float) {
    // The jitter makes the digits run unevenly. The test on step_ keeps a step of 0 from asking
    // for the empty range 0 to -1.
    const int jitter = step_ > 0 ? engine::Random::nextInt(0, step_ - 1) : 0;
    shownScore_ += step_ + jitter;
    shownGold_ = goldOf(shownScore_);
    QZSoundEngine::getInstance()->playEffect("sounds/effect_coins.mp3");
    // With a step of 0 (a target below the tick count) the count ends at once.
    if (step_ <= 0 || shownScore_ > targetScore_) {
        shownScore_ = targetScore_;
        shownGold_ = goldOf(targetScore_);
        unschedule(kCountKey);
    }
    scoreLabel_->setString(QZTools::qzIntToStr(shownScore_));
    goldLabel_->setString(QZTools::qzIntToStr(shownGold_));
    totalLabel_->setString(QZTools::qzIntToStr(goldBefore_ + shownGold_));
}

void GameOverLayer::onWatchCb(engine::Ref*) {
    std::shared_ptr<const ReplayData> run = RunRecorder::getInstance()->shareLastRun();
    if (leaving_ || !run) return;
    gameui::playButtonSound();
    // Continue stays open should the replay not start.
    leaving_ = ReplayPlayer::getInstance()->watch(run, ReplayPlayer::Return::Chapter);
}

// Also reached from the back key with a null sender, which is why the sender is not used. Once
// watching has begun, leaving_ is set and this does nothing.
void GameOverLayer::onContinueCb(engine::Ref*) {
    if (leaving_) return;
    leaving_ = true;
    gameui::playButtonSound();
    BlurBgLayer::releaseInstance();
    GameLogic::getInstance()->releaseGameScene();
    GameLogic::getInstance()->gotoSceneById(SCENE_CHAPTER);
}
