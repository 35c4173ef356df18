#include "game/data/InGameData.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"

namespace {
const char* const kTimeKey = "InGameData.gameTimeLoop";

engine::RefPtr<InGameData>& instanceSlot() {
    static engine::RefPtr<InGameData> instance;
    return instance;
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
}  // namespace

InGameData* InGameData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // adopt takes over the reference that new made, so releaseInstance can drop it.
        slot = engine::RefPtr<InGameData>::adopt(new InGameData());
    }
    return slot.get();
}

void InGameData::releaseInstance() { instanceSlot() = nullptr; }

InGameData::~InGameData() {
    // A timer must never fire into a destroyed object.
    scheduler()->unscheduleAllForTarget(this);
}

// Listeners and the maximum values stay, and a running clock keeps running from zero.
void InGameData::resetGameData() {
    score = 0;
    reliveCount = 0;
    timeCount = 0;
    shells = 10;
    lives = 3;
    blood = 1;
    dataChanged();
}

void InGameData::dataChanged() { listeners_.notifyAll(); }

void InGameData::addAListener(QZDataChangeListener* listener) { listeners_.add(listener); }

void InGameData::removeAListener(QZDataChangeListener* listener) { listeners_.remove(listener); }

void InGameData::startTimeCount() {
    // A run left without an end keeps its clock going behind the menu: the new
    // run's first second must be a whole one, as its replay's is.
    scheduler()->unschedule(kTimeKey, this);
    scheduler()->schedule([this](float dt) { gameTimeLoop(dt); }, this, 1.0f, false, kTimeKey);
    // A pause left over from an earlier run must not hold the new clock.
    scheduler()->resumeTarget(this);
}

void InGameData::pauseTimeCount() { scheduler()->pauseTarget(this); }

void InGameData::resumeTimeCount() { scheduler()->resumeTarget(this); }

// The key and target must match those given in startTimeCount.
void InGameData::endTimeCount() { scheduler()->unschedule(kTimeKey, this); }

// Counts ticks and ignores dt; listeners are not told, so a time display has to read timeCount
// itself.
void InGameData::gameTimeLoop(float) { ++timeCount; }
