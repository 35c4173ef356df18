#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelRules.h"

namespace engine {
class DrawNode;
class Node;
}

// The piece as the editor draws it: its nodes with the map's pictures over
// the map's sky, scrolled and zoomed as the session says, and over them the
// overlay (grid, the hero's start and reach, the selection and its paths, the
// keys' cursor, the box being dragged, the faults as markers).
class EditorCanvas {
public:
    // Adds its nodes to the layer.
    void attach(engine::Node* layer);
    void showSky(int map);
    void rebuildWorld();
    void rebuildOverlay(const std::vector<levels::Fault>& faults, bool boxing, const engine::Vec2& boxFrom,
                        const engine::Vec2& boxTo);
    // The session's scroll and zoom on the piece, kept so that a strip of it stays in view.
    void applyView();

    // The screen point at the centre of cell (c, r), and a screen point in cells.
    static engine::Vec2 cellCenter(int c, int r);
    static engine::Vec2 toCell(const engine::Vec2& screen);
    // A node's picture as the game shows it (a signpost in the player's language); null when the sheets lack it.
    static engine::Node* pictureNode(const std::string& picture, int map);

private:
    engine::Node* layer_ = nullptr;
    engine::Node* sky_ = nullptr;  // children of the layer, rebuilt as needed
    engine::Node* world_ = nullptr;
    engine::DrawNode* overlay_ = nullptr;  // grid, guides, markers, selection (in world_)
    engine::Node* markers_ = nullptr;      // marker texts (in world_)
};
