/*
 * Answers what ids, sizes and frame names the game has for each map, from fixed tables and from
 * naming rules. The enemy, prop and decoration tables are the source, and the sets of expected
 * frames are built from them, so a new table entry also becomes an expected picture. Tables are
 * built on first use and stay for the life of the program, which lets the find functions return
 * pointers into them. An id or map outside the tables gives a null pointer, an empty list, 0 or
 * false in the lookups.
 */
#include "game/level/LevelCatalog.h"

#include <algorithm>

namespace levels {

// Accepts single types and the two groups tested by isStaticBlockType() and isBoardType(); a type
// outside these is unknown to the tools.
bool isKnownType(int type) {
    return type == NODE_DECORATION || isStaticBlockType(type) || isBoardType(type) || type == NODE_PLAIN_PROP || type == NODE_PROP ||
           type == NODE_ENEMY || type == NODE_BOSS || type == NODE_CUSTOM_BLOCK;
}

int pieceCount(int map) {
    return isMapIndex(map) ? kPieceCounts[map] : 0;
}

bool isUnderWater(int map) { return isUnderWaterMap(map); }

// Each row holds id, map, picture stem, width, height, frame count and kind. The stem and the
// count together produce the frame names in expectedMonsterFrames(), so changing either changes
// which pictures the monster sheet must hold.
const std::vector<EnemyInfo>& enemies() {
    using K = EnemyKind;
    // Picture sizes match the monster sheets; frame counts are the move animations.
    static const std::vector<EnemyInfo> list = {
        {11000, 0, "beetle", 60, 52, 5, K::Walker},        {11002, 0, "whitesnail", 60, 52, 5, K::Walker},
        {11004, 0, "hedgehog", 60, 50, 5, K::Walker},      {11006, 0, "piranha", 56, 76, 7, K::Pipe},
        {11008, 0, "redspider", 56, 52, 7, K::Hanger},     {11009, 0, "bird", 60, 52, 5, K::Flier},
        {11010, 0, "frog", 60, 52, 5, K::Hopper},          {11012, 0, "bee", 60, 52, 5, K::Flier},
        {11013, 0, "fish", 52, 62, 7, K::Leaper},          {11014, 0, "dragoncannon", 60, 60, 1, K::Cannon},
        {11015, 0, "mousecannon", 60, 60, 1, K::Cannon},
        {12000, 1, "immortality", 60, 64, 5, K::Walker},   {12001, 1, "vine", 50, 96, 6, K::Fixed},
        {12002, 1, "cloud", 72, 50, 1, K::Flier},          {12003, 1, "elffish", 62, 54, 5, K::Leaper},
        {12004, 1, "gourdcannon", 60, 60, 1, K::Cannon},   {12005, 1, "cacticannon", 60, 64, 1, K::Cannon},
        {13000, 2, "seaurchin", 56, 56, 5, K::Flier},      {13001, 2, "turtle", 60, 48, 5, K::Walker},
        {13002, 2, "crab", 64, 50, 5, K::Walker},          {13003, 2, "jellyfish", 56, 60, 6, K::Flier},
        {13004, 2, "shrimp", 60, 56, 8, K::Flier},         {13005, 2, "yasha", 60, 64, 6, K::Flier},
        {13006, 2, "murloc", 60, 60, 5, K::Walker},        {13007, 2, "octopus", 60, 60, 6, K::Flier},
        {13008, 2, "actinia", 60, 60, 1, K::Cannon},       {13009, 2, "seahorse", 60, 62, 1, K::Cannon},
        {14000, 3, "skull", 60, 52, 9, K::Walker},         {14001, 3, "ghost", 60, 60, 7, K::Flier},
        {14002, 3, "kito", 60, 66, 9, K::Walker},          {14003, 3, "zombie", 56, 68, 8, K::Hopper},
        {14004, 3, "tau", 56, 70, 9, K::Walker},           {14005, 3, "frogcannon", 60, 56, 1, K::Cannon},
        {14006, 3, "skullcannon", 60, 60, 1, K::Cannon},
        {15000, 4, "hammer", 60, 64, 9, K::Walker},        {15001, 4, "lantern", 56, 64, 6, K::Flier},
        {15002, 4, "arrow", 60, 56, 8, K::Fixed},          {15003, 4, "thunder", 64, 64, 7, K::Flier},
        {15004, 4, "brewmaster", 60, 64, 9, K::Walker},    {15005, 4, "fountain", 56, 66, 10, K::Fixed},
        {15006, 4, "treecannon", 60, 66, 1, K::Cannon},    {15007, 4, "flowercannon", 60, 62, 1, K::Cannon},
        {16000, 5, "firetree", 64, 80, 1, K::Cannon},      {16001, 5, "taishanglaojun", 64, 64, 5, K::Flier},
        {16002, 5, "redarmer", 66, 68, 9, K::Walker},      {16003, 5, "redmaster", 60, 64, 9, K::Flier},
        {16004, 5, "fishcannon", 60, 58, 1, K::Cannon},
    };
    return list;
}

// The pointer leads into the static table, so callers may keep it but never free it. An unknown id
// gives null, which has to be checked before use.
const EnemyInfo* findEnemy(int id) {
    for (const EnemyInfo& e : enemies())
        if (e.id == id) return &e;
    return nullptr;
}

// Ids come out in table order; a map without enemies gives an empty list.
std::vector<int> mapEnemyIds(int map) {
    std::vector<int> out;
    for (const EnemyInfo& e : enemies())
        if (e.map == map) out.push_back(e.id);
    return out;
}

// The order matters, as the last id stands for the end boss: map 4 has four bosses and ends with
// 20012, the other maps have two.
std::vector<int> mapBosses(int map) {
    switch (map) {
        case 0: return {20001, 20002};
        case 1: return {20003, 20004};
        case 2: return {20005, 20006};
        case 3: return {20007, 20008};
        case 4: return {20009, 20010, 20011, 20012};
        case 5: return {20013, 20014};
        default: return {};
    }
}

// The range spans exactly the ids listed in mapBosses(), which run without gaps, so a new boss id
// needs a change in both places.
bool isBossId(int id) { return id >= 20001 && id <= 20014; }

const std::vector<PropInfo>& props() {
    static const std::vector<PropInfo> list = [] {
        std::vector<PropInfo> all;
        // Relies on the prop ids being consecutive from PROP_COIN to PROP_INVINCIBLE. The picture
        // name is stored as a bare pointer, so it must stay valid as long as the list.
        for (int id = PROP_COIN; id <= PROP_INVINCIBLE; ++id) all.push_back({id, propPictureName(id)});
        return all;
    }();
    return list;
}

const PropInfo* findProp(int id) {
    for (const PropInfo& p : props())
        if (p.id == id) return &p;
    return nullptr;
}

// Builds a fresh list on each call by joining the size table with the generated frame names.
std::vector<DecorationInfo> mapDecorations(int map) {
    struct D {
        int w, h;
        bool sky;
    };
    // Sizes of "m<map>_deco_<k>.png" in k order.
    static const std::vector<D> decos[kMapCount] = {
        {{150, 180, false}, {90, 160, false}, {120, 70, false}, {100, 60, false}, {90, 60, false},
         {80, 40, false}, {160, 70, true}, {110, 100, false}, {120, 50, false}, {50, 50, false},
         {110, 170, false}, {200, 170, false}, {70, 60, false}},
        {{160, 200, false}, {90, 170, false}, {60, 60, false}, {50, 50, false}, {120, 70, false},
         {90, 60, false}, {80, 40, false}, {40, 70, false}, {90, 100, false}, {120, 50, false},
         {160, 70, true}, {180, 150, false}, {110, 150, false}},
        {{100, 120, false}, {80, 90, false}, {60, 140, false}, {110, 90, false}, {50, 40, false},
         {90, 60, false}, {40, 70, false}, {200, 170, false}, {110, 100, false}, {80, 40, false},
         {44, 44, false}, {40, 150, false}, {70, 60, false}},
        {{60, 70, false}, {40, 60, false}, {40, 60, false}, {120, 170, false}, {90, 60, false},
         {80, 40, false}, {40, 70, false}, {200, 170, false}, {110, 100, false}, {120, 50, false},
         {60, 60, false}, {70, 140, false}, {160, 70, true}},
        {{160, 70, true}, {130, 60, true}, {40, 160, false}, {40, 70, false}, {220, 180, false},
         {120, 100, false}, {120, 70, false}, {70, 60, false}, {90, 60, false}, {60, 70, false},
         {120, 50, false}, {150, 180, false}, {70, 90, false}},
        {{70, 150, false}, {70, 150, false}, {70, 110, false}, {90, 60, false}, {160, 70, true},
         {80, 80, false}, {200, 150, false}, {90, 100, false}, {120, 60, false}, {120, 160, false},
         {40, 70, false}, {40, 60, false}, {80, 40, false}},
    };
    std::vector<DecorationInfo> out;
    // Checked before the table is indexed, since map is used directly as the array position.
    if (map < 0 || map >= kMapCount) return out;
    int k = 0;
    // The frame number is the entry's position, so inserting or moving an entry renames those
    // after it. In map 0 the seventh entry, 160 by 70 in the sky, has k = 6 and becomes
    // "m0_deco_6.png".
    for (const D& d : decos[map]) out.push_back({frameName(map, "deco_" + std::to_string(k++)), d.w, d.h, d.sky});
    return out;
}

// The stem comes without an extension: map 2 and "prize" give "m2_prize.png".
std::string frameName(int map, const std::string& stem) { return "m" + std::to_string(map) + "_" + stem + ".png"; }

// Collects the names in a set, so a caller can compare it with the frames of a sheet in both
// directions, for missing and for surplus pictures.
std::set<std::string> expectedResFrames(int map) {
    std::set<std::string> s;
    for (int k = 0; k < 4; ++k) s.insert(frameName(map, "solid_" + std::to_string(k)));
    for (int k = 0; k < 2; ++k) s.insert(frameName(map, "break_" + std::to_string(k)));
    for (int k = 0; k < 6; ++k) s.insert(frameName(map, "crack_" + std::to_string(k)));
    for (int k = 0; k < 3; ++k) s.insert(frameName(map, "crumble_" + std::to_string(k)));
    s.insert(frameName(map, "prize"));
    // The turntable picture has no map prefix, so the same name is expected for each map.
    s.insert("turntable.png");
    // The same eight sizes as in isCustomSize(), width first; a size added to one list must be
    // added to the other, or the editor's check and the expected art disagree.
    for (const char* size : {"2x1", "3x1", "4x1", "2x2", "3x2", "4x2", "1x2", "1x3"})
        s.insert(frameName(map, std::string("custom_") + size));
    // Needs the board types to be consecutive from NODE_BOARD to NODE_SINKING_BOARD. The widths 2
    // and 3 match isBoardWidth().
    for (int type = NODE_BOARD; type <= NODE_SINKING_BOARD; ++type)
        for (int cells : {2, 3}) s.insert(frameName(map, "board_" + std::to_string(type) + "_" + std::to_string(cells)));
    for (const DecorationInfo& d : mapDecorations(map)) s.insert(d.frame);
    return s;
}

// Frames are numbered from 0: "beetle" with 5 frames gives beetle_0.png to beetle_4.png. At least
// one frame is expected even for a count of 0 or less.
std::set<std::string> expectedMonsterFrames(int map) {
    std::set<std::string> s;
    for (const EnemyInfo& e : enemies())
        if (e.map == map)
            for (int f = 0; f < std::max(1, e.frames); ++f) s.insert(std::string(e.pic) + "_" + std::to_string(f) + ".png");
    return s;
}

std::set<std::string> expectedPropFrames() {
    std::set<std::string> s;
    for (const PropInfo& p : props()) s.insert(p.frame);
    // These two names are added apart from the prop table; the set drops a name that is already
    // there.
    s.insert("yuanbao.png");
    s.insert("coin.png");
    return s;
}

// Width and height are not interchangeable: 3 by 1 is allowed and so is 1 by 3, but 4 by 1 is
// allowed while 1 by 4 is not.
bool isCustomSize(int w, int h) {
    static const int sizes[][2] = {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {1, 2}, {1, 3}};
    for (auto& s : sizes)
        if (s[0] == w && s[1] == h) return true;
    return false;
}

bool isBoardWidth(int cells) { return cells == 2 || cells == 3; }

}  // namespace levels
