#pragma once
#include <cstddef>

#include "game/enemies/behaviours/CannonNpc.h"
#include "game/enemies/behaviours/InvincibleNpc.h"
#include "game/enemies/behaviours/ShootNpc.h"

// The invincible cannons are one enemy: they differ only in their skill and
// their shot, so each is a row here and its class name an alias of a row.
enum class CannonKind { Dragon, Mouse, Gourd, Cacti, Actinia, Seahorse, Frog, Skull, Tree, Flower, Fish, Count };

struct CannonRow {
    CannonKind kind;
    int skillId;
    CannonNpc::Shot shot;
};

// skill; then the shot: frames, frame time, shot delay, shell, height offset
// (box heights), z-level, z relative to the cannon's
inline constexpr CannonRow kCannonRows[] = {
    {CannonKind::Dragon, 1015, {5, 0.1f, 0.3f, SHELL_DRAGONCANNON, -0.1f, 0, false}},
    {CannonKind::Mouse, 1020, {5, 0.1f, 0.2f, SHELL_MOUSECANNON, -0.1f, 1, true}},
    {CannonKind::Gourd, 1021, {2, 0.3f, 0.3f, SHELL_GOURDCANNON, -0.1f, -1, true}},
    {CannonKind::Cacti, 1022, {4, 0.1f, 0.2f, SHELL_CACTICANNON, 0.05f, -1, true}},
    {CannonKind::Actinia, 1018, {6, 0.1f, 0.3f, SHELL_ACTINIACANNON, -0.1f, 1, true}},
    {CannonKind::Seahorse, 1019, {6, 0.1f, 0.3f, SHELL_SEAHORSECANNON, -0.1f, 0, false}},
    {CannonKind::Frog, 1015, {4, 0.1f, 0.4f, SHELL_FROGCANNON, 0.15f, -1, true}},
    {CannonKind::Skull, 1017, {6, 0.1f, 0.3f, SHELL_SKULLCANNON, -0.1f, 0, false}},
    {CannonKind::Tree, 1023, {4, 0.2f, 0.6f, SHELL_TREECANNON, -0.15f, -1, true}},
    {CannonKind::Flower, 1024, {4, 0.2f, 0.6f, SHELL_FLOWERCANNON, 0.1f, 1, true}},
    {CannonKind::Fish, 1016, {4, 0.1f, 0.2f, SHELL_FISHCANNON, 0.2f, -1, true}},
};

constexpr bool cannonRowsInKindOrder() {
    if (std::size(kCannonRows) != static_cast<std::size_t>(CannonKind::Count)) return false;
    for (std::size_t i = 0; i < std::size(kCannonRows); ++i)
        if (kCannonRows[i].kind != static_cast<CannonKind>(i)) return false;
    return true;
}
static_assert(cannonRowsInKindOrder(), "one row per CannonKind, in its order");

constexpr const CannonRow& cannonRow(CannonKind kind) { return kCannonRows[static_cast<std::size_t>(kind)]; }

// Blocks the hero and fires its row's shot on its skill loop; nothing hurts it.
class RosterCannonNpc : public ShootNpc, public InvincibleNpc, public CannonNpc {
public:
    void launchNpc() override;
    void startShootSkill() override;
    void delayShoot();

protected:
    explicit RosterCannonNpc(const CannonRow& row) : ShootNpc(row.skillId), shot_(row.shot) {}

private:
    const CannonNpc::Shot& shot_;
};

// One type per row, so the factory and typeid tell the cannons apart.
template <CannonKind Kind>
class RosterCannon final : public RosterCannonNpc {
public:
    static constexpr int kSkillId = cannonRow(Kind).skillId;

    RosterCannon() : RosterCannonNpc(cannonRow(Kind)) {}
};
