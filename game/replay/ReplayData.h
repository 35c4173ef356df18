#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/world/PlayerInput.h"

// One recorded run of a map: what it started from, the player's input frame by
// frame, and how it ended. The file format is described in docs/replay-format.md.

// What play reads of the player's data.
struct ReplayPlayerData {
    int32_t gold = 0;
    int8_t skin = 0;
    int8_t equipment = -1;
    std::array<int32_t, 3> props{0, 0, 0};

    bool operator==(const ReplayPlayerData&) const = default;
};

// The input codes of the stream; a code applies before the frame it precedes.
enum class ReplayInput : uint8_t {
    StickNone = 0x50,    // the stick touched in its dead zone
    StickLeft = 0x51,
    StickRight = 0x52,
    StickRelease = 0x53,
    Jump = 0x54,
    Shoot = 0x55,
    AddBlood = 0x56,
    Invincible = 0x57,
    AddShell = 0x58,
    Pause = 0x59,
    Resume = 0x5A,
    ReliveBought = 0x5B,
    ReliveRefused = 0x5C,
    Keys = 0x5D,         // + one byte: the arrow keys held
    PlayerData = 0x5E,   // + the player's data as it is now (changed in the store during a pause)
    Leave = 0x5F,        // the run left from the pause panel
    PauseRequest = 0x60, // the window went away: a pause as soon as one can be taken
};

struct ReplayEvent {
    uint32_t frame = 0;  // applied before this frame (0 = the first); == frames: after the last
    ReplayInput input = ReplayInput::Jump;
    uint8_t keys = 0;    // Keys: bit 0 left, bit 1 right, bit 2 right pressed last
    ReplayPlayerData player; // PlayerData

    bool operator==(const ReplayEvent&) const = default;
};

// The frame step from `frame` on.
struct ReplayStep {
    uint32_t frame = 0;
    float dt = 0;

    bool operator==(const ReplayStep&) const = default;
};

enum class ReplayResult : uint8_t { Lost = 0, Won = 1, Left = 2 };

struct ReplayOutcome {
    ReplayResult result = ReplayResult::Left;
    uint32_t deaths = 0;
    int32_t score = 0;
    int32_t gold = 0;       // the player's gold when the run ended, its reward included
    int32_t timeCount = 0;  // the run's seconds as the game-over panel shows them

    bool operator==(const ReplayOutcome&) const = default;
};

struct ReplayData {
    static constexpr uint8_t kVersion = 1;
    static constexpr uint32_t kCheckEvery = 60;            // frames between two checkpoints
    static constexpr uint32_t kMaxFrames = 60u * 3600 * 6;  // six hours at 60 frames a second
    static constexpr size_t kMaxFileSize = 16u << 20;
    static constexpr const char* kExtension = ".csreplay";

    std::string build;          // the game that recorded it: its version, '+', its build's id
    int map = 0;
    uint64_t seed = 0;
    double clockStart = 0;      // the engine clock when the run's scene was built
    float viewWidth = 1024, viewHeight = 768;  // points of the window the run was laid out for
    ReplayPlayerData player;
    uint32_t frames = 0;
    std::vector<ReplayStep> steps;    // by frame; the first at frame 0
    std::vector<ReplayEvent> events;  // by frame
    ReplayOutcome outcome;
    std::vector<uint32_t> checks;     // the world's checksum after every kCheckEvery frames

    // What `build` says of a run recorded by this very build.
    static std::string thisBuild();
    // The version alone (a file from before the build ids has no more).
    std::string version() const { return build.substr(0, build.find('+')); }
    bool isFromThisBuild() const { return build == thisBuild(); }

    // Frames with a step above zero: the run's frames of game time.
    uint32_t playedFrames() const;
    double gameSeconds() const;

    std::string encode() const;
    // false and a message (for the player) when the bytes are not a replay this build reads.
    bool decode(const std::string& bytes, std::string& error);

    // Replaces `path` whole (a temporary of its own, fsynced, renamed); refuses
    // a path that holds anything but a regular file (a device, a folder, a link).
    bool save(const std::string& path, std::string* error = nullptr) const;
    // Whether save() would take `path`: nothing there yet, or a regular file.
    static bool isWritableTarget(const std::string& path);
    // Reads a regular file only (never a FIFO or a device), at most kMaxFileSize.
    bool load(const std::string& path, std::string& error);

    bool operator==(const ReplayData&) const = default;
};

// The events a PlayerInput is recorded as, before frame `frame`, in the order
// the play layer applies its fields: the keys held, the stick, jump, shoot,
// the props. An input with nothing in it adds none.
void appendInputEvents(const PlayerInput& input, uint32_t frame, std::vector<ReplayEvent>& events);
// What a recorded event of the player's input replays as; none for the other
// events (pauses, relives, the player's data, leaving).
std::optional<PlayerInput> playerInputOf(const ReplayEvent& e);

// The line the autopilot prints for a won run, and its likes for the others:
// "map M won in T s game time, F frames, D deaths".
std::string replayOutcomeLine(const ReplayData& data);
