/*
 * Tells from the boss id alone whether that boss's class derives from JumpBoss. The cases are type
 * tests settled while compiling, so no boss is built and no state is read. The test needs complete
 * classes, which is why the boss headers are included here instead of forward declarations.
 */
#include "game/bosses/BossKinds.h"

#include <type_traits>

#include "game/bosses/BaiwuchangBoss.h"
#include "game/bosses/BlackbearBoss.h"
#include "game/bosses/ChiguokingBoss.h"
#include "game/bosses/DaybreakBoss.h"
#include "game/bosses/DragonkingBoss.h"
#include "game/bosses/DryadBoss.h"
#include "game/bosses/DuowenkingBoss.h"
#include "game/bosses/GuangmukingBoss.h"
#include "game/bosses/HeiwuchangBoss.h"
#include "game/bosses/JumpBoss.h"
#include "game/bosses/NiumowangBoss.h"
#include "game/bosses/RebelsBoss.h"
#include "game/bosses/TurtleBoss.h"
#include "game/bosses/YangjianBoss.h"
#include "game/bosses/ZengzhangkingBoss.h"

namespace bosskinds {

// The answer follows the class hierarchy, so a boss that changes base changes it too.
bool isJumpingBoss(int id) {
    // Ids and classes are paired by hand, so a new boss needs its own case. An indirect base
    // counts as well: 20009 gives true because ChiguokingBoss reaches JumpBoss through
    // GrowingJumpBoss, while 20002 gives false, as NiumowangBoss derives straight from BaseBoss.
    switch (id) {
        case 20001: return std::is_base_of_v<JumpBoss, BlackbearBoss>;
        case 20002: return std::is_base_of_v<JumpBoss, NiumowangBoss>;
        case 20003: return std::is_base_of_v<JumpBoss, DryadBoss>;
        case 20004: return std::is_base_of_v<JumpBoss, DaybreakBoss>;
        case 20005: return std::is_base_of_v<JumpBoss, TurtleBoss>;
        case 20006: return std::is_base_of_v<JumpBoss, DragonkingBoss>;
        case 20007: return std::is_base_of_v<JumpBoss, HeiwuchangBoss>;
        case 20008: return std::is_base_of_v<JumpBoss, BaiwuchangBoss>;
        case 20009: return std::is_base_of_v<JumpBoss, ChiguokingBoss>;
        case 20010: return std::is_base_of_v<JumpBoss, DuowenkingBoss>;
        case 20011: return std::is_base_of_v<JumpBoss, GuangmukingBoss>;
        case 20012: return std::is_base_of_v<JumpBoss, ZengzhangkingBoss>;
        case 20013: return std::is_base_of_v<JumpBoss, RebelsBoss>;
        case 20014: return std::is_base_of_v<JumpBoss, YangjianBoss>;
        default: return false;
    }
}

}  // namespace bosskinds
