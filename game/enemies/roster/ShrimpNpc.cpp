#include "game/enemies/roster/ShrimpNpc.h"
// Nothing beyond its composition.
