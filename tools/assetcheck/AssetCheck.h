#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// cloudstep-assets: every asset name the game can ask for, with where it came
// from, checked against a built asset tree.
namespace assetcheck {

enum class Kind {
    File,         // a file under the asset root
    Frame,        // a frame of any sprite sheet in the tree
    FrameOrFile,  // a frame of any sheet, or a file under `base`
    SheetFrame,   // a frame of one of `sheets` (their extra pages included)
    Movement,     // a movement of the armature file `base`
    Level,        // a level file the game's reader accepts
    EnemyRow,     // an enemy or boss id the enemy table knows
};

const char* kindName(Kind kind);

struct Requirement {
    Kind kind = Kind::File;
    std::string name;
    std::string base;                 // FrameOrFile: folder of the file form; Movement: the armature file
    std::vector<std::string> sheets;  // SheetFrame
    std::vector<std::string> origins; // first one first; every distinct origin once
};

// The names to check, each once however many places ask for it.
class NameList {
public:
    void addFile(const std::string& name, const std::string& origin);
    void addFrame(const std::string& name, const std::string& origin);
    void addFrameOrFile(const std::string& name, const std::string& base, const std::string& origin);
    void addSheetFrame(const std::string& name, const std::vector<std::string>& sheets, const std::string& origin);
    void addMovement(const std::string& armatureFile, const std::string& movement, const std::string& origin);
    // The file and each of its movements.
    void addArmature(const std::string& armatureFile, const std::vector<std::string>& movements,
                     const std::string& origin);
    void addLevel(const std::string& name, const std::string& origin);
    void addEnemyRow(int id, const std::string& origin);
    void add(Requirement requirement);

    const std::vector<Requirement>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::map<std::string, size_t> index_;
    std::vector<Requirement> items_;
};

// Which sources of names a run collects.
struct Sources {
    bool code = true;        // string literals of the game's sources
    bool tables = true;      // the compiled-in tables of the game
    bool levels = true;      // the level files of the asset tree
    bool animations = true;  // the named frame animations
};

// 1. Asset names written as string literals in *.cpp / *.h under dir (comments
// and literals holding '%' are skipped). Origins are "<dir name>/<path>:<line>".
void scanSources(const std::filesystem::path& dir, NameList& names);
// Names found in one source text; origin prefix is the file's display name.
void scanSourceText(const std::string& text, const std::string& fileName, NameList& names);

// 2. The game's tables: enemies (by the pictures the levels place, else the
// name column), shell types, bosses, hero skins, store and help pictures, the
// level files the map streamer reads.
void addGameTables(NameList& names, const std::set<int>& placedEnemyIds);

// 3. Every node of every maps/*.qzmap under assets, each frame in the sheet
// family of its node type. Fills placedEnemyIds with the enemy ids met.
void addLevelNames(const std::filesystem::path& assets, NameList& names, std::set<int>& placedEnemyIds);

// 4. The frame animations the game plays by name, with their frame counts.
void addNamedAnimations(NameList& names);

// Frames of an enemy row under the picture name picName, as the game asks for
// them: move animation, defence and the extra animations of the data table.
void addEnemyFrames(NameList& names, int id, const std::string& picName, const std::vector<std::string>& sheets,
                    const std::string& origin);

struct Entry {
    Requirement requirement;
    bool found = false;
    std::string note;  // why it is missing, when there is more to say than "not there"
};

struct Report {
    std::vector<Entry> entries;
    size_t missing() const;
};

// Checks every name against the tree under assets. Sheets, armature files and
// particle files that exist add what they name in turn (their textures,
// images, bone pictures), so those are checked too.
Report check(const std::filesystem::path& assets, const NameList& names);

// One line per missing name with its origin, then "N names checked, M missing".
void printMissing(const Report& report, std::ostream& out);
// Every name, found or not, with all its origins, then the summary line.
void printList(const Report& report, std::ostream& out);
std::string summaryLine(const Report& report);
std::string describe(const Entry& entry, bool allOrigins);

// Collects from the chosen sources (plus extra) and checks: 0 when nothing is missing.
int run(const std::filesystem::path& assets, const std::filesystem::path& sources, const Sources& which, bool list,
        std::ostream& out, const NameList& extra = NameList());

}  // namespace assetcheck
