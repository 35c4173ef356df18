#pragma once
#include <string>

// Tells the player, once a process and on screen, that the data folder cannot
// be written: progress is not being saved, and where the folder is. Play goes
// on under it; it stays its time even across a change of screen, then goes.
class SaveNotice {
public:
    static constexpr float kShowSeconds = 8.0f;
    static constexpr float kCheckInterval = 0.5f;
    static constexpr int kZ = 10000;  // over every screen's panels
    static constexpr const char* kNodeName = "save_notice";

    // Starts watching the saves (again after a reset of the Director).
    static void watch();
    // Whether the player has been told; forget() is for tests.
    static bool wasTold();
    static void forget();
    // The notice's text for the folder of the settings file.
    static std::string text();

private:
    static void check(float dt);
};
