#pragma once

class BaseNpc;
class MapNodeData;

// Turns the enemy nodes of a level into enemies of the right class.
class NpcFactory {
public:
    static NpcFactory* getInstance();

    // Autoreleased, set up from the node and launched; nullptr for an id that
    // is not an enemy (the node is skipped).
    [[nodiscard]] BaseNpc* createNpcWithMapNode(MapNodeData* node);

private:
    NpcFactory() = default;
};
