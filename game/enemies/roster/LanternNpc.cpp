#include "game/enemies/roster/LanternNpc.h"
// Nothing beyond its composition.
