#pragma once
#include "game/enemies/behaviours/HangNpc.h"

// Red spider: runs up and down its thread, ignoring blocks.
class RedspiderNpc : public HangNpc {
public:
    bool checkCollisionHor() override { return false; }
    bool checkCollisionVer() override { return false; }
};
