/*
 * Holds the fixed properties of each shell type and looks them up by number. Projectiles read
 * speed, picture name, animation, scale and burst from here when they are built, and Bullet reads
 * the burst again on impact, though some classes replace single values with their own.
 */
#include "game/projectiles/ShellType.h"

namespace {

// Rows are found by position, so their order must follow the ShellType values. The first row
// reads: picture base name, speed 500, 4 frames of 0.1 s, scale 0.75, no burst particle. Zero
// frames means a still picture. A type added without a row would shift the later ones or leave a
// zero-filled entry at the end.
constexpr ShellTypeInfo kShellTypes[SHELL_TYPE_COUNT] = {
    {"wukongbullet", 500, 4, 0.1f, 0.75f, nullptr},
    {"xingzhebullet", 600, 4, 0.1f, 0.75f, nullptr},
    {"raybullet", 600, 0, 0, 0.75f, nullptr},
    {"shockwave", 800, 3, 0.05f, 0.75f, nullptr},
    {"dashengbullet", 800, 4, 0.1f, 0.75f, nullptr},
    {"shell_0", 400, 4, 0.1f, 0.75f, nullptr},
    {"shell_0", 400, 4, 0.1f, 0.75f, nullptr},
    {"shell_0", 400, 4, 0.1f, 0.75f, nullptr},
    {"shell_0", 400, 4, 0.1f, 0.75f, nullptr},
    {"shell_0", 400, 4, 0.1f, 0.75f, nullptr},
    {"firetree_bullet", 600, 0, 0, 0.75f, nullptr},
    {"taishanglaojun_bullet", 300, 4, 0.1f, 0.75f, nullptr},
    {"shell_0", 600, 4, 0.1f, 0.75f, nullptr},
    {"nzqiankunquan", 600, 0, 0, 0.5f, nullptr},
    {"shell_0", 400, 4, 0.1f, 0.75f, nullptr},
    {"cloud_boom", 300, 0, 0, 1.0f, nullptr},
    {"frogcannon_shell", 500, 0, 0, 0.65f, nullptr},
    {"fishcannon_shell", 500, 0, 0, 0.65f, nullptr},
    {"stone", 600, 0, 0, 0.5f, nullptr},
    {"icebullet", 600, 0, 0, 0.5f, nullptr},
    {"lightning", 800, 5, 0.1f, 0.5f, nullptr},
    {"venombullet", 600, 0, 0, 0.75f, nullptr},
    {"slashwave", 1000, 4, 0.2f, 0.5f, nullptr},
    {"inkbullet", 600, 0, 0, 0.4f, "particles/inkbullet_piece.plist"},
    {"dragoncannon_shell", 600, 0, 0, 0.55f, nullptr},
    {"skullcannon_shell", 700, 0, 0, 0.65f, nullptr},
    {"actiniacannon_shell", 400, 0, 0, 0.5f, nullptr},
    {"seahorsecannon_shell", 500, 0, 0, 0.5f, nullptr},
    {"mousecannon_shell", 600, 0, 0, 0.5f, nullptr},
    {"gourdcannon_shell", 600, 0, 0, 0.5f, nullptr},
    {"cacticannon_shell", 600, 0, 0, 0.65f, nullptr},
    {"treecannon_shell", 600, 0, 0, 0.5f, nullptr},
    {"flowercannon_shell", 600, 0, 0, 0.5f, nullptr},
};

}  // namespace

// SHELL_TYPE_COUNT itself is not a type, so the upper bound is exclusive.
bool isValidShellType(int type) { return type >= 0 && type < SHELL_TYPE_COUNT; }

// The pointer leads into the static table: it stays valid and must not be freed. Numbers out of
// range give nullptr, which callers taking an arbitrary type have to check.
const ShellTypeInfo* getShellTypeInfo(int type) { return isValidShellType(type) ? &kShellTypes[type] : nullptr; }
