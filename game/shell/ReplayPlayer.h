#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "game/replay/ReplayData.h"

// Plays a recorded run again in a fresh play scene: frame by frame, the
// recorded input before each frame, then the frame with its recorded step.
// The player's data stands aside meanwhile for a stand-in with the recorded
// values, so watching saves nothing. The recorder checks every second of the
// world against the recording; a replay whose world or outcome differs (an
// older build, changed levels) is stopped and reported, never shown as valid.
class ReplayPlayer {
public:
    // Where Back leads when watching ends (ReplayList: the menu with the list open).
    enum class Return { Menu, Chapter, ReplayList };

    static ReplayPlayer* getInstance();

    // Starts watching in the running game: the play scene of the recording is
    // built (after the current frame), shown, and driven by the recording.
    // demo: the menu's demo (a caption, any input ends it).
    bool watch(std::shared_ptr<const ReplayData> data, Return back, bool demo = false);
    // Plays `data` to its end without drawing (the Director's frames are the
    // replay's) and tells whether it is the recorded run; on a difference
    // `why` says where. Needs no window; the caller has set up the engine.
    bool check(const ReplayData& data, std::string& why);

    bool isActive() const { return data_ != nullptr; }
    bool isDemo() const { return demo_; }
    const ReplayData* getData() const { return data_.get(); }
    bool isFinished() const { return finished_; }
    // Why the replay stopped when it is not the recorded run; empty otherwise.
    const std::string& getDivergence() const { return divergence_; }
    uint32_t getFrame() const { return next_; }
    double getSeconds() const { return seconds_; }

    void setSpeed(int speed) { speed_ = speed == 2 || speed == 4 ? speed : 1; }
    int getSpeed() const { return speed_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    // Back: the replay ends, the player's own data returns, and the screen it
    // was started from (the menu, the chapter map, the replay list) is shown.
    void leave();
    // The replay ends where it is (the game is closing): the player's data is back.
    void stop() {
        if (isActive()) restore();
    }
    // Called with every shown frame while watching: the overlay refreshes.
    void setFrameListener(std::function<void()> listener) { frameListener_ = std::move(listener); }

private:
    static void goBack(Return back);
    // The recorded input of frame f (f == frames: after the last one).
    void applyInputs(uint32_t f);
    void applyInput(const ReplayEvent& e);
    // One recorded frame; false once the recording is played out.
    bool stepOne();
    void finish();
    void diverge(const std::string& why);
    void onShownFrame(float realDt);
    bool prepare(std::shared_ptr<const ReplayData> data);
    void restore();

    std::shared_ptr<const ReplayData> data_;
    Return back_ = Return::Menu;
    bool demo_ = false;
    uint32_t next_ = 0;       // the next frame to play
    size_t nextEvent_ = 0;
    size_t nextStep_ = 0;
    float dt_ = 0;
    double seconds_ = 0;
    bool finished_ = false;
    std::string divergence_;
    int speed_ = 1;
    bool paused_ = false;
    bool sandboxed_ = false;
    double clockBefore_ = 0;
    std::mt19937 randomBefore_;
    std::function<void()> frameListener_;
};

// `cloudstep --headless --replay FILE`: checks the replay and prints its
// outcome as the autopilot does ("map M won in T s game time, F frames, D
// deaths"). 0: the recorded run; 1: it diverges; 2: not a replay this build reads.
int runReplayHeadless(const std::string& path);
// The same for a replay in memory; name stands for it in the messages.
int checkReplayHeadless(const ReplayData& data, const std::string& name);
// What a replay that does not play as recorded is told as, `why` being where
// it differs: a run this very build recorded is the game's fault, not a new
// version's; one from another build may be of other levels or rules.
std::string replayMismatchLine(const ReplayData& data, const std::string& why);
// The text key of the same, for the screen.
const char* replayMismatchTextKey(const ReplayData& data);
