#pragma once
// Frame names of the sprite sheets a map's play scene loads, read from the
// asset tree when the world art has been drawn.
#include <optional>
#include <set>
#include <string>

#include "game/level/LevelRules.h"

namespace levels {

// Frame names of "<root>/<plist>" and of the extra pages it lists; nullopt
// when the file does not exist. A file that exists but does not parse gives
// an empty set, so that every name is then reported missing.
std::optional<std::set<std::string>> readSheetFrames(const std::string& root, const std::string& plist);

// The names a map can use. Each part comes from the sheet when the sheet
// exists, else from the built-in list.
MapFrames mapFrames(const std::string& assetRoot, int map);

}  // namespace levels
