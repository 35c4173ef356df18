#include "game/enemies/roster/RedspiderNpc.h"
// Everything else is the hanger's.
