#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/enemies/FoeStates.h"
#include "game/enemies/GridBody.h"
#include "game/world/MoveDir.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Sprite;
}  // namespace engine
class Hero;
class MapNodeData;

// Common base of every enemy: set-up from its map node, the row of the enemy
// table, a straight patrol between two borders, walls and floor of static
// blocks, the hero contact rule, hits and the death animation. Behaviour mixins
// derive from it virtually, so every enemy has exactly one BaseNpc part.
class BaseNpc : public GridBodyNode {
public:
    using enum foe::State;
    using enum foe::Contact;
    using enum foe::Death;
    // A range that is not positive in the direction of motion is unbounded.
    static constexpr float kUnboundedRange = 10000.0f;

    BaseNpc();
    ~BaseNpc() override;
    bool init() override;

    void setMapNodeData(MapNodeData* node);

    virtual bool checkCollisionHor();
    virtual bool checkCollisionVer();
    virtual void checkPatrolBorder();
    virtual int checkCollisionHero(float dx, float dy);
    virtual void beCrash();
    virtual void beShoot();
    virtual void beTread();
    virtual void die(int kind);
    virtual engine::FiniteTimeAction* getDieAction(int kind);
    virtual void launchNpc();
    virtual void onSchedule(float dt);
    virtual void baseMove(float dt);
    virtual void playMoveAnim();

    // Keeps the picture centred on the enemy's position.
    void setContentSize(const engine::Size& size) override;

    int getNpcState() const { return npcState_; }

    float getMinCrashGridX() const;
    float getMaxCrashGridX() const;

    int getNpcId() const { return npcId_; }
    int getLife() const { return life_; }
    const std::string& getPicName() const { return picName_; }
    engine::Sprite* getPicture() const { return picture_.get(); }
    int getFrameCount() const { return frameCount_; }
    bool isMovingNode() const { return moving_; }
    float getFirstRange() const { return firstRange_; }
    float getSecondRange() const { return secondRange_; }
    float getFirstWait() const { return firstWait_; }
    float getSecondWait() const { return secondWait_; }
    const engine::Vec2& getOrigin() const { return origin_; }
    bool isWaiting() const { return waiting_; }
    // How often BaseNpc::launchNpc ran on this enemy (once for a sound one).
    int getBaseLaunchCount() const { return baseLaunchCount_; }

protected:
    // Helpers shared by the mixins.
    // Horizontal scale -1 while moving right (pictures face left).
    void faceMotion();
    // Shows picName + "_0.png" on the picture.
    void showRestFrame();
    // Picture frames of an animation of this enemy.
    std::string frameOf(int index) const;

    int npcId_ = 0;
    int life_ = 1;
    std::string picName_;
    engine::RefPtr<engine::Sprite> picture_;
    int frameCount_ = 0;
    bool moving_ = false;
    int npcState_ = kStateActive;
    float firstRange_ = 0;
    float secondRange_ = 0;
    float firstWait_ = 0;
    float secondWait_ = 0;
    engine::Vec2 origin_;
    bool waiting_ = false;

private:
    int baseLaunchCount_ = 0;
};
