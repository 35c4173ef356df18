#include "game/enemies/roster/BrewMasterNpc.h"
// Nothing beyond its composition.
