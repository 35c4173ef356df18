#include "game/enemies/roster/CrabNpc.h"
// Nothing beyond its composition.
