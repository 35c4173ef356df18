#pragma once

// Read-only facts about the boss classes that tools need without building a boss.
namespace bosskinds {

// True when the boss of this id (20001 to 20014) is a JumpBoss, so its
// armature plays "jump" and "fall"; false for walking bosses and other ids.
bool isJumpingBoss(int id);

}  // namespace bosskinds
