#include "game/enemies/roster/ThunderNpc.h"
// Nothing beyond its composition.
