/*
 * Turns a map node into a launched enemy: block id to table row, row to maker, then the node is
 * attached before launchNpc runs on the new enemy.
 */
#include "game/enemies/NpcFactory.h"

#include "game/enemies/BaseNpc.h"
#include "game/enemies/NpcTable.h"
#include "game/level/MapNodeData.h"

NpcFactory* NpcFactory::getInstance() {
    static NpcFactory factory;
    return &factory;
}

BaseNpc* NpcFactory::createNpcWithMapNode(MapNodeData* node) {
    if (!node) return nullptr;
    const npctable::NpcMaker maker = npctable::getMaker(npctable::findRow(node->blockId));
    if (!maker) return nullptr;
    BaseNpc* npc = maker();
    if (!npc) return nullptr;
    npc->setMapNodeData(node);
    npc->launchNpc();
    return npc;
}
