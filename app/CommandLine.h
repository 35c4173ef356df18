#pragma once
#include <optional>
#include <string>
#include <vector>

// The options of the cloudstep command.
struct CommandLine {
    bool version = false;
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    bool splash = false;
    bool touch = false;  // a screenshot as a touch player sees it: no keyboard focus
    bool frameStats = false;    // --frame-stats: world-frame times of a headless run
    bool windowSteps = false;   // --window-steps: the autopilot's frames at a window's uneven pace
    long frames = -1;           // --frames N: stop after N frames
    std::optional<unsigned long long> seed;
    std::string dataDir, assetDir, lang;
    std::string screenshot, scene;
    std::string replay;         // --replay FILE: watch (or with --headless check) a recorded run
    std::string record;         // --record FILE: the autopilot's run as a replay
    int autoplay = -1;          // --autoplay M
    std::string autoplayLevel;  // --autoplay-level FILE: a player's piece
    bool edit = false;          // --edit [FILE]
    std::string editFile;
    int map = -1;               // --map N
    int width = 0, height = 0;  // --size WxH of the screenshot; 0: the design size

    // Parses argv; on a bad option returns false and sets error.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};
