#pragma once
#include <span>

// The names the game builds at run time from counts that live in no table it
// exposes: frame animations played by name, the extra animations of some
// enemies, and numbered pictures. Data only; Animations.cpp holds the rows.
namespace assetcheck {

// "<name>_0.png" ... "<name>_<frames-1>.png", in any sheet.
struct NamedAnimation {
    const char* name;
    int frames;
    const char* user;
};

// "<picName><suffix>_0.png" ... for an enemy id, in the enemy's sheet.
struct EnemyAnimation {
    int id;
    const char* suffix;
    int frames;
    const char* user;
};

// A pattern with one "%d", filled with first ... first + count - 1.
struct NumberedName {
    const char* pattern;
    int first;
    int count;
    bool frame;  // a sheet frame (else a file under the asset root)
    const char* user;
};

// A name the game builds from pieces no table holds.
struct FixedName {
    const char* name;
    bool frame;
    const char* user;
};

// A literal in code that is only the stem of other names; never read itself.
struct StemLiteral {
    const char* literal;
    const char* why;
};

std::span<const NamedAnimation> namedAnimations();
std::span<const FixedName> fixedNames();
std::span<const StemLiteral> stemLiterals();
std::span<const EnemyAnimation> enemyAnimations();
std::span<const NumberedName> numberedNames();

}  // namespace assetcheck
