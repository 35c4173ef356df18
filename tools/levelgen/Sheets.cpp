/*
 * Gathers the frame names a map can use as three sets, reading each from its plist below the asset
 * root or else taking the built-in one. mapFrames asks readSheetFrames for each sheet, which has
 * addFrames fill one set from the main plist and its pages. Nothing is kept between calls, so each
 * call reads the files again.
 */
#include "tools/levelgen/Sheets.h"

#include "game/level/LevelCatalog.h"

#include <pugixml.hpp>

#include <filesystem>

namespace levels {

namespace {

// The value node that follows <key>name</key> in a plist <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == name) return k.next_sibling();
    // An absent key gives a null node, on which pugixml lookups find nothing, so callers can chain
    // them unchecked.
    return {};
}

void addFrames(const std::filesystem::path& file, std::set<std::string>& names, int depth) {
    pugi::xml_document doc;
    // A page that fails to load adds nothing; names already gathered stay.
    if (!doc.load_file(file.c_str())) return;
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = dictValue(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) names.insert(k.text().get());
    if (depth > 0) return;  // pages list only from the main plist
    const pugi::xml_node pages = dictValue(dictValue(root, "metadata"), "pages");
    // Page names are relative to the folder of the plist that lists them.
    for (pugi::xml_node p = pages.child("string"); p; p = p.next_sibling("string"))
        addFrames(file.parent_path() / p.text().get(), names, depth + 1);
}

}  // namespace

std::optional<std::set<std::string>> readSheetFrames(const std::string& root, const std::string& plist) {
    const std::filesystem::path file = std::filesystem::path(root) / plist;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::set<std::string> names;
    addFrames(file, names, 0);
    return names;
}

MapFrames mapFrames(const std::string& assetRoot, int map) {
    MapFrames f;
    const std::string m = std::to_string(map);
    auto pick = [&](const std::string& plist, std::set<std::string> fallback) {
        if (!assetRoot.empty()) {
            if (auto names = readSheetFrames(assetRoot, plist)) {
                // One sheet found is enough to set this, even when the other two sets are built
                // in.
                f.fromSheets = true;
                return *names;
            }
        }
        return fallback;
    };
    const MapFrames builtIn = builtInFrames(map);
    f.res = pick("res/map_res_" + m + ".plist", builtIn.res);
    f.monsters = pick("res/map_monster_" + m + ".plist", builtIn.monsters);
    f.props = pick("res/map_prop.plist", builtIn.props);
    return f;
}

}  // namespace levels
