#include "game/enemies/roster/BeeNpc.h"
// Nothing beyond its composition.
