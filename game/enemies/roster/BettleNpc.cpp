#include "game/enemies/roster/BettleNpc.h"
// Nothing beyond its composition.
