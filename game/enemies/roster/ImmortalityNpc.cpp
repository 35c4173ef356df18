#include "game/enemies/roster/ImmortalityNpc.h"
// Nothing beyond its composition.
