#include "game/shell/ReplayPlayer.h"

#include <cstdio>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Version.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Platform.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/framework/QZTextManager.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameLogic.h"
#include "game/shell/GameScene.h"
#include "game/ui/front/MapLoadLayer.h"
#include "game/ui/front/ReplayListLayer.h"
#include "game/ui/game/BlurBgLayer.h"
#include "game/ui/game/GameMainLayer.h"
#include "game/ui/game/ReliveLayer.h"
#include "game/ui/game/ReplayLayer.h"

namespace {

// A stretch the player spent in the pause panel goes by quickly: nothing moves.
constexpr int kPausedFramesPerShown = 60;
constexpr int kOverlayZ = 1000;

// Searches only the direct children, first of the running scene and then of the play scene. Either
// may be null, and both may be the same node, which is then just searched twice.
ReliveLayer* reliveOnStage() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GameScene* game = GameScene::peekInstance();
    for (engine::Node* parent : {static_cast<engine::Node*>(running), static_cast<engine::Node*>(game)}) {
        if (!parent) continue;
        for (engine::Node* child : parent->getChildren())
            if (auto* relive = dynamic_cast<ReliveLayer*>(child)) return relive;
    }
    return nullptr;
}

// Frame 90 reads "frame 90 (1.5 s)". The seconds assume 60 frames per second, so they can differ
// from seconds_, which adds up the recorded steps.
std::string at(uint32_t frame) {
    char text[64];
    std::snprintf(text, sizeof text, "frame %u (%.1f s)", frame, frame / 60.0);
    return text;
}

}  // namespace

ReplayPlayer* ReplayPlayer::getInstance() {
    static ReplayPlayer player;
    return &player;
}

// A refusal comes before any state is touched, so a false result needs no restore().
bool ReplayPlayer::prepare(std::shared_ptr<const ReplayData> data) {
    if (!data || data->map < 0 || data->map >= GameData::kMapCount) return false;
    // A replay plays the game's own maps.
    if (CustomRun::getInstance()->isActive()) CustomRun::getInstance()->end();
    // From here isActive() is true, and the cursors below start at the beginning of the recording.
    data_ = std::move(data);
    next_ = 0;
    nextEvent_ = 0;
    nextStep_ = 0;
    dt_ = 0;
    seconds_ = 0;
    finished_ = false;
    divergence_.clear();
    speed_ = 1;
    paused_ = false;
    // Taken before the scene is built and stepped. The random engine is copied whole, not as a
    // seed, so restore() can continue its sequence from the same point.
    clockBefore_ = engine::Clock::now();
    randomBefore_ = engine::Random::engine();
    const ReplayPlayerData& p = data_->player;
    GameData::beginSandbox(p.gold, p.skin, p.equipment, {p.props[0], p.props[1], p.props[2]});
    sandboxed_ = true;
    engine::Director::getInstance()->setLayoutSize(engine::Size(data_->viewWidth, data_->viewHeight));
    // The recorder gets a bare pointer, so data_ has to stay alive until restore() clears that
    // pointer.
    RunRecorder::getInstance()->expectReplay(data_.get());
    return true;
}

// The recorder lets go of the recording first, because data_ is dropped further down. The clock
// moves on by the time replayed: a clock that stood at 100 before 30 s of replay goes on from 130.
// finished_ and divergence_ keep their values until the next prepare().
void ReplayPlayer::restore() {
    RunRecorder* recorder = RunRecorder::getInstance();
    recorder->expectReplay(nullptr);
    if (GameScene* scene = GameScene::peekInstance()) recorder->sceneGone(scene);
    engine::Director::getInstance()->setFrameStepHook(nullptr);
    engine::Director::getInstance()->clearLayoutSize();
    if (sandboxed_) GameData::endSandbox();
    sandboxed_ = false;
    // The game goes on as if no replay had been watched.
    engine::Clock::reset(clockBefore_ + seconds_);
    engine::Random::engine() = randomBefore_;
    data_ = nullptr;
    demo_ = false;
    frameListener_ = nullptr;
}

// Relies on events sorted by frame, since only the event at the cursor is compared. With events at
// frames 5, 5 and 9, the call for frame 5 applies two and leaves the cursor on the third. An input
// that diverges stops the rest.
void ReplayPlayer::applyInputs(uint32_t f) {
    while (nextEvent_ < data_->events.size() && data_->events[nextEvent_].frame == f && divergence_.empty())
        applyInput(data_->events[nextEvent_++]);
}

void ReplayPlayer::applyInput(const ReplayEvent& e) {
    GameScene* scene = GameScene::peekInstance();
    GameMainLayer* layer = scene ? scene->getMainLayer() : nullptr;
    if (!layer) {
        diverge("the play scene is gone at " + at(e.frame));
        return;
    }
    // Each recorded input applies on its own, in its order, as it did in the run.
    if (std::optional<PlayerInput> input = playerInputOf(e)) {
        // Handles what playerInputOf() can translate; the switch below takes the events that act
        // on the run or its panels instead.
        layer->applyInput(*input);
        return;
    }
    switch (e.input) {
        case ReplayInput::Pause: layer->pauseForReplay(); break;
        case ReplayInput::Resume: layer->resumeForReplay(); break;
        case ReplayInput::PlayerData:
            GameData::getInstance()->setPlayValues(e.player.gold, e.player.skin, e.player.equipment,
                                                   {e.player.props[0], e.player.props[1], e.player.props[2]});
            break;
        case ReplayInput::ReliveBought:
        case ReplayInput::ReliveRefused: {
            // The panel has to come from the replayed run itself. If it is not there when the
            // recorded answer is due, the run has taken another course.
            ReliveLayer* relive = reliveOnStage();
            if (!relive) {
                diverge("no relive was offered at " + at(e.frame));
                return;
            }
            if (e.input == ReplayInput::ReliveBought)
                relive->onReliveCb(nullptr);
            else
                relive->onCancelCb(nullptr);
            break;
        }
        case ReplayInput::Leave: RunRecorder::getInstance()->endRun(ReplayResult::Left); break;
        case ReplayInput::PauseRequest: layer->requestPauseForReplay(); break;
        default: break;  // the player's input, above
    }
}

// Keeps the first reason, as later differences usually follow from it. Setting finished_ makes
// stepOne() refuse further frames.
void ReplayPlayer::diverge(const std::string& why) {
    if (!divergence_.empty()) return;
    divergence_ = why;
    finished_ = true;
}

// The order matters: inputs first, then the frame they were recorded for, then the comparison with
// the recording.
bool ReplayPlayer::stepOne() {
    if (finished_) return false;
    RunRecorder* recorder = RunRecorder::getInstance();
    if (next_ >= data_->frames) {
        // Events stamped with the frame count itself belong after the last frame. A Leave recorded
        // there ends the run just before finish() asks whether it has ended.
        applyInputs(data_->frames);
        finish();
        return false;
    }
    applyInputs(next_);
    if (!divergence_.empty()) return false;
    // Frames are left to play, so the run must still be going. If a 600-frame recording ends
    // during frame 400, this reports frame 401, the next one due.
    if (recorder->hasEnded()) {
        diverge("the run ended at " + at(next_) + ", before its recorded end");
        return false;
    }
    // A step entry holds until the next one. With entries of 0.016 at frame 0 and 0.033 at frame
    // 120, frames 0 to 119 use 0.016 and later ones 0.033.
    if (nextStep_ < data_->steps.size() && data_->steps[nextStep_].frame == next_) dt_ = data_->steps[nextStep_++].dt;
    engine::Director::getInstance()->mainLoop(dt_);
    seconds_ += dt_;
    ++next_;
    if (std::optional<uint32_t> off = recorder->getDivergence()) {
        diverge("the world differs from the recording at " + at(*off));
        return false;
    }
    return true;
}

// Runs after the inputs that follow the last frame, which may themselves have diverged; that
// reason then stands.
void ReplayPlayer::finish() {
    RunRecorder* recorder = RunRecorder::getInstance();
    const ReplayOutcome& want = data_->outcome;
    if (!divergence_.empty()) return;
    if (!recorder->hasEnded()) {
        diverge("the run had not ended at its recorded end, " + at(data_->frames));
        return;
    }
    char text[200];
    const int score = InGameData::getInstance()->score, gold = GameData::getInstance()->getPlayerGold();
    if (recorder->getEndResult() != want.result || recorder->getDeaths() != want.deaths || score != want.score ||
        gold != want.gold || InGameData::getInstance()->timeCount != want.timeCount) {
        std::snprintf(text, sizeof text,
                      "the outcome differs: %s, %u deaths, score %d, gold %d, %d s (recorded: %s, %u deaths, score %d, "
                      "gold %d, %d s)",
                      recorder->getEndResult() == ReplayResult::Won ? "won" : "not won", recorder->getDeaths(), score,
                      gold, InGameData::getInstance()->timeCount, want.result == ReplayResult::Won ? "won" : "not won",
                      want.deaths, want.score, want.gold, want.timeCount);
        diverge(text);
        return;
    }
    finished_ = true;
}

// Runs the whole replay in one call. On success `why` ends up empty; on failure it holds the
// reason.
bool ReplayPlayer::check(const ReplayData& data, std::string& why) {
    engine::Director* director = engine::Director::getInstance();
    // Not shared: the caller's data lives through the call.
    if (!prepare(std::shared_ptr<const ReplayData>(&data, [](const ReplayData*) {}))) {
        why = "there is no such map";
        return false;
    }
    // Clears the director before the replay's scene becomes its first one.
    director->reset();
    engine::Scene* scene = createGameSceneForMap(data.map);
    bool ok = false;
    if (!scene) {
        why = "the play scene did not start";
    } else {
        director->runWithScene(scene);
        while (stepOne()) {
        }
        ok = divergence_.empty();
        why = divergence_;
    }
    // The stage and the play singletons go before restore(), which also drops data_, the borrowed
    // pointer to the caller's data.
    director->reset();
    GameScene::releaseInstance();
    GameMapHandler::releaseInstance();
    restore();
    return ok;
}

// True means the request was accepted, not that the replay is already showing: the scene is built
// after the current frame, or later still if the map's files have to arrive first.
bool ReplayPlayer::watch(std::shared_ptr<const ReplayData> data, Return back, bool demo) {
    engine::Director* director = engine::Director::getInstance();
    if (!data || data->map < 0 || data->map >= GameData::kMapCount) return false;
    if (!MapLoadLayer::isReady(data->map)) {
        // The idle demo never puts a loading panel over the menu: it asks for the files and
        // plays another time.
        if (demo) {
            MapLoadLayer::prefetch(data->map);
            return false;
        }
        // The map's files are on their way (the browser): the replay starts once they are here.
        MapLoadLayer::whenReady(data->map, [this, data, back, demo] { watch(data, back, demo); }, nullptr);
        return true;
    }
    // Built between frames, as a run is.
    director->runAfterFrame([this, data, back, demo] {
        // An earlier replay is undone first. Otherwise prepare() would save that replay's clock
        // and random state as the ones to return to.
        if (isActive()) restore();
        BlurBgLayer::releaseInstance();
        GameLogic::getInstance()->releaseGameScene();
        if (!prepare(data)) return;
        back_ = back;
        demo_ = demo;
        engine::Scene* scene = createGameSceneForMap(data_->map);
        if (!scene) {
            // prepare() has already swapped the player's data, so a scene that fails to build
            // still needs the full way back.
            restore();
            goBack(back);
            return;
        }
        if (ReplayLayer* overlay = ReplayLayer::create()) scene->addChild(overlay, kOverlayZ);
        engine::Director* d = engine::Director::getInstance();
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        // Set last, once the scene is in place. The hook itself decides how many main loop steps a
        // shown frame makes; restore() removes it.
        d->setFrameStepHook([this](float realDt) { onShownFrame(realDt); });
    });
    return true;
}

// Turns one shown frame into none, one or several recorded frames. Playback steps use the recorded
// dt; realDt serves only the frames outside the recording.
void ReplayPlayer::onShownFrame(float realDt) {
    engine::Director* director = engine::Director::getInstance();
    if (demo_ && finished_) {
        leave();  // the demo is over: back to the menu, which shows the next one later
        return;
    }
    if (director->isPaused()) {
        director->mainLoop(realDt);  // in the background: nothing moves, the recording waits
    } else if (finished_) {
        // Played out: the end panels go on moving; a run left or stopped stays as it was.
        if (divergence_.empty() && data_->outcome.result != ReplayResult::Left) director->mainLoop(realDt);
    } else if (!paused_) {
        // The first recorded frame also brings the scene on, as the run's own first frame did.
        GameScene* scene = GameScene::peekInstance();
        GameMainLayer* layer = scene ? scene->getMainLayer() : nullptr;
        // The relive panel is left out so that it stays visible at normal speed, and frame 0 is
        // left out because it brings the scene on. A pause of 600 recorded frames passes in 10
        // shown ones.
        const bool worldPaused = layer && layer->isLayerPaused() && !reliveOnStage() && next_ > 0;
        const int frames = worldPaused ? kPausedFramesPerShown : speed_;
        for (int i = 0; i < frames && stepOne(); ++i) {
        }
    }
    if (frameListener_) frameListener_();
}

// The player's own data is back before goBack() opens the next screen, so that screen is built
// from it. Does nothing when no replay is active.
void ReplayPlayer::leave() {
    if (!isActive()) return;
    const Return back = back_;
    restore();
    BlurBgLayer::releaseInstance();
    GameLogic::getInstance()->releaseGameScene();
    goBack(back);
}

// The request to reopen the list has to be made before the menu is opened. Menu and ReplayList
// both lead to the menu scene.
void ReplayPlayer::goBack(Return back) {
    if (back == Return::ReplayList) ReplayListLayer::reopenWithNextMenu();
    GameLogic::getInstance()->gotoSceneById(back == Return::Chapter ? SCENE_CHAPTER : SCENE_MENU);
}

// Tests the narrowest case first: the same build, then another build of the same version, then
// everything else. An empty build name is shown as "(unknown)".
std::string replayMismatchLine(const ReplayData& data, const std::string& why) {
    const std::string here = ReplayData::thisBuild();
    if (data.isFromThisBuild())
        return "this run no longer matches its recording, though this very build (cloudstep " + here +
               ") recorded it: " + why + "; that is a fault of the game";
    const std::string build = data.build.empty() ? "(unknown)" : data.build;
    if (data.version() == CLOUDSTEP_VERSION)
        return "recorded by another build of cloudstep " + data.version() + " (" + build + "; this is " + here +
               "), it does not play the same on this one: " + why;
    return "recorded by cloudstep " + build + " (this is " + here +
           "), whose levels or rules may differ, it does not play the same on this one: " + why;
}

// Has two texts for the three cases of replayMismatchLine(): other builds of this version and
// other versions share one.
const char* replayMismatchTextKey(const ReplayData& data) {
    return data.isFromThisBuild() ? "replay_diverged_same_build" : "replay_diverged";
}

// The platform, design resolution and texts are set up before check() builds a play scene. A
// driver that does not start also returns 1.
int checkReplayHeadless(const ReplayData& data, const std::string& name) {
    std::unique_ptr<engine::Platform> platform = engine::createNullPlatform();
    engine::PlatformConfig config;
    if (!platform->init(config)) {
        std::printf("replay %s: the headless driver did not start\n", name.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    QZTextManager::getInstance()->loadQZStringData();
    std::printf("replay: map %d, seed %llu, recorded by cloudstep %s\n", data.map,
                static_cast<unsigned long long>(data.seed), data.build.empty() ? "(unknown)" : data.build.c_str());
    std::string why;
    const bool ok = ReplayPlayer::getInstance()->check(data, why);
    platform->shutdown();
    if (!ok) {
        std::printf("replay %s: %s\n", name.c_str(), replayMismatchLine(data, why).c_str());
        return 1;
    }
    // These are the recorded numbers; finish() has found the replayed ones equal to them.
    std::printf("score %d, gold %d\n", data.outcome.score, data.outcome.gold);
    std::printf("%s\n", replayOutcomeLine(data).c_str());
    return 0;
}

int runReplayHeadless(const std::string& path) {
    ReplayData data;
    std::string error;
    if (!data.load(path, error)) {
        std::printf("replay %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    return checkReplayHeadless(data, path);
}
