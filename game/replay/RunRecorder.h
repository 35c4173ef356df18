#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "game/replay/ReplayData.h"
#include "game/world/PlayerInput.h"

class MapPanel;

// Records every run of a map as it is played, and checks a replayed run
// against its recording. The play scene starts it (beginRun), the play layer
// tells it the player's input where it applies it and the panels what the
// player chose, and a per-frame update (after every other) takes the frame's
// step and, every second, a checksum of the world. Input is noted only
// between frames: what the game does inside a frame follows from it and is
// not recorded.
class RunRecorder {
public:
    enum class Mode { Idle, Recording, Checking };

    static RunRecorder* getInstance();

    // The play scene of a new run is being built. Seeds the random numbers
    // and sets the clock: as recorded when a replay is being checked (see
    // expectReplay), otherwise with a fresh seed (or the one given to
    // setNextSeed) that the recording keeps.
    void beginRun(int map, const void* scene = nullptr);
    void setNextSeed(uint64_t seed) { nextSeed_ = seed; }
    // The next run built is this recording played again.
    void expectReplay(const ReplayData* data) { expected_ = data; }

    // The player's input as the play layer applies it (its one call site).
    void noteInput(const PlayerInput& input);
    // The other moments of a run the replay repeats: a relive bought or
    // refused, a pause asked for, the run left.
    void noteInput(ReplayInput input);
    // Pauses keep the world's random numbers from the panels shown meanwhile
    // (the store's twinkles): what play draws after a pause is what it would
    // have drawn without one, live and replayed alike.
    void notePause();
    void noteResume();
    // A pause ended without its resume (the relive panel takes its place).
    void notePauseDropped();
    void noteDeath();
    // The run is over; a recording is finished and handed to the finished-run handler.
    void endRun(ReplayResult result);
    // The scene went without an end (the window closed): a recording ends as left.
    void sceneGone(const void* scene);

    Mode getMode() const { return mode_; }
    bool isRecording() const { return mode_ == Mode::Recording; }
    bool isChecking() const { return mode_ == Mode::Checking; }
    uint32_t getFrame() const { return frame_; }
    uint32_t getDeaths() const { return deaths_; }
    // Checking: the first frame whose checksum differs from the recording's, if any.
    std::optional<uint32_t> getDivergence() const { return divergedAt_; }
    bool hasEnded() const { return ended_; }
    ReplayResult getEndResult() const { return endResult_; }

    // The last run recorded to its end, for "watch this run"; null before any.
    const ReplayData* getLastRun() const { return lastRun_.get(); }
    std::shared_ptr<const ReplayData> shareLastRun() const { return lastRun_; }
    // Called with every finished recording (the replay store keeps them).
    void setFinishedHandler(std::function<void(std::shared_ptr<const ReplayData>)> handler) {
        onFinished_ = std::move(handler);
    }

    // The world's state in one number, as the checkpoints keep it.
    static uint32_t worldChecksum();
    // Where the checkpoints find the world of the run: the play scene tells
    // the recorder (which knows no screen) how to reach its map panel.
    static void setWorldFinder(std::function<MapPanel*()> finder);

private:
    // lastFrame: called by endRun for the frame the run ended in.
    void onFrame(float dt, bool lastFrame = false);
    // The player's data changed from outside play since the last frame (a
    // purchase in the store, a video's reward, whenever it arrives): noted
    // before this frame, so that the replay has it when the run had it. A
    // change play made itself (a prop used, a relive bought) is noted too,
    // and the replay, having made it as well, sets what it already has.
    void notePlayerDataChange();
    void stopFrames();

    Mode mode_ = Mode::Idle;
    const void* scene_ = nullptr;  // the play scene of the run
    std::optional<uint64_t> nextSeed_;
    const ReplayData* expected_ = nullptr;
    const ReplayData* checking_ = nullptr;
    ReplayData current_;
    uint32_t frame_ = 0;
    uint32_t deaths_ = 0;
    unsigned countedFrame_ = ~0u;  // the Director's frame last counted
    bool ended_ = false;
    ReplayResult endResult_ = ReplayResult::Left;
    std::optional<uint32_t> divergedAt_;
    std::shared_ptr<const ReplayData> lastRun_;  // shared with the replay keeper's thread: never changed
    std::function<void(std::shared_ptr<const ReplayData>)> onFinished_;
    std::mt19937 pausedRandom_;
    bool randomStashed_ = false;
    ReplayPlayerData known_;  // the player's data as the recording has it so far
};
