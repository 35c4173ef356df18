/*
 * Turns a node into panel rows, each with the text to show and a function that returns a changed
 * copy. Nothing here writes to the document, so a step takes effect only once the caller stores
 * the returned node. The functions keep the node as it was when the rows were built, so the rows
 * must be built again after a change, or the next step starts from the old value.
 */
#include "game/editor/EditorProperties.h"

#include <algorithm>
#include <cmath>

#include "game/editor/EditorSession.h"
#include "game/editor/EditorText.h"
#include "game/level/LevelCatalog.h"

namespace {

// The width is known only from the frame name; a name without the ending counts as 2 cells.
int boardCells(const levels::Node& n) { return n.frame.find("_3.png") != std::string::npos ? 3 : 2; }

// Steps through the list and wraps at both ends. A current value that is not in the list goes to
// the first entry, whatever the delta. The list must not be empty, as the index is taken modulo
// its size.
int cycle(const std::vector<int>& values, int current, int delta) {
    auto it = std::find(values.begin(), values.end(), current);
    int k = it == values.end() ? 0 : static_cast<int>(it - values.begin()) + delta;
    const int count = static_cast<int>(values.size());
    // The remainder of a negative number is negative in C++, hence the added count: with 5 values,
    // k = -1 gives -1 + 5 = 4, the last entry.
    return values[static_cast<size_t>(((k % count) + count) % count)];
}

}  // namespace

std::vector<EditorProperties::Row> EditorProperties::ofSelection() {
    const EditorSession* s = EditorSession::getInstance();
    // An empty selection has no front() to read, and with several nodes there is no single value
    // to show.
    if (s->selection.size() != 1) return {};
    const levels::Piece& p = s->document.getPiece();
    return rows(p.nodes[static_cast<size_t>(s->selection.front())], p.map);
}

std::vector<EditorProperties::Row> EditorProperties::rows(const levels::Node& n, int map) {
    using editortext::say;
    std::vector<Row> rows;
    // The helper captures by reference because it runs only within this call; the step functions
    // copy what they need, since they are called after it has returned.
    auto dirRow = [&](std::vector<int> dirs) {
        // The clamp affects only the text: a direction of 7 is shown as 4, while stepping starts
        // from the real 7 and so goes to the first of dirs.
        rows.push_back({"editor_prop_dir", say("editor_dir_" + std::to_string(std::clamp(n.direction, 0, 4))),
                        [n, dirs](int d) {
                            levels::Node m = n;
                            m.direction = cycle(dirs, n.direction, d);
                            return m;
                        }});
    };
    auto rangeRow = [&](const char* key, double levels::Node::*field) {
        rows.push_back({key, std::to_string(static_cast<int>(n.*field)), [n, field](int d) {
                            levels::Node m = n;
                            // Drops the fraction first, so the step agrees with the whole number
                            // shown: 2.7 shows as 2 and steps up to 3. Unlike the cycling rows,
                            // this one stops at 0 and 99.
                            m.*field = std::clamp(std::trunc(n.*field) + d, 0.0, 99.0);
                            return m;
                        }});
    };
    switch (n.type) {
        case NODE_ENEMY: {
            rows.push_back({"editor_prop_enemy", editortext::npcName(n.id), [n, map](int d) {
                                levels::Node m = n;
                                m.id = cycle(levels::mapEnemyIds(map), n.id, d);
                                // The picture has to follow the id; if the id is not found, the
                                // old frame stays.
                                if (const levels::EnemyInfo* e = levels::findEnemy(m.id)) m.frame = std::string(e->pic) + "_0.png";
                                return m;
                            }});
            dirRow({0, 1, 2, 3, 4});
            rangeRow("editor_prop_range1", &levels::Node::range1);
            rangeRow("editor_prop_range2", &levels::Node::range2);
            break;
        }
        case NODE_BOSS:
            rows.push_back({"editor_prop_boss", editortext::npcName(n.id), [n, map](int d) {
                                levels::Node m = n;
                                // Only the id changes, because a boss's picture is derived from
                                // it.
                                m.id = cycle(levels::mapBosses(map), n.id, d);
                                return m;
                            }});
            dirRow({0, 1});
            break;
        case NODE_PRIZE_BLOCK:
            rows.push_back({"editor_prop_prize", n.id == 0 ? say("editor_prize_any") : std::to_string(n.id), [n](int d) {
                                levels::Node m = n;
                                // 0 stands for any prize and is also where an id outside this list
                                // lands on the first step.
                                m.id = cycle({0, PROP_LIFE, PROP_BLOOD, PROP_SHELLS, PROP_INVINCIBLE}, n.id, d);
                                return m;
                            }});
            break;
        case NODE_PROP:
            rows.push_back({"editor_prop_item", std::to_string(n.id), [n](int d) {
                                levels::Node m = n;
                                m.id = cycle({PROP_COIN, PROP_LIFE, PROP_BLOOD, PROP_SHELLS, PROP_INVINCIBLE}, n.id, d);
                                if (const levels::PropInfo* p = levels::findProp(m.id)) m.frame = p->frame;
                                return m;
                            }});
            break;
        default:
            if (isBoardType(n.type)) {
                rows.push_back({"editor_prop_kind", std::to_string(n.type), [n, map](int d) {
                                    levels::Node m = n;
                                    // Wraps within five consecutive types: one step down from
                                    // NODE_BOARD gives (-1 + 5) % 5 = 4, the last of them.
                                    m.type = NODE_BOARD + ((n.type - NODE_BOARD + d) % 5 + 5) % 5;
                                    // The frame name holds both type and width, so it is built
                                    // anew with the old width kept.
                                    m.frame = levels::frameName(map, "board_" + std::to_string(m.type) + "_" + std::to_string(boardCells(n)));
                                    return m;
                                }});
                rows.push_back({"editor_prop_moving", say(n.moving ? "editor_yes" : "editor_no"), [n](int) {
                                    levels::Node m = n;
                                    m.moving = n.moving ? 0 : 1;
                                    // Switching movement on turns a direction of 4 into 1;
                                    // switching it off leaves the direction alone.
                                    if (m.moving && m.direction > 3) m.direction = 1;
                                    return m;
                                }});
                dirRow({0, 1, 2, 3, 4});
                rangeRow("editor_prop_range1", &levels::Node::range1);
                rangeRow("editor_prop_range2", &levels::Node::range2);
                // Boards move at the game's one speed; shown so a player knows it.
                rows.push_back({"editor_prop_speed", "100", nullptr});
            }
            break;
    }
    return rows;
}
