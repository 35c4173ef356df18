#pragma once
// MoveDir, CollisionDir, MoveModel and CollisionPair live together.
#include "game/world/MoveDir.h"
