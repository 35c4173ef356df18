#include "game/enemies/NpcFactory.h"


#include "game/enemies/BaseNpc.h"
#include "game/level/MapNodeData.h"
#include "game/enemies/roster/ActiniacannonNpc.h"
#include "game/enemies/roster/ArrowNpc.h"
#include "game/enemies/roster/BeeNpc.h"
#include "game/enemies/roster/BettleNpc.h"
#include "game/enemies/roster/BirdNpc.h"
#include "game/enemies/roster/BrewMasterNpc.h"
#include "game/enemies/roster/CacticannonNpc.h"
#include "game/enemies/roster/CloudNpc.h"
#include "game/enemies/roster/CrabNpc.h"
#include "game/enemies/roster/DragoncannonNpc.h"
#include "game/enemies/roster/DragonturtleNpc.h"
#include "game/enemies/roster/ElffishNpc.h"
#include "game/enemies/roster/FiretreeNpc.h"
#include "game/enemies/roster/FishNpc.h"
#include "game/enemies/roster/FishcannonNpc.h"
#include "game/enemies/roster/FlowercannonNpc.h"
#include "game/enemies/roster/FountainNpc.h"
#include "game/enemies/roster/FrogNpc.h"
#include "game/enemies/roster/FrogcannonNpc.h"
#include "game/enemies/roster/GhostNpc.h"
#include "game/enemies/roster/GourdcannonNpc.h"
#include "game/enemies/roster/HammerNpc.h"
#include "game/enemies/roster/HedgehogNpc.h"
#include "game/enemies/roster/ImmortalityNpc.h"
#include "game/enemies/roster/JellyfishNpc.h"
#include "game/enemies/roster/KitoNpc.h"
#include "game/enemies/roster/LanternNpc.h"
#include "game/enemies/roster/MousecannonNpc.h"
#include "game/enemies/roster/MurlocNpc.h"
#include "game/enemies/roster/OctopusNpc.h"
#include "game/enemies/roster/PiranhaNpc.h"
#include "game/enemies/roster/RedarmerNpc.h"
#include "game/enemies/roster/RedmasterNpc.h"
#include "game/enemies/roster/RedspiderNpc.h"
#include "game/enemies/roster/SeahorsecannonNpc.h"
#include "game/enemies/roster/SeaurchinNpc.h"
#include "game/enemies/roster/ShrimpNpc.h"
#include "game/enemies/roster/SkullNpc.h"
#include "game/enemies/roster/SkullcannonNpc.h"
#include "game/enemies/roster/TaishanglaojunNpc.h"
#include "game/enemies/roster/TauNpc.h"
#include "game/enemies/roster/ThunderNpc.h"
#include "game/enemies/roster/TreecannonNpc.h"
#include "game/enemies/roster/VineNpc.h"
#include "game/enemies/roster/WhitesnailNpc.h"
#include "game/enemies/roster/YashaNpc.h"
#include "game/enemies/roster/ZombieNpc.h"

namespace {

using Maker = BaseNpc* (*)();

template <typename T>
BaseNpc* make() {
    return engine::makeAutoreleased<T>();
}

struct Entry {
    int id;
    Maker maker;
};

// Each class hands its own skill id to its skill mixin in its constructor.
constexpr Entry kEntries[] = {
    {11000, &make<BettleNpc>},
    {11002, &make<WhitesnailNpc>},
    {11004, &make<HedgehogNpc>},
    {11006, &make<PiranhaNpc>},
    {11008, &make<RedspiderNpc>},
    {11009, &make<BirdNpc>},
    {11010, &make<FrogNpc>},
    {11012, &make<BeeNpc>},
    {11013, &make<FishNpc>},
    {11014, &make<DragoncannonNpc>},
    {11015, &make<MousecannonNpc>},
    {12000, &make<ImmortalityNpc>},
    {12001, &make<VineNpc>},
    {12002, &make<CloudNpc>},
    {12003, &make<ElffishNpc>},
    {12004, &make<GourdcannonNpc>},
    {12005, &make<CacticannonNpc>},
    {13000, &make<SeaurchinNpc>},
    {13001, &make<DragonturtleNpc>},
    {13002, &make<CrabNpc>},
    {13003, &make<JellyfishNpc>},
    {13004, &make<ShrimpNpc>},
    {13005, &make<YashaNpc>},
    {13006, &make<MurlocNpc>},
    {13007, &make<OctopusNpc>},
    {13008, &make<ActiniacannonNpc>},
    {13009, &make<SeahorsecannonNpc>},
    {14000, &make<SkullNpc>},
    {14001, &make<GhostNpc>},
    {14002, &make<KitoNpc>},
    {14003, &make<ZombieNpc>},
    {14004, &make<TauNpc>},
    {14005, &make<FrogcannonNpc>},
    {14006, &make<SkullcannonNpc>},
    {15000, &make<HammerNpc>},
    {15001, &make<LanternNpc>},
    {15002, &make<ArrowNpc>},
    {15003, &make<ThunderNpc>},
    {15004, &make<BrewMasterNpc>},
    {15005, &make<FountainNpc>},
    {15006, &make<TreecannonNpc>},
    {15007, &make<FlowercannonNpc>},
    {16000, &make<FiretreeNpc>},
    {16001, &make<TaishanglaojunNpc>},
    {16002, &make<RedarmerNpc>},
    {16003, &make<RedmasterNpc>},
    {16004, &make<FishcannonNpc>},
};

}  // namespace

NpcFactory* NpcFactory::getInstance() {
    static NpcFactory factory;
    return &factory;
}

BaseNpc* NpcFactory::createNpcWithMapNode(MapNodeData* node) {
    if (!node) return nullptr;
    Maker maker = nullptr;
    for (const Entry& e : kEntries) {
        if (e.id == node->blockId) {
            maker = e.maker;
            break;
        }
    }
    if (!maker) return nullptr;
    BaseNpc* npc = maker();
    if (!npc) return nullptr;
    npc->setMapNodeData(node);
    npc->launchNpc();
    return npc;
}
