#include "game/enemies/NpcTable.h"

#include <cstddef>

namespace npctable {
namespace {

constexpr int32_t kIds[kRowCount] = {
    11000, 11002, 11004, 11006, 11008, 11009, 11010, 11012, 11013, 11014, 11015,  //
    12000, 12001, 12002, 12003, 12004, 12005,                                      //
    13000, 13001, 13002, 13003, 13004, 13005, 13006, 13007, 13008, 13009,          //
    14000, 14001, 14002, 14003, 14004, 14005, 14006,                               //
    15000, 15001, 15002, 15003, 15004, 15005, 15006, 15007,                        //
    16000, 16001, 16002, 16003, 16004,                                             //
    20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012, 20013, 20014,
};

constexpr const char* kNames[kRowCount] = {
    "beetle", "whitesnail", "hedgehog", "piranha", "redspider", "bird", "frog", "bee", "fish", "cannon",
    "mousecannon",                                                                          //
    "immortality", "vine", "cloud", "elffish_0", "gourdcannon", "cacticannon",              //
    "seaurchin", "turtle", "crab", "jellyfish", "shrimp", "yasha", "murloc", "octopus", "actinia", "seahorse",
    "skull", "ghost", "kito", "zombie", "tau", "frogcannon", "skullcannon",                 //
    "hammer", "lantern", "arrow", "thunder", "brewmaster", "fountain", "treecannon", "flowercannon",
    "firetree", "taishanglaojun", "redarmer", "redmaster", "fishcannon",                    //
    "boss_0_0", "hero_2", "boss_1_0", "boss_1_1", "boss_2_0", "boss_2_1", "boss_3_0", "boss_3_1", "boss_4_0a",
    "boss_4_0b", "boss_4_1a", "boss_4_1b", "boss_5_0", "hero_1",
};

constexpr int32_t kLife[kRowCount] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1,                 //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,     //
    1, 1, 1, 1, 1, 1, 1,              //
    1, 1, 1, 1, 1, 1, 1, 1,           //
    2, 1, 1, 1, 1,                    //
    10, 20, 15, 25, 25, 25, 30, 30, 30, 30, 30, 30, 35, 40,
};

constexpr float kSpeedFactor[kRowCount] = {
    0.8f, 0.8f, 0.5f, 0.5f, 1.5f, 0.8f, 0.8f, 0.8f, 0.0f, 0.0f, 0.0f,  //
    0.8f, 0.5f, 0.8f, 0.8f, 0.0f, 0.0f,                                //
    0.8f, 0.5f, 0.8f, 1.0f, 0.8f, 1.2f, 0.8f, 1.2f, 0.0f, 0.0f,        //
    0.8f, 0.5f, 0.5f, 0.8f, 0.8f, 0.0f, 0.0f,                          //
    0.5f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f,                    //
    0.0f, 1.5f, 1.2f, 1.2f, 0.0f,                                      //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

constexpr int32_t kFrameCount[kRowCount] = {
    5, 5, 5, 7, 7, 5, 5, 5, 7, 1, 1,  //
    5, 6, 1, 5, 1, 1,                 //
    5, 5, 5, 6, 8, 6, 5, 6, 1, 1,     //
    9, 7, 9, 8, 9, 1, 1,              //
    9, 6, 8, 7, 9, 10, 1, 1,          //
    1, 5, 9, 9, 0,                    //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Rows that pause at their borders: piranha, redspider, vine, fountain.
constexpr float kFirstWait[kRowCount] = {
    0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0,  //
    0, 1, 0, 0, 0, 0,                 //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     //
    0, 0, 0, 0, 0, 0, 0,              //
    0, 0, 0, 0, 0, 2, 0, 0,           //
    0, 0, 0, 0, 0,                    //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr float kSecondWait[kRowCount] = {
    0, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0,  //
    0, 3, 0, 0, 0, 0,                 //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     //
    0, 0, 0, 0, 0, 0, 0,              //
    0, 0, 0, 0, 0, 3, 0, 0,           //
    0, 0, 0, 0, 0,                    //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Sparse mixin columns: only a few rows hold a value.
struct SparseF {
    int32_t id;
    float value;
};
struct SparseI {
    int32_t id;
    int32_t value;
};
constexpr SparseF kGroundWait[] = {{11010, 1.0f}, {11013, 1.0f}, {12003, 1.0f}, {14003, 0.5f}};
constexpr SparseF kJumpSpeedFactor[] = {{11010, 3.5f}, {11013, 5.0f}, {12003, 4.5f}, {14003, 4.0f}, {20001, 4.0f},
                                       {20003, 4.0f}, {20009, 4.0f}, {20010, 4.0f}, {20011, 4.0f}, {20012, 4.0f}};
constexpr SparseI kDefenceFrames[] = {{11002, 6}};
constexpr SparseF kDefenceHold[] = {{11002, 3.0f}};
constexpr SparseF kTrackDistance[] = {{16001, 10.0f}};

bool valid(int row) { return row >= 0 && row < kRowCount; }

template <typename T, size_t N>
auto sparse(const T (&column)[N], int row) -> decltype(column[0].value) {
    if (!valid(row)) return 0;
    for (const T& e : column)
        if (e.id == kIds[row]) return e.value;
    return 0;
}

}  // namespace

int findRow(int id) {
    for (int row = 0; row < kRowCount; ++row)
        if (kIds[row] == id) return row;
    return -1;
}

int32_t getId(int row) { return valid(row) ? kIds[row] : 0; }
const char* getName(int row) { return valid(row) ? kNames[row] : ""; }
int32_t getLife(int row) { return valid(row) ? kLife[row] : 0; }
float getSpeedFactor(int row) { return valid(row) ? kSpeedFactor[row] : 0.0f; }
int32_t getFrameCount(int row) { return valid(row) ? kFrameCount[row] : 0; }
float getFirstWait(int row) { return valid(row) ? kFirstWait[row] : 0.0f; }
float getSecondWait(int row) { return valid(row) ? kSecondWait[row] : 0.0f; }
float getGroundWait(int row) { return sparse(kGroundWait, row); }
float getJumpSpeedFactor(int row) { return sparse(kJumpSpeedFactor, row); }
int32_t getDefenceFrameCount(int row) { return sparse(kDefenceFrames, row); }
float getDefenceHold(int row) { return sparse(kDefenceHold, row); }
float getTrackDistance(int row) { return sparse(kTrackDistance, row); }

}  // namespace npctable
