#include "game/enemies/behaviours/ThroughNpc.h"
// Every operation is inline: blocks do not stop it.
