#pragma once
#include <cstdint>

#include "game/ui/front/BaseBgLayer.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
}

// The end of a run: score, gold earned, playing time and the player's gold,
// counted up on screen. The reward is credited as the panel is made.
class GameOverLayer : public BaseBgLayer {
public:
    static constexpr float kTickInterval = 0.05f;
    static constexpr int kTicks = 60;         // the count lasts about this many ticks
    static constexpr int kWinBonus = 5000;    // per map, counted from 1
    static constexpr float kGoldRate = 0.2f;  // gold per point
    static constexpr int kShowZ = 99;

    static GameOverLayer* create(bool won);
    virtual bool initWithResult(bool won);
    // Adds the panel to the running scene and drops it in.
    void showLayer();
    void onKeyBackHandler() override { onContinueCb(nullptr); }

    void onContinueCb(engine::Ref* sender);
    // The run just ended, watched again (the chapter map comes after it).
    void onWatchCb(engine::Ref* sender);
    engine::MenuItemSprite* getWatchButton() const { return watchButton_; }
    void numsChangeSchedule(float dt);

    // "hh:mm:ss" of a number of seconds.
    static std::string formatTime(int seconds);

    // "Map cleared" or "Run over".
    engine::Label* getHeadingLabel() const { return heading_; }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Label* getGoldLabel() const { return goldLabel_; }
    engine::Label* getTotalLabel() const { return totalLabel_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }
    engine::MenuItemSprite* getContinueButton() const { return continueButton_; }
    int32_t getTargetScore() const { return targetScore_; }
    bool isCounting() const;

private:
    engine::Label* heading_ = nullptr;  // children of the panel's inner part
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* goldLabel_ = nullptr;
    engine::Label* totalLabel_ = nullptr;
    int32_t shownScore_ = 0;
    int32_t shownGold_ = 0;
    int32_t targetScore_ = 0;
    int32_t goldBefore_ = 0;
    int32_t step_ = 0;
    engine::Label* timeLabel_ = nullptr;
    engine::MenuItemSprite* continueButton_ = nullptr;
    engine::MenuItemSprite* watchButton_ = nullptr;
    bool leaving_ = false;
};
