/*
 * Turns a level node into a running boss. The node's block id picks the class, then the boss takes
 * its place and id from the node and is launched, so the caller gets it with its timers already
 * set. An unknown id or a null node gives nullptr.
 */
#include "game/bosses/BossFactory.h"

#include <algorithm>
#include <array>

#include "engine/core/Ref.h"
#include "game/bosses/BaiwuchangBoss.h"
#include "game/bosses/BlackbearBoss.h"
#include "game/bosses/ChiguokingBoss.h"
#include "game/bosses/DaybreakBoss.h"
#include "game/bosses/DragonkingBoss.h"
#include "game/bosses/DryadBoss.h"
#include "game/bosses/DuowenkingBoss.h"
#include "game/bosses/GuangmukingBoss.h"
#include "game/bosses/HeiwuchangBoss.h"
#include "game/bosses/NiumowangBoss.h"
#include "game/bosses/RebelsBoss.h"
#include "game/bosses/TurtleBoss.h"
#include "game/bosses/YangjianBoss.h"
#include "game/bosses/ZengzhangkingBoss.h"
#include "game/level/MapNodeData.h"

namespace {

constexpr std::array<int, 6> kEndBossIds = {20002, 20004, 20006, 20008, 20012, 20014};

// The boss comes back autoreleased, so the caller has to add it to a parent or retain it before
// the pool is drained. A new boss needs its case here and, if it is an end boss, its id in
// kEndBossIds.
BaseBoss* constructBoss(int id) {
    switch (id) {
        case 20001: return engine::makeAutoreleased<BlackbearBoss>();
        case 20002: return engine::makeAutoreleased<NiumowangBoss>();
        case 20003: return engine::makeAutoreleased<DryadBoss>();
        case 20004: return engine::makeAutoreleased<DaybreakBoss>();
        case 20005: return engine::makeAutoreleased<TurtleBoss>();
        case 20006: return engine::makeAutoreleased<DragonkingBoss>();
        case 20007: return engine::makeAutoreleased<HeiwuchangBoss>();
        case 20008: return engine::makeAutoreleased<BaiwuchangBoss>();
        case 20009: return engine::makeAutoreleased<ChiguokingBoss>();
        case 20010: return engine::makeAutoreleased<DuowenkingBoss>();
        case 20011: return engine::makeAutoreleased<GuangmukingBoss>();
        case 20012: return engine::makeAutoreleased<ZengzhangkingBoss>();
        case 20013: return engine::makeAutoreleased<RebelsBoss>();
        case 20014: return engine::makeAutoreleased<YangjianBoss>();
        default: return nullptr;
    }
}

}  // namespace

BossFactory* BossFactory::getInstance() {
    static BossFactory instance;
    return &instance;
}

bool BossFactory::isEndBossId(int id) { return std::find(kEndBossIds.begin(), kEndBossIds.end(), id) != kEndBossIds.end(); }

BaseBoss* BossFactory::createBossWithMapNode(MapNodeData* node) {
    if (!node) return nullptr;
    BaseBoss* boss = constructBoss(node->blockId);
    if (!boss) return nullptr;
    if (isEndBossId(node->blockId)) boss->setEndBoss(true);
    // The order matters: launchBoss looks up the table row by the id stored here and corrects the
    // position set here. At that point the boss has no parent yet, so panelX gives 0 during
    // launch.
    boss->setMapNodeData(node);
    boss->launchBoss();
    return boss;
}
