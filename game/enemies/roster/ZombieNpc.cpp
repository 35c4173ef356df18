#include "game/enemies/roster/ZombieNpc.h"
// Nothing beyond its composition.
