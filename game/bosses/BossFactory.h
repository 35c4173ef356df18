#pragma once

class BaseBoss;
class MapNodeData;

// Turns the boss node of a boss piece into the boss of its id (20001 to 20014).
class BossFactory {
public:
    static BossFactory* getInstance();

    // Autoreleased, set up from the node and launched; nullptr for a node
    // that is not a boss (the node then creates none).
    [[nodiscard]] BaseBoss* createBossWithMapNode(MapNodeData* node);
    // The bosses whose death wins the map.
    static bool isEndBossId(int id);

private:
    BossFactory() = default;
};
