#pragma once

namespace engine {
class Node;
}

// The "my levels" row of the chapter map: one button for each map the
// player's saved pieces use; it plays those pieces in name order as a map of
// their own. Pieces that cannot be read share one greyed plate that counts
// them and plays nothing. Null when the player has saved none.
engine::Node* createMyLevelsRow();
// The row's node name, for finding it on the chapter map.
inline constexpr const char* kMyLevelsRowName = "my_levels";
// The damaged pieces' plate in the row.
inline constexpr const char* kMyLevelsDamagedName = "my_levels_damaged";
