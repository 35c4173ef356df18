/*
 * Collects asset requirements without duplicates. The typed add methods each build a Requirement
 * and pass it to add, which either appends it to items_ or merges its origins into the equal entry
 * found through index_. Items are never removed or reordered here, so the positions stored in
 * index_ stay valid.
 */
#include <algorithm>
#include <string>

#include "tools/assetcheck/AssetCheck.h"

namespace assetcheck {

// Three kinds share the word "frame", so this text cannot tell them apart. The last return covers
// a value outside the enum.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::File: return "file";
        case Kind::Frame: return "frame";
        case Kind::FrameOrFile: return "frame";
        case Kind::SheetFrame: return "frame";
        case Kind::Movement: return "movement";
        case Kind::Level: return "level";
        case Kind::EnemyRow: return "enemy id";
    }
    return "name";
}

void NameList::add(Requirement requirement) {
    // The kind is part of the key, so one name asked for as Frame and as SheetFrame stays two
    // entries. The \x1f separator keeps neighbouring fields from running together. Sheets count in
    // their given order.
    std::string key = std::to_string(static_cast<int>(requirement.kind)) + '\x1f' + requirement.name + '\x1f' +
                      requirement.base;
    for (const std::string& sheet : requirement.sheets) key += '\x1f' + sheet;
    auto it = index_.find(key);
    if (it == index_.end()) {
        // The size is taken before push_back, so it equals the new item's position.
        index_.emplace(std::move(key), items_.size());
        items_.push_back(std::move(requirement));
        return;
    }
    std::vector<std::string>& origins = items_[it->second].origins;
    // A repeated origin is dropped, and the first one stays in front.
    for (std::string& origin : requirement.origins)
        if (std::find(origins.begin(), origins.end(), origin) == origins.end()) origins.push_back(std::move(origin));
}

void NameList::addFile(const std::string& name, const std::string& origin) {
    add({Kind::File, name, "", {}, {origin}});
}

void NameList::addFrame(const std::string& name, const std::string& origin) {
    add({Kind::Frame, name, "", {}, {origin}});
}

void NameList::addFrameOrFile(const std::string& name, const std::string& base, const std::string& origin) {
    add({Kind::FrameOrFile, name, base, {}, {origin}});
}

void NameList::addSheetFrame(const std::string& name, const std::vector<std::string>& sheets,
                             const std::string& origin) {
    add({Kind::SheetFrame, name, "", sheets, {origin}});
}

void NameList::addMovement(const std::string& armatureFile, const std::string& movement, const std::string& origin) {
    add({Kind::Movement, movement, armatureFile, {}, {origin}});
}

void NameList::addArmature(const std::string& armatureFile, const std::vector<std::string>& movements,
                           const std::string& origin) {
    addFile(armatureFile, origin);
    for (const std::string& movement : movements) addMovement(armatureFile, movement, origin);
}

void NameList::addLevel(const std::string& name, const std::string& origin) {
    add({Kind::Level, name, "", {}, {origin}});
}

void NameList::addEnemyRow(int id, const std::string& origin) {
    add({Kind::EnemyRow, std::to_string(id), "", {}, {origin}});
}

}  // namespace assetcheck
