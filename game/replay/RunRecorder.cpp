#include "game/replay/RunRecorder.h"

#include <climits>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Scheduler.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/hero/Hero.h"
#include "game/level/CustomRun.h"
#include "game/world/MapPanel.h"

namespace {

void mix(uint32_t& h, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 16777619u;
    }
}

uint32_t bitsOf(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::function<MapPanel*()>& worldFinder() {
    static std::function<MapPanel*()> finder;
    return finder;
}

ReplayPlayerData playerNow() {
    GameData* data = GameData::getInstance();
    ReplayPlayerData p;
    p.gold = data->getPlayerGold();
    p.skin = static_cast<int8_t>(data->getCurrentSkin());
    p.equipment = static_cast<int8_t>(data->getCurrentEquipment());
    for (int i = 0; i < GameData::kPropCount; ++i) p.props[static_cast<size_t>(i)] = data->getPropCountByIndex(i);
    return p;
}

}  // namespace

RunRecorder* RunRecorder::getInstance() {
    static RunRecorder recorder;
    return &recorder;
}

void RunRecorder::setWorldFinder(std::function<MapPanel*()> finder) { worldFinder() = std::move(finder); }

uint32_t RunRecorder::worldChecksum() {
    uint32_t h = 2166136261u;
    const InGameData* run = InGameData::getInstance();
    mix(h, static_cast<uint32_t>(run->score));
    mix(h, static_cast<uint32_t>(run->lives));
    mix(h, static_cast<uint32_t>(run->blood));
    mix(h, static_cast<uint32_t>(run->shells));
    mix(h, static_cast<uint32_t>(GameData::getInstance()->getPlayerGold()));
    MapPanel* panel = worldFinder() ? worldFinder()() : nullptr;
    if (Hero* hero = panel ? panel->getHero() : nullptr) {
        mix(h, bitsOf(hero->getPositionX()));
        mix(h, bitsOf(hero->getPositionY()));
    }
    if (panel) mix(h, bitsOf(panel->getMapPoint().x));
    return h;
}

void RunRecorder::beginRun(int map, const void* scene) {
    stopFrames();
    scene_ = scene;
    frame_ = 0;
    deaths_ = 0;
    ended_ = false;
    endResult_ = ReplayResult::Left;
    divergedAt_.reset();
    randomStashed_ = false;
    countedFrame_ = ~0u;
    current_ = ReplayData();
    checking_ = expected_;
    expected_ = nullptr;
    if (!checking_ && CustomRun::getInstance()->isActive()) {
        // The player's own pieces live outside the game: such a run is not
        // one this build can check or anyone else replay. Not recorded.
        mode_ = Mode::Idle;
        if (nextSeed_) engine::Random::seed(*nextSeed_);
        nextSeed_.reset();
        return;
    }
    if (checking_) {
        mode_ = Mode::Checking;
        engine::Clock::reset(checking_->clockStart);
        engine::Random::seed(checking_->seed);
    } else {
        mode_ = Mode::Recording;
        uint64_t seed = 0;
        if (nextSeed_) {
            seed = *nextSeed_;
            nextSeed_.reset();
        } else {
            // Drawn from the stream the menu has been using: a new run each time.
            seed = (static_cast<uint64_t>(engine::Random::rand()) << 31) ^ static_cast<uint64_t>(engine::Random::rand());
        }
        engine::Random::seed(seed);
        const engine::Size view = engine::Director::getInstance()->getWinSize();
        current_.build = ReplayData::thisBuild();
        current_.map = map;
        current_.seed = seed;
        current_.clockStart = engine::Clock::now();
        current_.viewWidth = view.width;
        current_.viewHeight = view.height;
        current_.player = playerNow();
        known_ = current_.player;
    }
    // After every other update of the frame, so that it sees the frame whole.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { onFrame(dt); }, this, INT_MAX,
                                                                    false);
}

void RunRecorder::stopFrames() {
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void RunRecorder::onFrame(float dt, bool lastFrame) {
    if (ended_) return;
    countedFrame_ = engine::Director::getInstance()->getTotalFrames();
    if (mode_ == Mode::Recording) {
        if (frame_ >= ReplayData::kMaxFrames) {
            // Hours on end (a game left paused overnight): more than a replay holds. Not kept.
            engine::log("replays: the run is longer than a replay holds; it is not recorded");
            stopFrames();
            current_ = ReplayData();
            mode_ = Mode::Idle;
            return;
        }
        // The run's own end credits its reward inside the last frame: not a change from outside.
        if (!lastFrame) notePlayerDataChange();
        if (current_.steps.empty() || bitsOf(current_.steps.back().dt) != bitsOf(dt)) current_.steps.push_back({frame_, dt});
    }
    ++frame_;
    if (frame_ % ReplayData::kCheckEvery != 0) return;
    const uint32_t sum = worldChecksum();
    if (mode_ == Mode::Recording) {
        current_.checks.push_back(sum);
    } else if (mode_ == Mode::Checking && !divergedAt_) {
        const size_t i = frame_ / ReplayData::kCheckEvery - 1;
        if (i >= checking_->checks.size() || checking_->checks[i] != sum) divergedAt_ = frame_;
    }
}

void RunRecorder::noteInput(const PlayerInput& input) {
    if (mode_ != Mode::Recording || ended_) return;
    // Inside a frame it is the game answering, not the player.
    if (engine::Director::getInstance()->isInMainLoop()) return;
    appendInputEvents(input, frame_, current_.events);
}

void RunRecorder::noteInput(ReplayInput input) {
    if (mode_ != Mode::Recording || ended_) return;
    if (engine::Director::getInstance()->isInMainLoop()) return;
    ReplayEvent e;
    e.frame = frame_;
    e.input = input;
    current_.events.push_back(e);
}

void RunRecorder::notePause() {
    if (mode_ == Mode::Idle || ended_) return;
    pausedRandom_ = engine::Random::engine();
    randomStashed_ = true;
    // Inside a frame it follows a recorded request (the window went away).
    if (mode_ == Mode::Recording && !engine::Director::getInstance()->isInMainLoop()) {
        ReplayEvent e;
        e.frame = frame_;
        e.input = ReplayInput::Pause;
        current_.events.push_back(e);
    }
}

void RunRecorder::noteResume() {
    if (mode_ == Mode::Idle || ended_) return;
    if (randomStashed_) engine::Random::engine() = pausedRandom_;
    randomStashed_ = false;
    if (mode_ == Mode::Recording) {
        // What the store changed meanwhile (props, skin, gold) plays on.
        ReplayEvent data;
        data.frame = frame_;
        data.input = ReplayInput::PlayerData;
        data.player = known_ = playerNow();
        current_.events.push_back(data);
        ReplayEvent e;
        e.frame = frame_;
        e.input = ReplayInput::Resume;
        current_.events.push_back(e);
    }
}

void RunRecorder::notePauseDropped() {
    if (mode_ == Mode::Idle || ended_ || !randomStashed_) return;
    engine::Random::engine() = pausedRandom_;
    randomStashed_ = false;
}

void RunRecorder::notePlayerDataChange() {
    const ReplayPlayerData now = playerNow();
    if (now == known_) return;
    // Between the last frame and this one: the replay sets it before this frame.
    ReplayEvent e;
    e.frame = frame_;
    e.input = ReplayInput::PlayerData;
    e.player = known_ = now;
    current_.events.push_back(e);
}

void RunRecorder::noteDeath() {
    if (mode_ != Mode::Idle && !ended_) ++deaths_;
}

void RunRecorder::endRun(ReplayResult result) {
    if (mode_ == Mode::Idle || ended_) return;
    // Ended inside a frame (the end boss fell): that frame is the run's last.
    engine::Director* director = engine::Director::getInstance();
    if (director->isInMainLoop() && countedFrame_ != director->getTotalFrames()) onFrame(director->getDeltaTime(), true);
    ended_ = true;
    endResult_ = result;
    stopFrames();
    if (mode_ != Mode::Recording) return;
    // A purchase just before leaving, with no frame between: after the last
    // frame, as the end's own reward is (setting that again changes nothing).
    notePlayerDataChange();
    current_.frames = frame_;
    current_.outcome.result = result;
    current_.outcome.deaths = deaths_;
    current_.outcome.score = InGameData::getInstance()->score;
    current_.outcome.gold = GameData::getInstance()->getPlayerGold();
    current_.outcome.timeCount = InGameData::getInstance()->timeCount;
    // Inputs noted after the last frame (a refused relive) stay, at frame == frames.
    lastRun_ = std::make_shared<ReplayData>(std::move(current_));
    current_ = ReplayData();
    mode_ = Mode::Idle;
    if (onFinished_) onFinished_(lastRun_);
}

void RunRecorder::sceneGone(const void* scene) {
    if (scene != scene_) return;  // an older scene going after a new run began
    scene_ = nullptr;
    if (mode_ == Mode::Recording && !ended_) {
        // Closed mid-run: it replays as a run left at this frame.
        ReplayEvent e;
        e.frame = frame_;
        e.input = ReplayInput::Leave;
        current_.events.push_back(e);
        endRun(ReplayResult::Left);
    }
    stopFrames();
    if (mode_ == Mode::Checking) checking_ = nullptr;
    mode_ = Mode::Idle;
}
