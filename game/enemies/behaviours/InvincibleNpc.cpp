#include "game/enemies/behaviours/InvincibleNpc.h"
// Every operation is inline: an invincible enemy ignores all damage.
