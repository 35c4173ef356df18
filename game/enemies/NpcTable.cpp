/*
 * Holds the enemy and boss data as a compile-time table and answers lookups by row. kRows is
 * written one record at a time, column() splits it into one array per field, and the accessors at
 * the end read only those arrays. A caller first turns an id into a row with findRow, then passes
 * that row to the accessors, which tolerate the -1 of a failed search. The data is constexpr, so
 * no setup call is needed. Static assertions stop the build when the row count or the
 * enemies-before-bosses order breaks.
 */
#include "game/enemies/NpcTable.h"

#include <array>
#include <cstddef>

#include "engine/core/RefPtr.h"
#include "game/enemies/BaseNpc.h"
#include "game/enemies/roster/ActiniacannonNpc.h"
#include "game/enemies/roster/ArrowNpc.h"
#include "game/enemies/roster/BeeNpc.h"
#include "game/enemies/roster/BettleNpc.h"
#include "game/enemies/roster/BirdNpc.h"
#include "game/enemies/roster/BrewMasterNpc.h"
#include "game/enemies/roster/CacticannonNpc.h"
#include "game/enemies/roster/CloudNpc.h"
#include "game/enemies/roster/CrabNpc.h"
#include "game/enemies/roster/DragoncannonNpc.h"
#include "game/enemies/roster/DragonturtleNpc.h"
#include "game/enemies/roster/ElffishNpc.h"
#include "game/enemies/roster/FiretreeNpc.h"
#include "game/enemies/roster/FishNpc.h"
#include "game/enemies/roster/FishcannonNpc.h"
#include "game/enemies/roster/FlowercannonNpc.h"
#include "game/enemies/roster/FountainNpc.h"
#include "game/enemies/roster/FrogNpc.h"
#include "game/enemies/roster/FrogcannonNpc.h"
#include "game/enemies/roster/GhostNpc.h"
#include "game/enemies/roster/GourdcannonNpc.h"
#include "game/enemies/roster/HammerNpc.h"
#include "game/enemies/roster/HedgehogNpc.h"
#include "game/enemies/roster/ImmortalityNpc.h"
#include "game/enemies/roster/JellyfishNpc.h"
#include "game/enemies/roster/KitoNpc.h"
#include "game/enemies/roster/LanternNpc.h"
#include "game/enemies/roster/MousecannonNpc.h"
#include "game/enemies/roster/MurlocNpc.h"
#include "game/enemies/roster/OctopusNpc.h"
#include "game/enemies/roster/PiranhaNpc.h"
#include "game/enemies/roster/RedarmerNpc.h"
#include "game/enemies/roster/RedmasterNpc.h"
#include "game/enemies/roster/RedspiderNpc.h"
#include "game/enemies/roster/SeahorsecannonNpc.h"
#include "game/enemies/roster/SeaurchinNpc.h"
#include "game/enemies/roster/ShrimpNpc.h"
#include "game/enemies/roster/SkullNpc.h"
#include "game/enemies/roster/SkullcannonNpc.h"
#include "game/enemies/roster/TaishanglaojunNpc.h"
#include "game/enemies/roster/TauNpc.h"
#include "game/enemies/roster/ThunderNpc.h"
#include "game/enemies/roster/TreecannonNpc.h"
#include "game/enemies/roster/VineNpc.h"
#include "game/enemies/roster/WhitesnailNpc.h"
#include "game/enemies/roster/YashaNpc.h"
#include "game/enemies/roster/ZombieNpc.h"

namespace npctable {
namespace {

// Instantiated once per enemy class to give plain functions of the one NpcMaker type, whose
// addresses can sit in a constexpr row. The conversion from T* to BaseNpc* happens here and needs
// the full class definition, which is why the roster headers are included above.
template <typename T>
BaseNpc* make() {
    return engine::makeAutoreleased<T>();
}

// One row per enemy and boss, every column named, so that a value left out
// cannot shift the rows after it. Unnamed columns hold 0. Bosses have no
// maker: the boss factory makes them.
struct Row {
    // Compared with a map node's blockId by way of findRow, so it must be unique: the search stops
    // at the first match.
    int32_t id = 0;
    const char* name = "";
    int32_t life = 0;          // enemies: hits; bosses: blood
    float speed = 0;           // speed factor, x 100
    int32_t frames = 0;        // frames of the move animation
    float wait1 = 0;           // pauses at the borders
    float wait2 = 0;
    float groundWait = 0;      // hoppers, seconds
    float jumpSpeed = 0;       // hoppers, x 100
    // DefendNpc copies this and defenceHold at launch; with 0 frames its defend() returns at once
    // and the enemy never withdraws.
    int32_t defenceFrames = 0;
    float defenceHold = 0;     // seconds
    float track = 0;           // cells
    NpcMaker make = nullptr;   // each class hands its own skill id to its skill mixin
};

// The fields of a row must appear in the order Row declares them, since designated initialisers
// may not be reordered, and a field left out takes the default given in Row. A new enemy goes
// before the boss block and raises both kRowCount and kEnemyRowCount; a new boss goes after the
// enemies and raises only kRowCount. Inserting a row shifts the numbers of those after it, so the
// id is the lasting key, not the row number.
constexpr Row kRows[] = {
    {.id = 11000, .name = "beetle", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<BettleNpc>},
    {.id = 11002, .name = "whitesnail", .life = 1, .speed = 0.8f, .frames = 5, .defenceFrames = 6, .defenceHold = 3.0f, .make = &make<WhitesnailNpc>},
    {.id = 11004, .name = "hedgehog", .life = 1, .speed = 0.5f, .frames = 5, .make = &make<HedgehogNpc>},
    {.id = 11006, .name = "piranha", .life = 1, .speed = 0.5f, .frames = 7, .wait1 = 2, .wait2 = 3, .make = &make<PiranhaNpc>},
    {.id = 11008, .name = "redspider", .life = 1, .speed = 1.5f, .frames = 7, .wait1 = 2, .wait2 = 2, .make = &make<RedspiderNpc>},
    {.id = 11009, .name = "bird", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<BirdNpc>},
    {.id = 11010, .name = "frog", .life = 1, .speed = 0.8f, .frames = 5, .groundWait = 1.0f, .jumpSpeed = 3.5f, .make = &make<FrogNpc>},
    {.id = 11012, .name = "bee", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<BeeNpc>},
    {.id = 11013, .name = "fish", .life = 1, .frames = 7, .groundWait = 1.0f, .jumpSpeed = 5.0f, .make = &make<FishNpc>},
    {.id = 11014, .name = "cannon", .life = 1, .frames = 1, .make = &make<DragoncannonNpc>},
    {.id = 11015, .name = "mousecannon", .life = 1, .frames = 1, .make = &make<MousecannonNpc>},
    {.id = 12000, .name = "immortality", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<ImmortalityNpc>},
    {.id = 12001, .name = "vine", .life = 1, .speed = 0.5f, .frames = 6, .wait1 = 1, .wait2 = 3, .make = &make<VineNpc>},
    {.id = 12002, .name = "cloud", .life = 1, .speed = 0.8f, .frames = 1, .make = &make<CloudNpc>},
    {.id = 12003, .name = "elffish_0", .life = 1, .speed = 0.8f, .frames = 5, .groundWait = 1.0f, .jumpSpeed = 4.5f, .make = &make<ElffishNpc>},
    {.id = 12004, .name = "gourdcannon", .life = 1, .frames = 1, .make = &make<GourdcannonNpc>},
    {.id = 12005, .name = "cacticannon", .life = 1, .frames = 1, .make = &make<CacticannonNpc>},
    {.id = 13000, .name = "seaurchin", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<SeaurchinNpc>},
    {.id = 13001, .name = "turtle", .life = 1, .speed = 0.5f, .frames = 5, .make = &make<DragonturtleNpc>},
    {.id = 13002, .name = "crab", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<CrabNpc>},
    {.id = 13003, .name = "jellyfish", .life = 1, .speed = 1.0f, .frames = 6, .make = &make<JellyfishNpc>},
    {.id = 13004, .name = "shrimp", .life = 1, .speed = 0.8f, .frames = 8, .make = &make<ShrimpNpc>},
    {.id = 13005, .name = "yasha", .life = 1, .speed = 1.2f, .frames = 6, .make = &make<YashaNpc>},
    {.id = 13006, .name = "murloc", .life = 1, .speed = 0.8f, .frames = 5, .make = &make<MurlocNpc>},
    {.id = 13007, .name = "octopus", .life = 1, .speed = 1.2f, .frames = 6, .make = &make<OctopusNpc>},
    {.id = 13008, .name = "actinia", .life = 1, .frames = 1, .make = &make<ActiniacannonNpc>},
    {.id = 13009, .name = "seahorse", .life = 1, .frames = 1, .make = &make<SeahorsecannonNpc>},
    {.id = 14000, .name = "skull", .life = 1, .speed = 0.8f, .frames = 9, .make = &make<SkullNpc>},
    {.id = 14001, .name = "ghost", .life = 1, .speed = 0.5f, .frames = 7, .make = &make<GhostNpc>},
    {.id = 14002, .name = "kito", .life = 1, .speed = 0.5f, .frames = 9, .make = &make<KitoNpc>},
    {.id = 14003, .name = "zombie", .life = 1, .speed = 0.8f, .frames = 8, .groundWait = 0.5f, .jumpSpeed = 4.0f, .make = &make<ZombieNpc>},
    {.id = 14004, .name = "tau", .life = 1, .speed = 0.8f, .frames = 9, .make = &make<TauNpc>},
    {.id = 14005, .name = "frogcannon", .life = 1, .frames = 1, .make = &make<FrogcannonNpc>},
    {.id = 14006, .name = "skullcannon", .life = 1, .frames = 1, .make = &make<SkullcannonNpc>},
    {.id = 15000, .name = "hammer", .life = 1, .speed = 0.5f, .frames = 9, .make = &make<HammerNpc>},
    {.id = 15001, .name = "lantern", .life = 1, .speed = 1.0f, .frames = 6, .make = &make<LanternNpc>},
    {.id = 15002, .name = "arrow", .life = 1, .speed = 0.8f, .frames = 8, .make = &make<ArrowNpc>},
    {.id = 15003, .name = "thunder", .life = 1, .speed = 0.8f, .frames = 7, .make = &make<ThunderNpc>},
    {.id = 15004, .name = "brewmaster", .life = 1, .speed = 1.0f, .frames = 9, .make = &make<BrewMasterNpc>},
    {.id = 15005, .name = "fountain", .life = 1, .frames = 10, .wait1 = 2, .wait2 = 3, .make = &make<FountainNpc>},
    {.id = 15006, .name = "treecannon", .life = 1, .frames = 1, .make = &make<TreecannonNpc>},
    {.id = 15007, .name = "flowercannon", .life = 1, .frames = 1, .make = &make<FlowercannonNpc>},
    {.id = 16000, .name = "firetree", .life = 2, .frames = 1, .make = &make<FiretreeNpc>},
    {.id = 16001, .name = "taishanglaojun", .life = 1, .speed = 1.5f, .frames = 5, .track = 10.0f, .make = &make<TaishanglaojunNpc>},
    {.id = 16002, .name = "redarmer", .life = 1, .speed = 1.2f, .frames = 9, .make = &make<RedarmerNpc>},
    {.id = 16003, .name = "redmaster", .life = 1, .speed = 1.2f, .frames = 9, .make = &make<RedmasterNpc>},
    {.id = 16004, .name = "fishcannon", .life = 1, .make = &make<FishcannonNpc>},
    // Bosses.
    {.id = 20001, .name = "boss_0_0", .life = 10, .speed = 1, .jumpSpeed = 4.0f},
    {.id = 20002, .name = "hero_2", .life = 20, .speed = 1},
    {.id = 20003, .name = "boss_1_0", .life = 15, .speed = 1, .jumpSpeed = 4.0f},
    {.id = 20004, .name = "boss_1_1", .life = 25, .speed = 1},
    {.id = 20005, .name = "boss_2_0", .life = 25, .speed = 1},
    {.id = 20006, .name = "boss_2_1", .life = 25, .speed = 1},
    {.id = 20007, .name = "boss_3_0", .life = 30, .speed = 1},
    {.id = 20008, .name = "boss_3_1", .life = 30, .speed = 1},
    {.id = 20009, .name = "boss_4_0a", .life = 30, .speed = 1, .jumpSpeed = 4.0f},
    {.id = 20010, .name = "boss_4_0b", .life = 30, .speed = 1, .jumpSpeed = 4.0f},
    {.id = 20011, .name = "boss_4_1a", .life = 30, .speed = 1, .jumpSpeed = 4.0f},
    {.id = 20012, .name = "boss_4_1b", .life = 30, .speed = 1, .jumpSpeed = 4.0f},
    {.id = 20013, .name = "boss_5_0", .life = 35, .speed = 1},
    {.id = 20014, .name = "hero_1", .life = 40, .speed = 1},
};
// Catches a row added or removed without a matching change to kRowCount, which sizes each column
// below and bounds the loops over the rows.
static_assert(std::size(kRows) == kRowCount, "one row per enemy and boss");

// The table is kept as parallel columns indexed by row, built from the rows.
template <typename T>
constexpr std::array<T, kRowCount> column(T Row::*field) {
    // The field argument selects the member to copy, so column(&Row::life) walks the 61 rows and
    // puts kRows[42].life, the 2 of firetree, into element 42. A row number therefore means the
    // same enemy in each column.
    std::array<T, kRowCount> values{};
    for (size_t row = 0; row < values.size(); ++row) values[row] = kRows[row].*field;
    return values;
}

constexpr auto kIds = column(&Row::id);
constexpr auto kNames = column(&Row::name);
constexpr auto kLife = column(&Row::life);
constexpr auto kSpeedFactor = column(&Row::speed);
constexpr auto kFrameCount = column(&Row::frames);
// Non-zero in this and the next column only for piranha, redspider, vine and fountain.
constexpr auto kFirstWait = column(&Row::wait1);
constexpr auto kSecondWait = column(&Row::wait2);
constexpr auto kGroundWait = column(&Row::groundWait);
// Set for the four enemies that have a groundWait (frog, fish, elffish_0 and zombie) and also for
// six boss rows, which have none.
constexpr auto kJumpSpeedFactor = column(&Row::jumpSpeed);
// The whitesnail, row 1, is the one row with a defence: 6 frames here and a hold of 3 seconds in
// the next column.
constexpr auto kDefenceFrames = column(&Row::defenceFrames);
constexpr auto kDefenceHold = column(&Row::defenceHold);
// Only taishanglaojun, row 43, sets it, to 10 cells.
constexpr auto kTrackDistance = column(&Row::track);
constexpr auto kMakers = column(&Row::make);

// Compares two facts per row: whether it has a maker and whether it lies below kEnemyRowCount.
// They must agree, so row 46 passes with a maker and row 47 passes without one, while an enemy
// placed among the bosses, or an enemy row that lost its maker, makes the result false.
constexpr bool enemyRowsHaveMakers() {
    for (size_t row = 0; row < kRowCount; ++row)
        if ((kMakers[row] != nullptr) != (row < static_cast<size_t>(kEnemyRowCount))) return false;
    return true;
}
// A stale kEnemyRowCount fails here too: at 46, row 46 would have a maker where none is expected.
static_assert(enemyRowsHaveMakers(), "the enemy rows come first, each with its maker; the boss rows have none");

// Checked before the cast to size_t in the accessors, where -1 would turn into a huge index.
bool valid(int row) { return row >= 0 && row < kRowCount; }

template <typename T>
T at(const std::array<T, kRowCount>& values, int row) {
    // T{} is 0 for numbers and a null pointer for makers, so the -1 of an unknown id can go
    // straight from findRow into an accessor.
    return valid(row) ? values[static_cast<size_t>(row)] : T{};
}

}  // namespace

// Linear search over at most 61 ids. findRow(11002) gives 1, while 11001, which has no row, gives
// -1.
int findRow(int id) {
    for (int row = 0; row < kRowCount; ++row)
        if (kIds[static_cast<size_t>(row)] == id) return row;
    return -1;
}

int32_t getId(int row) { return at(kIds, row); }
// Does not go through at(), whose T{} would be a null pointer here; callers get a string they can
// read for any row.
const char* getName(int row) { return valid(row) ? kNames[static_cast<size_t>(row)] : ""; }
int32_t getLife(int row) { return at(kLife, row); }
float getSpeedFactor(int row) { return at(kSpeedFactor, row); }
int32_t getFrameCount(int row) { return at(kFrameCount, row); }
float getFirstWait(int row) { return at(kFirstWait, row); }
float getSecondWait(int row) { return at(kSecondWait, row); }
float getGroundWait(int row) { return at(kGroundWait, row); }
float getJumpSpeedFactor(int row) { return at(kJumpSpeedFactor, row); }
int32_t getDefenceFrameCount(int row) { return at(kDefenceFrames, row); }
float getDefenceHold(int row) { return at(kDefenceHold, row); }
float getTrackDistance(int row) { return at(kTrackDistance, row); }
// Null both for a row out of range and for a boss row, so NpcFactory skips a node with id 20001
// (row 47) just as it skips an unknown id.
NpcMaker getMaker(int row) { return at(kMakers, row); }

}  // namespace npctable
