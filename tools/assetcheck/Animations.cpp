/*
 * Fixed tables of names and counts, handed out through accessor functions as read-only spans. The
 * arrays have static storage, so a span stays valid for the whole run and nothing is allocated or
 * needs setting up first. Each span takes its length from its array, so a row can be added or
 * removed without touching a count elsewhere. The text at the end of each row says what uses the
 * name.
 */
#include "tools/assetcheck/Animations.h"

namespace assetcheck {
namespace {

// The number is a count, not the last index: 8 for "jump_smoke" stands for "jump_smoke_0.png" to
// "jump_smoke_7.png". A count set too high asks for a picture that need not exist, and one set too
// low leaves the last pictures unchecked.
constexpr NamedAnimation kNamedAnimations[] = {
    {"jump_smoke", 8, "smoke puff under the hero's feet when it jumps"},
    {"touchdown_smoke", 7, "smoke puff when the hero lands"},
    {"invincible", 6, "hero invincibility; rebels boss invincibility"},
    {"ripple", 3, "duowen king boss shot"},
    {"appearanim", 6, "bosses summoning enemies"},
    {"speedup_anim", 4, "bosses speeding up"},
    {"cloudbomb_boom", 4, "cloud bomb burst"},
    {"shockwave", 3, "shock wave bullet"},
    {"lightning", 5, "lightning bullet charge"},
    {"slashwave", 4, "slash wave bullet"},
    {"menu_hedgehog", 5, "menu hedgehog walking"},
    {"c0_0", 3, "chapter map 0 decoration"},
    {"c0_1", 3, "chapter map 0 decoration"},
    {"c0_2", 3, "chapter map 0 decoration"},
    {"c1_0", 5, "chapter map 1 decoration"},
    {"c2_2", 3, "chapter map 2 decoration"},
    {"c3_0", 2, "chapter map 3 decoration"},
    {"c5_0", 3, "chapter map 5 decoration"},
    {"c5_1", 3, "chapter map 5 decoration"},
    {"c5_2", 3, "chapter map 5 decoration"},
};

// Animations beyond the move animation of the enemy table: cannon shots, the
// frog's jump, the attack animations.
constexpr EnemyAnimation kEnemyAnimations[] = {
    {11010, "", 3, "frog jump"},
    {11014, "", 5, "dragon cannon shot"},
    {11015, "", 5, "mouse cannon shot"},
    {12004, "", 2, "gourd cannon shot"},
    {12005, "", 4, "cactus cannon shot"},
    {13007, "_attack", 8, "octopus attack"},
    {13008, "", 6, "actinia cannon shot"},
    {13009, "", 6, "seahorse cannon shot"},
    {14002, "_attack", 7, "kito axe throw"},
    {14005, "", 4, "frog cannon shot"},
    {14006, "", 6, "skull cannon shot"},
    {15006, "", 4, "tree cannon shot"},
    {15007, "", 4, "flower cannon shot"},
    {16000, "", 6, "fire tree shot"},
    {16004, "", 4, "fish cannon shot"},
};

// The two numbers are the first value and how many follow from it, so 1, 4 gives cloud_1 to
// cloud_4, while 0, 6 gives 0 to 5. Rows marked false need the folder in the pattern because they
// are files under the asset root; rows marked true are bare frame names.
constexpr NumberedName kNumberedNames[] = {
    {"imgs/cloud_%d.png", 1, 4, false, "menu clouds"},
    {"res/map_res_%d.plist", 0, 6, false, "play scene: map scenery sheet"},
    {"res/map_res_%d.png", 0, 6, false, "play scene: map scenery texture"},
    {"res/map_monster_%d.plist", 0, 6, false, "play scene: map enemy sheet"},
    {"res/map_monster_%d.png", 0, 6, false, "play scene: map enemy texture"},
    {"c_str_%d.png", 0, 6, true, "chapter map name plates"},
    {"c1_%d.png", 1, 2, true, "chapter map 1 decorations"},
    {"c2_%d.png", 0, 1, true, "chapter map 2 decoration"},
    {"c4_%d.png", 0, 6, true, "chapter map 4 decorations"},
};

// The text manager puts the language's suffix into its base name.
constexpr FixedName kFixedNames[] = {
    {"strings/qzgameinfo_zh.plist", false, "texts, Chinese"},
    {"strings/qzgameinfo_en.plist", false, "texts, English (the fallback)"},
    {"strings/qzgameinfo_fr.plist", false, "texts, French"},
    {"strings/qzgameinfo_ru.plist", false, "texts, Russian"},
    {"strings/qzgameinfo_ko.plist", false, "texts, Korean"},
    {"strings/qzgameinfo_ja.plist", false, "texts, Japanese"},
};

// This literal ends like a real file name but stands only for the suffixed names in kFixedNames,
// such as "strings/qzgameinfo_en.plist".
constexpr StemLiteral kStemLiterals[] = {
    {"strings/qzgameinfo.plist", "base of the language file names"},
};

}  // namespace

std::span<const FixedName> fixedNames() { return kFixedNames; }
std::span<const StemLiteral> stemLiterals() { return kStemLiterals; }
std::span<const NamedAnimation> namedAnimations() { return kNamedAnimations; }
std::span<const EnemyAnimation> enemyAnimations() { return kEnemyAnimations; }
std::span<const NumberedName> numberedNames() { return kNumberedNames; }

}  // namespace assetcheck
