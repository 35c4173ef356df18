#pragma once
#include <string>

#include "game/editor/EditorPalette.h"
#include "game/level/LevelRules.h"

// The editor's words: its texts in the player's language and the names it
// gives enemies, bosses and faults.
namespace editortext {

std::string say(const std::string& key);
// The format with its "%d" (or any "%x") replaced by the value.
std::string withValue(const std::string& format, const std::string& value);
// An enemy's or a boss's name, else its id.
std::string npcName(int id);
// What the palette calls an item: an enemy's or a boss's name, else its short id.
std::string itemName(const EditorPalette::Item& item);
std::string faultText(const levels::Fault& f);

}  // namespace editortext
