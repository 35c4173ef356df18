#include "game/enemies/roster/SkullNpc.h"
// Nothing beyond its composition.
