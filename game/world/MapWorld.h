#pragma once
#include "engine/core/Math.h"

class BaseNpc;
class Bullet;
class FootBoard;
class Hero;
class MovingProp;
class ParabolaShell;
class PropEntity;

// What the world's entities ask of the map panel: the hero, and adding and
// removing themselves. The map panel implements it and registers itself while
// it lives; without one every call is skipped by the callers.
class MapWorld {
public:
    virtual ~MapWorld() = default;

    // The map panel of the run, or nullptr; not owned.
    static MapWorld* current() { return current_; }
    static void setCurrent(MapWorld* world) { current_ = world; }

    virtual Hero* getHero() = 0;
    // Moving props: added with z 3 and listed; removed with clean-up.
    virtual void addProp(MovingProp* prop) = 0;
    virtual void removeProp(MovingProp* prop) = 0;
    // Entities made from map nodes, removed with clean-up (and from their list).
    virtual void removeStaticProp(PropEntity* prop) = 0;
    virtual void removeFootboard(FootBoard* board) = 0;
    // Shots of enemies and bosses.
    virtual void addNpcBullet(Bullet* bullet, int z) = 0;
    virtual void addNpcShell(ParabolaShell* shell) = 0;
    // Enemies made during play (bosses' minions): added with their own z-order and listed.
    virtual void addNpc(BaseNpc* npc) = 0;
    // Enemies the panel holds; summoning bosses keep below a limit.
    virtual int getNpcNum() const = 0;
    // The boss blood bar follows the boss's blood after each hit.
    virtual void checkBossBlood() = 0;

private:
    static inline MapWorld* current_ = nullptr;
};
