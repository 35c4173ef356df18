/*
 * Keeps the player's pieces as files in one folder and turns files or plain text into pieces the
 * editor can show. A name becomes a path through one check, so listing, saving and opening by name
 * agree on what a piece may be called. Opening goes from name to path to text, and the last step
 * parses it, judges its size and settles its map. Problems come back as text keys beside the
 * piece, so a piece can open and still carry a warning. Nothing is remembered between calls: a
 * name reported free is free at that moment.
 */
#include "game/editor/EditorFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SafeFile.h"
#include "game/level/LevelCatalog.h"

namespace fs = std::filesystem;

namespace {

// Compares with ASCII ranges, so the locale plays no part and the bytes of an accented UTF-8
// letter fail, as do '.' and '/'.
bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Enemies, bosses and props are looked up by id; other types pass here, and openText tests the
// type itself.
bool knownNodeId(const levels::Node& n) {
    switch (n.type) {
        case NODE_ENEMY: return levels::findEnemy(n.id) != nullptr;
        case NODE_BOSS: return levels::isBossId(n.id);
        case NODE_PROP: return levels::findProp(n.id) != nullptr;
        default: return true;
    }
}

}  // namespace

bool EditorFiles::isValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // A leading '-' would read as an option to the level tool.
    if (name[0] == '-') return false;
    return std::all_of(name.begin(), name.end(), nameChar);
}

std::string EditorFiles::folder() {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath() + "levels/";
    std::error_code ec;
    // A failure to make the folder is not reported here; it shows in the read or write that
    // follows.
    fs::create_directories(dir, ec);
    return dir;
}

std::string EditorFiles::pathOf(const std::string& name) {
    return isValidName(name) ? folder() + name + kExtension : std::string();
}

std::vector<std::string> EditorFiles::listNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an end iterator, so the list is empty.
    for (const auto& e : fs::directory_iterator(folder(), ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != kExtension) continue;
        const std::string stem = e.path().stem().string();
        // A file with another kind of name is left out, since pathOf could not lead back to it.
        if (isValidName(stem)) names.push_back(stem);
    }
    // The directory's own order is unspecified. This one goes byte by byte: level_10 comes before
    // level_2.
    std::sort(names.begin(), names.end());
    return names;
}

std::string EditorFiles::freeName() {
    const std::vector<std::string> names = listNames();
    const std::set<std::string> taken(names.begin(), names.end());
    // Gaps are filled: with level_1 and level_3 taken, the answer is level_2.
    for (int i = 1;; ++i) {
        const std::string name = "level_" + std::to_string(i);
        if (!taken.count(name)) return name;
    }
}

bool EditorFiles::exists(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that leads nowhere still counts as a
    // taken name.
    return !path.empty() && fs::exists(fs::symlink_status(path, ec));
}

std::string EditorFiles::freeNameLike(const std::string& name) {
    if (!isValidName(name)) return freeName();
    if (!exists(name)) return name;
    for (int i = 2;; ++i) {
        const std::string suffix = "_" + std::to_string(i);
        // The name is cut to make room: of 24 characters "_2" leaves 22 and "_10" leaves 21, so
        // the candidate stays valid.
        const std::string candidate = name.substr(0, kMaxNameLength - suffix.size()) + suffix;
        if (!exists(candidate)) return candidate;
    }
}

std::string EditorFiles::ownNameOf(const std::string& path) {
    const std::string name = nameFromPath(path);
    const std::string own = pathOf(name);
    std::error_code ec;
    // nameFromPath may clean a name or invent one, so the name alone proves nothing; equivalent
    // asks whether both paths are the same file.
    return !own.empty() && fs::equivalent(path, own, ec) ? name : std::string();
}

bool EditorFiles::save(const std::string& name, const levels::Piece& piece) {
    const std::string path = pathOf(name);
    if (path.empty()) return false;
    // A temporary of this save's own beside it, renamed over the old file.
    return engine::SafeFile::replace(path, levels::toJson(piece), ".part", engine::SafeFile::kShared);
}

EditorFiles::Opened EditorFiles::openName(const std::string& name) {
    const std::string path = pathOf(name);
    if (path.empty()) {
        Opened bad;
        bad.problems.push_back("editor_err_name");
        return bad;
    }
    return openPath(path, 0);
}

EditorFiles::Opened EditorFiles::openPath(const std::string& path, int mapHint) {
    std::string text;
    const engine::SafeFile::Read read = engine::SafeFile::read(path, text, kMaxFileBytes);
    if (read == engine::SafeFile::Read::OK) return openText(text, mapHint);
    Opened failed;
    if (read == engine::SafeFile::Read::MISSING || read == engine::SafeFile::Read::FAILED) {
        failed.problems.push_back("editor_err_missing|" + fs::path(path).filename().string());
    } else {
        // A FIFO, a device or a huge file in place of a piece is not one.
        engine::log("editor: %s %s", path.c_str(), engine::SafeFile::describe(read));
        failed.problems.push_back("editor_err_damaged");
    }
    return failed;
}

EditorFiles::Opened EditorFiles::openText(const std::string& text, int mapHint) {
    Opened r;
    std::vector<std::string> errors;
    // Faults of type or unknown keys still leave a usable piece; only text
    // that is not a level at all is refused.
    levels::parsePiece(text, r.piece, errors);
    // The size decides whether this is a level: a text that sets no columns or rows within the
    // limits is refused, whatever else it holds.
    if (r.piece.columns < 1 || r.piece.rows < 1 || r.piece.columns > levels::kMaxColumns ||
        r.piece.rows > levels::kMaxRows) {
        if (!errors.empty()) engine::log("editor: the level file is damaged: %s", errors.front().c_str());
        r.problems.push_back("editor_err_damaged");
        // What was half read is dropped, so a failed result carries an empty piece.
        r.piece = levels::Piece();
        return r;
    }
    r.ok = true;
    if (!errors.empty()) {
        engine::log("editor: %zu faults in the level file, first: %s", errors.size(), errors.front().c_str());
        r.problems.push_back("editor_err_repaired");
    }
    // The piece's own map wins when it is in range, else the hint, itself clamped: a file saying
    // -1 with a hint of 0 gives map 0. The next line writes it back so both fields agree.
    r.map = r.piece.map >= 0 && r.piece.map < kMapCount ? r.piece.map : std::clamp(mapHint, 0, kMapCount - 1);
    r.piece.map = r.map;
    // Unknown ids stay in the piece (they may be a newer game's); the markers show them.
    int unknown = 0;
    for (const levels::Node& n : r.piece.nodes)
        if (!levels::isKnownType(n.type) || !knownNodeId(n)) ++unknown;
    if (unknown > 0) r.problems.push_back("editor_err_unknown|" + std::to_string(unknown));
    return r;
}

// Cleans byte by byte, cuts at the longest length, then drops leading dashes: "-a b" gives "a_b".
// When nothing is left, as with "--", a free level_N stands in.
std::string EditorFiles::nameFromPath(const std::string& path) {
    std::string stem = fs::path(path).stem().string();
    std::string name;
    for (char c : stem) {
        if (name.size() >= kMaxNameLength) break;
        name += nameChar(c) ? c : '_';
    }
    while (!name.empty() && name[0] == '-') name.erase(0, 1);
    return isValidName(name) ? name : freeName();
}
