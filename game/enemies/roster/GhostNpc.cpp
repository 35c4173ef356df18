#include "game/enemies/roster/GhostNpc.h"
// Nothing beyond its composition.
