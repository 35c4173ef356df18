#pragma once
#include <cstdint>

// The kinds of projectile. Enemies and bosses pass these numbers.
enum ShellType : int32_t {
    SHELL_WUKONG = 0,
    SHELL_XINGZHE = 1,
    SHELL_RAY = 2,
    SHELL_SHOCKWAVE = 3,
    SHELL_DASHENG = 4,
    SHELL_THROWN = 5,
    SHELL_6 = 6,
    SHELL_NPC = 7,
    SHELL_AXE = 8,
    SHELL_9 = 9,
    SHELL_FIRETREE = 10,
    SHELL_RING = 11,
    SHELL_DAYBREAK = 12,
    SHELL_QIANKUNQUAN = 13,
    SHELL_FOUNTAIN = 14,
    SHELL_CLOUDBOMB = 15,
    SHELL_FROGCANNON = 16,
    SHELL_FISHCANNON = 17,
    SHELL_STONE = 18,
    SHELL_ICE = 19,
    SHELL_LIGHTNING = 20,
    SHELL_VENOM = 21,
    SHELL_SLASHWAVE = 22,
    SHELL_INK = 23,
    SHELL_DRAGONCANNON = 24,
    SHELL_SKULLCANNON = 25,
    SHELL_ACTINIACANNON = 26,
    SHELL_SEAHORSECANNON = 27,
    SHELL_MOUSECANNON = 28,
    SHELL_GOURDCANNON = 29,
    SHELL_CACTICANNON = 30,
    SHELL_TREECANNON = 31,
    SHELL_FLOWERCANNON = 32,
    SHELL_TYPE_COUNT = 33,
};

// Look and flight of one kind, shared by every projectile class.
struct ShellTypeInfo {
    const char* baseName;  // first picture "<baseName>_0.png", animation "<baseName>"
    float speed;           // points per second
    int frames;            // 0: a still picture
    float frameTime;       // seconds per animation frame
    float scale;           // picture scale
    const char* burstParticle;  // particle file left by a burst, or nullptr
};

bool isValidShellType(int type);
// The row of a kind; nullptr for a number outside 0 to 32.
const ShellTypeInfo* getShellTypeInfo(int type);
