/*
 * Runs the game's level rules over files on disk and gathers the faults as text instead of
 * stopping at the first. A folder is checked in two passes: each file is parsed and checked
 * against its map's frame names, then the pieces together go through the set rules. A player's
 * piece goes through the parse and piece rules alone, since it belongs to no set.
 */
#include "tools/levelgen/Validator.h"

#include "game/level/LevelCatalog.h"
#include "tools/levelgen/Sheets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace levels {

namespace {

bool readText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

DirectoryReport validateDirectory(const std::string& mapsDir, const std::string& assetRoot) {
    DirectoryReport report;
    std::error_code ec;
    if (!std::filesystem::is_directory(mapsDir, ec)) {
        report.errors.push_back(mapsDir + ": not a directory");
        return report;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(mapsDir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    // Frame names by map, filled on first use so that a map's sheets are read once and not for
    // every piece.
    std::map<int, MapFrames> frames;
    std::map<PieceKey, Piece> pieces;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        int m = 0, i = 0, v = 0;
        if (!parseMapFileName(name, m, i, v)) {
            report.errors.push_back(name + ": not a level file name (map_M_P_V.qzmap)");
            continue;
        }
        // Counts files with a level name, including those whose content then fails to parse.
        ++report.files;
        std::string text;
        readText(path, text);
        Piece piece;
        std::vector<std::string> errors;
        if (parsePiece(text, piece, errors) && m < kMapCount) {
            if (!frames.count(m)) frames[m] = mapFrames(assetRoot, m);
            errors = validatePiece(piece, m, i, frames[m]);
        }
        for (const std::string& e : errors) report.errors.push_back(name + ": " + e);
        // Stored even after a failed parse, so the set rules still find an entry for this map,
        // piece and variant.
        pieces[{m, i, v}] = std::move(piece);
    }
    for (const std::string& e : validateSet(pieces)) report.errors.push_back(e);
    return report;
}

DirectoryReport validatePlayerPiece(const std::string& file, const std::string& assetRoot) {
    DirectoryReport report;
    const std::string name = std::filesystem::path(file).filename().string();
    std::string text;
    if (!readText(file, text)) {
        report.errors.push_back(name + ": cannot read");
        return report;
    }
    // Set only once the file has been read: an unreadable one reports 0 files and one error.
    report.files = 1;
    Piece piece;
    std::vector<std::string> errors;
    if (parsePiece(text, piece, errors)) {
        // The range check comes first because the map number, taken from the file, selects the
        // sheets and built-in names to load.
        if (piece.map < 0 || piece.map >= kMapCount)
            errors.push_back("a player's piece names its map (\"map\": 0 to 5)");
        else
            errors = validatePiece(piece, piece.map, 0, mapFrames(assetRoot, piece.map));
    }
    for (const std::string& e : errors) report.errors.push_back(name + ": " + e);
    return report;
}

}  // namespace levels
