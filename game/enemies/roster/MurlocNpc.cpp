#include "game/enemies/roster/MurlocNpc.h"
// Nothing beyond its composition.
