/*
 * Decides for each name in a NameList whether the built asset tree can supply it, and turns the
 * answers into report lines and an exit code. run gathers the names, check walks its own copy of
 * the list, evaluate settles one entry against a Tree, and expand appends what a found file names
 * in turn. The Tree is the state shared by one check: it indexes the sheets on first use and
 * remembers parsed armature files, so changes on disk during a check may go unseen. Entry i of the
 * report belongs to item i of the list, which the last step of check relies on.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Value.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/ArmatureDataManager.h"
#include "game/enemies/NpcTable.h"
#include "game/level/MapData.h"
#include "game/level/QZMapReader.h"
#include "tools/assetcheck/AssetCheck.h"

namespace assetcheck {
namespace {

namespace fs = std::filesystem;

// The size test must come first: the sizes are unsigned, so the subtraction would wrap for a name
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Keeps the trailing slash so that a file name can be appended directly: "res/menu.plist" gives
// "res/", and "menu.plist" gives an empty string.
std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A file that cannot be opened and an empty file both come back as empty text, so callers that
// must tell them apart ask hasFile first.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

struct Sheet {
    std::set<std::string> frames;
    std::string texture;              // relative to the asset root
    std::vector<std::string> pages;   // plists, relative to the asset root
};

// error has a meaning only while ok is false. The RefPtrs keep the parsed armatures alive as long
// as the Tree that caches them.
struct ArmatureFile {
    bool ok = false;
    std::string error;
    std::vector<engine::RefPtr<engine::ArmatureData>> armatures;
    std::vector<std::string> images;
};

// The built asset tree: files, the frames of every sheet, parsed armatures.
class Tree {
public:
    explicit Tree(fs::path root) : root_(std::move(root)) {}

    // Names are relative to the root and never climb out of it.
    static bool isSafe(const std::string& name) {
        if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
        // Whole path parts are compared, so "a..b.png" passes while "res/../x.png" is refused even
        // though it would end up inside the root.
        for (const fs::path& part : fs::path(name))
            if (part == "..") return false;
        return true;
    }

    bool hasFile(const std::string& name) const {
        if (!isSafe(name)) return false;
        // With an error_code a failed lookup counts as "no such file" instead of throwing.
        std::error_code ec;
        return fs::is_regular_file(root_ / name, ec);
    }

    bool hasFrame(const std::string& frame) {
        index();
        return allFrames_.count(frame) != 0;
    }

    // The frame in the sheet or one of its pages.
    bool sheetHas(const std::string& sheet, const std::string& frame, int depth = 0) {
        index();
        auto it = sheets_.find(sheet);
        // The page != sheet test below skips only a sheet that lists itself. Longer loops end
        // here: if A lists B and B lists A, the search gives up at depth 9.
        if (it == sheets_.end() || depth > 8) return false;
        if (it->second.frames.count(frame)) return true;
        for (const std::string& page : it->second.pages)
            if (page != sheet && sheetHas(page, frame, depth + 1)) return true;
        return false;
    }

    // Returns nullptr for a name that is not an indexed sheet. The pointer stays valid for the
    // life of the Tree, because index() fills the map once and std::map does not move its nodes.
    const Sheet* sheet(const std::string& name) {
        index();
        auto it = sheets_.find(name);
        return it == sheets_.end() ? nullptr : &it->second;
    }

    // A plist that is not a sheet: its root dict, read on demand.
    engine::ValueMap plist(const std::string& name) const {
        const std::string text = readFile(root_ / name);
        return engine::FileUtils::getValueMapFromData(text.data(), text.size());
    }

    const ArmatureFile& armature(const std::string& name) {
        auto it = armatures_.find(name);
        if (it != armatures_.end()) return it->second;
        // The entry is made before anything is parsed, so a missing or broken file is remembered
        // with its error and not tried again. References handed out earlier survive later
        // insertions into the map.
        ArmatureFile& file = armatures_[name];
        if (!hasFile(name)) {
            file.error = "the armature file is missing";
            return file;
        }
        file.ok = engine::ArmatureDataManager::parse(readFile(root_ / name), folderOf(name), file.armatures,
                                                     file.images, file.error);
        if (!file.ok) file.error = "unreadable armature file: " + file.error;
        return file;
    }

    const fs::path& root() const { return root_; }

private:
    void index() {
        if (indexed_) return;
        // Set before the walk, so a root that cannot be read leaves an empty index and is not
        // walked again for every lookup.
        indexed_ = true;
        std::error_code ec;
        std::vector<fs::path> plists;
        for (fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".plist") plists.push_back(it->path());
        for (const fs::path& path : plists) {
            const std::string text = readFile(path);
            // A cheap text search that spares most other plists a full parse.
            if (text.find("<key>frames</key>") == std::string::npos) continue;  // particles, texts
            const engine::ValueMap root = engine::FileUtils::getValueMapFromData(text.data(), text.size());
            const engine::Value* frames = find(root, "frames");
            // The text search also matches a "frames" key deeper in the file, so the root dict
            // itself must hold it as a map.
            if (!frames || frames->getType() != engine::Value::Type::MAP) continue;
            // The generic form has forward slashes on every platform, as the required names do;
            // native separators would make the lookups in sheets_ fail.
            const std::string name = fs::relative(path, root_, ec).generic_string();
            const std::string folder = folderOf(name);
            Sheet& sheet = sheets_[name];
            for (const auto& [frame, info] : frames->asValueMap()) {
                sheet.frames.insert(frame);
                allFrames_.insert(frame);
            }
            // Texture and page names are relative to the sheet's folder: "menu.png" in
            // "res/menu.plist" is stored as "res/menu.png".
            if (const engine::Value* meta = find(root, "metadata"); meta && meta->getType() == engine::Value::Type::MAP) {
                if (const engine::Value* tex = find(meta->asValueMap(), "textureFileName"))
                    if (!tex->asString().empty()) sheet.texture = folder + tex->asString();
                if (const engine::Value* pages = find(meta->asValueMap(), "pages");
                    pages && pages->getType() == engine::Value::Type::VECTOR)
                    for (const engine::Value& page : pages->asValueVector())
                        if (!page.asString().empty()) sheet.pages.push_back(folder + page.asString());
            }
        }
    }

    fs::path root_;
    bool indexed_ = false;
    std::map<std::string, Sheet> sheets_;
    // The union of the frames of all sheets, so that hasFrame needs one lookup and not a search
    // through every sheet.
    std::set<std::string> allFrames_;
    std::map<std::string, ArmatureFile> armatures_;
};

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

bool levelReadable(const Tree& tree, const std::string& name) {
    if (!tree.hasFile(name)) return false;
    // The game's own reader is the judge of a level. The result is noted before the reference is
    // dropped, and the pool is cleared after that, so autoreleased objects of one level do not
    // pile up while many levels are checked.
    engine::RefPtr<MapData> data(QZMapReader::getInstance()->readMapData((tree.root() / name).string().c_str()));
    const bool ok = data != nullptr;
    data = nullptr;
    engine::AutoreleasePool::getInstance().clear();
    return ok;
}

// What a found file names in turn.
void expand(Tree& tree, const Requirement& found, NameList& more) {
    const std::string& name = found.name;
    if (endsWith(name, ".plist")) {
        // Sheets and particle files share the .plist ending, so the sheet index is asked first and
        // the file is read again only when it is not a sheet.
        if (const Sheet* sheet = tree.sheet(name)) {
            if (!sheet->texture.empty()) more.addFile(sheet->texture, "texture of " + name);
            for (const std::string& page : sheet->pages) more.addFile(page, "page of " + name);
            return;
        }
        const engine::ValueMap root = tree.plist(name);
        // Only a plist with both keys counts as a particle file; others add nothing. The empty
        // base means the texture may be a frame of any sheet or a path from the asset root.
        if (const engine::Value* tex = find(root, "texture"); tex && find(root, "maxParticles"))
            if (!tex->asString().empty()) more.addFrameOrFile(tex->asString(), "", "texture of particles " + name);
    } else if (endsWith(name, ".ExportJson")) {
        const ArmatureFile& file = tree.armature(name);
        if (!file.ok) return;
        for (const std::string& image : file.images) more.addFile(image, "image of " + name);
        // A bone picture may be a sheet frame or a file beside the armature file: "arm.png" in
        // "anim/hero.ExportJson" is looked for as that frame, then as "anim/arm.png".
        const std::string folder = folderOf(name);
        for (const engine::RefPtr<engine::ArmatureData>& armature : file.armatures)
            for (const engine::BoneData& bone : armature->bones)
                for (const std::string& display : bone.displays)
                    more.addFrameOrFile(display, folder,
                                        name + " armature " + armature->name + " bone " + bone.name);
    }
}

// Sets found, and leaves note empty when "not there" says it all.
void evaluate(Tree& tree, Entry& entry) {
    const Requirement& r = entry.requirement;
    switch (r.kind) {
        case Kind::File:
            entry.found = tree.hasFile(r.name);
            if (!entry.found && !Tree::isSafe(r.name)) entry.note = "not a name inside the asset tree";
            // Being present is not enough for an armature file; it must also parse, or its entry
            // turns into a missing one with the parser's message.
            if (entry.found && endsWith(r.name, ".ExportJson")) {
                const ArmatureFile& file = tree.armature(r.name);
                if (!file.ok) {
                    entry.found = false;
                    entry.note = file.error;
                }
            }
            break;
        case Kind::Frame:
            entry.found = tree.hasFrame(r.name);
            break;
        case Kind::FrameOrFile:
            entry.found = tree.hasFrame(r.name) || tree.hasFile(r.base + r.name);
            break;
        case Kind::SheetFrame:
            entry.found = std::any_of(r.sheets.begin(), r.sheets.end(),
                                      [&](const std::string& sheet) { return tree.sheetHas(sheet, r.name); });
            if (!entry.found && tree.hasFrame(r.name)) entry.note = "only in another sheet";
            // Comes second so that it replaces "only in another sheet" when none of the wanted
            // sheets exists. An empty sheet list ends here too, since none_of is true for an empty
            // range.
            if (!entry.found && std::none_of(r.sheets.begin(), r.sheets.end(),
                                             [&](const std::string& s) { return tree.sheet(s) != nullptr; }))
                entry.note = "no such sheet";
            break;
        case Kind::Movement: {
            const ArmatureFile& file = tree.armature(r.base);
            // One armature of the file having the movement is enough; the others may lack it.
            entry.found = file.ok && std::any_of(file.armatures.begin(), file.armatures.end(), [&](const auto& a) {
                              return a->movement(r.name) != nullptr;
                          });
            if (!file.ok) entry.note = file.error;
            break;
        }
        case Kind::Level:
            entry.found = levelReadable(tree, r.name);
            // A note is given only when the file exists, which tells a refused level from an
            // absent one.
            if (!entry.found && tree.hasFile(r.name)) entry.note = "the map reader refuses it";
            break;
        case Kind::EnemyRow:
            entry.found = npctable::findRow(std::atoi(r.name.c_str())) >= 0;
            if (!entry.found) entry.note = "not in the enemy table";
            break;
    }
}

}  // namespace

size_t Report::missing() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.found; }));
}

// The loop also reaches names added on the way: a found "res/menu.plist" appends "res/menu.png",
// which a later turn checks. It ends because the list holds each name once, however many files
// name it.
Report check(const fs::path& assets, const NameList& names) {
    Tree tree(assets);
    NameList all = names;
    Report report;
    // `all` grows while found files add what they name; index, not iterators.
    for (size_t i = 0; i < all.size(); ++i) {
        Entry entry;
        // Copied out of the list, because expand appends to all and may move its items while the
        // requirement is still being read.
        entry.requirement = all.items()[i];
        evaluate(tree, entry);
        // Only names asked for as File are expanded; a FrameOrFile that turns out to be a file is
        // not followed further.
        if (entry.found && entry.requirement.kind == Kind::File) expand(tree, entry.requirement, all);
        report.entries.push_back(std::move(entry));
    }
    // Later origins merged into names already checked.
    for (size_t i = 0; i < report.entries.size(); ++i) report.entries[i].requirement.origins = all.items()[i].origins;
    return report;
}

std::string describe(const Entry& entry, bool allOrigins) {
    const Requirement& r = entry.requirement;
    std::string line = std::string(kindName(r.kind)) + " \"" + r.name + "\"";
    if (r.kind == Kind::SheetFrame) line += " in " + joined(r.sheets, " or ");
    if (r.kind == Kind::Movement) line += " in " + r.base;
    if (!entry.note.empty()) line += " (" + entry.note + ")";
    line += ": ";
    // Taking the case of no origins here also keeps front() below from being called on an empty
    // vector. With three origins the short form prints the first and "(and 2 more)".
    if (allOrigins || r.origins.size() <= 1) {
        line += joined(r.origins, "; ");
    } else {
        line += r.origins.front() + " (and " + std::to_string(r.origins.size() - 1) + " more)";
    }
    return line;
}

std::string summaryLine(const Report& report) {
    return std::to_string(report.entries.size()) + " names checked, " + std::to_string(report.missing()) + " missing";
}

void printMissing(const Report& report, std::ostream& out) {
    for (const Entry& entry : report.entries)
        if (!entry.found) out << "missing " << describe(entry, false) << "\n";
    out << summaryLine(report) << "\n";
}

void printList(const Report& report, std::ostream& out) {
    // Both tags are eight characters wide, so the descriptions line up.
    for (const Entry& entry : report.entries) out << (entry.found ? "ok      " : "MISSING ") << describe(entry, true) << "\n";
    out << summaryLine(report) << "\n";
}

int run(const fs::path& assets, const fs::path& sources, const Sources& which, bool list, std::ostream& out,
        const NameList& extra) {
    NameList names = extra;
    std::set<int> placed;
    if (which.code) scanSources(sources, names);
    // Must run before addGameTables, which skips the enemy ids collected in placed. With levels
    // switched off the set stays empty and every enemy row is checked by its name column.
    if (which.levels) addLevelNames(assets, names, placed);
    if (which.tables) addGameTables(names, placed);
    if (which.animations) addNamedAnimations(names);
    const Report report = check(assets, names);
    if (list)
        printList(report, out);
    else
        printMissing(report, out);
    return report.missing() == 0 ? 0 : 1;
}

}  // namespace assetcheck
