#include "game/enemies/roster/YashaNpc.h"
// Nothing beyond its composition.
