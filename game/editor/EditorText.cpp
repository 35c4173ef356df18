/*
 * Turns what the editor wants to say into text in the player's language. A fault passes from its
 * kind to a text key, from the key to a format, and then has its number put in. Names of enemies
 * and bosses are looked up by id, with the id itself as the fallback.
 */
#include "game/editor/EditorText.h"

#include "game/framework/QZTextManager.h"
#include "game/level/LevelCatalog.h"

namespace editortext {

namespace {

using levels::FaultKind;

// The text key of each fault; "%d" in a text takes the fault's value.
const char* faultKey(FaultKind k) {
    // Several kinds share one text, so the player sees fewer distinctions than the level rules
    // make. There is no default, which lets a compiler that checks enum switches point out a kind
    // added later.
    switch (k) {
        case FaultKind::GridSize: return "editor_fault_size";
        case FaultKind::Order:
        case FaultKind::Outside:
        case FaultKind::UnknownType:
        case FaultKind::BadValue: return "editor_fault_bad";
        case FaultKind::FrameMissing:
        case FaultKind::StepFrames:
        case FaultKind::EnemyPicture:
        case FaultKind::PropPicture: return "editor_fault_picture";
        case FaultKind::CustomSize:
        case FaultKind::CustomOutside: return "editor_fault_custom";
        case FaultKind::UnknownProp:
        case FaultKind::UnknownEnemy:
        case FaultKind::BossUnknown: return "editor_fault_unknown";
        case FaultKind::EnemyOtherMap: return "editor_fault_other_map";
        case FaultKind::EnemyInBlock: return "editor_fault_in_block";
        case FaultKind::EnemyNoFloor:
        case FaultKind::EnemyNeedsBlock: return "editor_fault_no_floor";
        case FaultKind::EnemyPipe:
        case FaultKind::EnemyPipeRise: return "editor_fault_pipe";
        case FaultKind::HangerDirection:
        case FaultKind::HangerRange:
        case FaultKind::FlierRange: return "editor_fault_range";
        case FaultKind::FlierPathBlocked:
        case FaultKind::BoardPathBlocked: return "editor_fault_path_blocked";
        case FaultKind::BossOutsideBossPiece: return "editor_fault_boss_piece";
        case FaultKind::BossNoDirection:
        case FaultKind::BoardNoDirection: return "editor_fault_direction";
        case FaultKind::BossNoFloor: return "editor_fault_boss_floor";
        case FaultKind::BossFloorNarrow: return "editor_fault_boss_narrow";
        case FaultKind::BossCount: return "editor_fault_boss_count";
        case FaultKind::BoardPathOutside: return "editor_fault_path_out";
        case FaultKind::NoFloorFirst: return "editor_fault_first";
        case FaultKind::NoFloorLast: return "editor_fault_last";
        case FaultKind::HoleTooWide: return "editor_fault_hole";
        case FaultKind::NoStartFloor:
        case FaultKind::NoStartRoom:
        case FaultKind::StartAbove: return "editor_fault_start";
    }
    // Reached only by a value that none of the cases names; it gets the general text.
    return "editor_fault_bad";
}

}  // namespace

std::string say(const std::string& key) { return QZTextManager::getInstance()->getStringByName(key); }

// Replaces the first '%' and the one character after it: "Gap %d wide" with "7" gives "Gap 7
// wide". Later placeholders stay as they are, and a format with no '%', or with one only at its
// very end, comes back unchanged.
std::string withValue(const std::string& format, const std::string& value) {
    const size_t at = format.find_first_of('%');
    if (at == std::string::npos || at + 1 >= format.size()) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

// An empty text, or one equal to its own key, counts as having no name; the id is then shown, such
// as "12".
std::string npcName(int id) {
    const std::string key = "npc_name_" + std::to_string(id);
    const std::string name = say(key);
    return name.empty() || name == key ? std::to_string(id) : name;
}

std::string itemName(const EditorPalette::Item& item) {
    if (item.node.type == NODE_ENEMY || item.node.type == NODE_BOSS) return npcName(item.node.id);
    return item.label;
}

// The value is always passed on; it simply drops out when the fault's text has no placeholder.
std::string faultText(const levels::Fault& f) { return withValue(say(faultKey(f.kind)), std::to_string(f.value)); }

}  // namespace editortext
