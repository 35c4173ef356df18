#include "game/enemies/roster/BirdNpc.h"
// Nothing beyond its composition.
