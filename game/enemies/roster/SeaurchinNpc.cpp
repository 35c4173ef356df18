#include "game/enemies/roster/SeaurchinNpc.h"
// Nothing beyond its composition.
