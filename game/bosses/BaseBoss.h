#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/enemies/FoeStates.h"
#include "game/enemies/GridBody.h"
#include "game/world/MoveDir.h"

namespace engine {
class Action;
class Armature;
}  // namespace engine
class BaseNpc;
class Bullet;
class Hero;
class MapNodeData;

// Common base of every boss: launch from its row of the enemy table, an
// armature whose movements follow the boss's motion, a random walk that keeps it
// near the hero and on screen, walls and floor of static blocks, the hero
// contact rule, hits with short invulnerable flashes, and a death that scores
// and may end the map. JumpBoss derives from it virtually, the walking bosses
// directly. The boss's position is the centre of its box; its box is the
// armature's content size.
class BaseBoss : public GridBodyNode {
public:
    using enum foe::State;
    using enum foe::Contact;
    using enum foe::Death;
    // A summoner's delays: add the minion, end the summon, and the next try's minimum and random range.
    struct SummonTiming {
        float addDelay;
        float endDelay;
        int nextMin;
        int nextRange;
    };

    BaseBoss();
    ~BaseBoss() override;
    bool init() override;

    void setMapNodeData(MapNodeData* node);

    virtual bool checkCollisionHor();
    virtual bool checkCollisionVer();
    virtual void checkPatrolBorder();
    virtual int checkCollisionHero(float dx, float dy);
    virtual void beShoot();
    virtual void beTread();
    virtual void die(int kind);
    virtual void launchBoss();
    virtual void onSchedule(float dt);
    virtual void baseMove(float dt);
    virtual void dirSchedule();

    int getBossState() const { return bossState_; }
    void setEndBoss(bool end) { endBoss_ = end; }
    bool isEndBoss() const { return endBoss_; }


    int getBossId() const { return bossId_; }
    int getBlood() const { return blood_; }
    int getMaxBlood() const { return maxBlood_; }
    // The armature's name, also the boss's name (the blood bar's head picture).
    const std::string& getArmatureName() const { return armatureName_; }
    engine::Armature* getArmature() const { return armature_.get(); }
    float getBaseSpeed() const { return baseSpeed_; }
    bool isHurt() const { return hurt_; }
    const engine::Color3B& getRestColor() const { return restColor_; }
    // The movement last played until it has finished; "" without one.
    std::string getCurrentMovement() const;
    // "animations/<name>/<name>.ExportJson".
    static std::string armatureFilePath(const std::string& name);

protected:
    // Shared by the bosses.
    static float windowWidth();
    // The map panel's x (its scroll); 0 while the boss is on no panel.
    float panelX() const;

    void playMovement(const char* movement);
    bool isMovement(const char* movement) const;
    // The frame's motion: move, walls, floor, screen edges (all virtual), then face the hero.
    void moveAndCollide(float dt);
    // The frame's choice of "normal", "walk" or "backoff" from the motion.
    void chooseMoveMovement();
    // Horizontal scale -1 while the hero is left of the boss (the armature faces right).
    void faceHero();
    // The other way round, for armatures that face left.
    void faceHeroReversed();
    // Does the boss, as it faces now, have the hero on its right?
    bool isFacingRight() const { return getScaleX() == rightFacingScale_; }

    // minimum + a random whole number in [0, range).
    static int randomWhole(int minimum, int range);
    static float randomSeconds(int minimum, int range) { return static_cast<float>(randomWhole(minimum, range)); }

    // Actions on the boss node, stopped by die.
    engine::Action* runAfter(float delay, std::function<void()> callback);
    // Once: wait first, call start, wait hold, call end.
    engine::Action* runThen(float first, std::function<void()> start, float hold, std::function<void()> end);
    // Forever: wait first, call start, wait hold, call end.
    engine::Action* runCycle(float first, std::function<void()> start, float hold, std::function<void()> end);
    // Forever: wait interval, call.
    engine::Action* runEvery(float interval, std::function<void()> callback);
    // count times: call start, wait attackTime, call end, wait pause.
    engine::Action* runVolley(unsigned count, std::function<void()> start, float attackTime, std::function<void()> end,
                              float pause);

    // One summon try: with fewer enemies on the panel than limit, summoning is set, "attack" plays, the
    // appear effect shows (when withEffect) and add runs after addDelay. In any case end runs after
    // endDelay and again after a further nextMin + [0, nextRange) seconds.
    void runSummon(int limit, bool& summoning, bool withEffect, const SummonTiming& timing,
                   std::function<void()> add, std::function<void()> end, std::function<void()> again);

    // The contact rule of the growing and invincible bosses: a hero already
    // overlapping the boss is hurt, and so is every touch while blocking.
    int checkBlockingContact(float dx, float dy, bool blocking);
    // Grows the armature to scale over 0.5 s; the box follows, the feet stay put.
    void growBig(float scale, const engine::Size& baseSize);
    // Back to scale 1 and the base box; moveY lowers the boss by half the shrink.
    void shrinkBack(const engine::Size& baseSize, bool moveY);
    // The speed effect playing forever on parent (the boss or its armature).
    void addSpeedupEffect(engine::Node* parent, const engine::Vec2& at, float scale, int tag, int z = 0);
    void startSpeedupBy(float factor);
    void endSpeedupBy(float factor);
    // The walkers' speed-up: speeds times factor, the speed effect on the boss at (0, offsetY x height).
    void startSpeedupOnBoss(float factor, float offsetY, float scale, int tag);
    void endSpeedupOnBoss(float factor, int tag);
    // A one-shot effect on the map panel, one z-level above the boss, removed at its end.
    engine::Node* addPanelEffect(const char* animation, int frames, const engine::Vec2& at);
    // A level node for a minion that sets off toward the hero and patrols the screen.
    MapNodeData* makeSummonNode(int id, const char* frameName, float gridX, float gridY) const;
    // Made by the enemy factory, given z-order 999 and handed to the map panel.
    void addSummonedNpc(MapNodeData* node);
    void addSummonedNpc(BaseNpc* npc);
    // Placed at at and handed to the map panel at z-level 0; nothing for a null bullet.
    void fireBullet(Bullet* bullet, const engine::Vec2& at);

    int bossId_ = 0;
    int maxBlood_ = 1;
    int blood_ = 1;
    std::string armatureName_;
    engine::RefPtr<engine::Armature> armature_;
    int bossState_ = kStateActive;
    float baseSpeed_ = 0;
    bool endBoss_ = false;
    int32_t walkTimeMin_ = 3;
    int32_t walkTimeRange_ = 3;
    int32_t standTimeMin_ = 1;
    int32_t standTimeRange_ = 1;
    bool hurt_ = false;
    engine::Color3B restColor_;

    // +1 for armatures that face right (scale +1 toward a hero on the right), -1 otherwise.
    float rightFacingScale_ = 1;

private:
    // The hit flashes: three tints and back, then the boss can be hit again.
    void runHurtFlashes(float delay);
    // The random walk's next step after this many seconds.
    void scheduleDirStep(int minimum, int range);

    std::string registeredArmatureFile_;
};
