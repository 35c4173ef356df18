#include "game/enemies/roster/JellyfishNpc.h"
// Nothing beyond its composition.
