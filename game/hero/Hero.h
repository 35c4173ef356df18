#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Node.h"
#include "game/data/QZDataChangeListener.h"
#include "game/data/RelivePositionData.h"
#include "game/world/MoveDir.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine
class Bullet;
class HeroHost;

// The player's character. It works out a tentative position each frame
// (horizontalMove, verticalMove); the map panel resolves it against the world
// through the roll-backs and dealVerCollision, then commits it with setPosition.
// Its look is the armature "hero_<skin>" plus shield and equipment badge.
class Hero : public engine::Node, public QZDataChangeListener {
public:
    // Node and action tags on the hero.
    static constexpr int kInvinciblePicTag = 65281;
    static constexpr int kInvincibleTimerTag = 65282;
    // Action tags of the other timed effects (the hurt tint runs on the
    // armature under the same tag as the hurt timer on the hero).
    static constexpr int kHurtTag = 65283;
    static constexpr int kReliveTag = 65284;
    static constexpr int kFireLockTag = 65285;
    static constexpr int kBloodScaleTag = 65286;
    static constexpr int kBadgeBobTag = 65287;
    static constexpr int kRelivePositionCount = 10;

    static Hero* create();

    // The jump as the hero makes it, for guides drawn outside play.
    struct JumpRules {
        float jumpSpeed, lastJumpShare, gravity, maxSpeed;
        int jumps;
    };
    static JumpRules getJumpRules(bool underWater);
    Hero();
    ~Hero() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- data listener: follows skin, equipment and blood while live ----
    void dataChangeHandler() override;

    virtual float getHorSpeed() const { return horSpeed_; }
    virtual void setHorSpeed(float speed) { horSpeed_ = speed; }
    virtual float getVerSpeed() const { return verSpeed_; }
    virtual void setVerSpeed(float speed) { verSpeed_ = speed; }
    virtual float getTmpPosX() const { return tmpPosX_; }
    virtual void setTmpPosX(float x) { tmpPosX_ = x; }
    virtual float getTmpPosY() const { return tmpPosY_; }
    virtual void setTmpPosY(float y) { tmpPosY_ = y; }

    // ---- movement (map panel, controls) ----
    void horizontalMove(float dt);
    void verticalMove(float dt);
    void jump();
    void customJump(float speed);
    void freeFalling();
    void dealVerCollision(CollisionDir dir);
    // Against the grid: 1 unit clear of the cell the edge stood in before the frame.
    void rollbackMoveX(CollisionDir dir);
    void rollbackMoveY(CollisionDir dir);
    // Against an entity's box of that centre and size.
    void rollbackMoveX(CollisionDir dir, const engine::Vec2& centre, const engine::Size& size);
    void rollbackMoveY(CollisionDir dir, const engine::Vec2& centre, const engine::Size& size);
    // Commits a position: the tentative position takes it too.
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) { setPosition(engine::Vec2(x, y)); }
    void setHorDirection(MoveDir dir);
    MoveDir getHorDirection() const;  // of the motion, not the input
    MoveDir getVerDirection() const { return verDirection_; }
    MoveDir getInputDirection() const { return horDirection_; }
    void setUnderWater(bool underWater);
    bool isUnderWater() const { return underWater_; }
    bool isJumping() const { return jumping_; }
    bool isLive() const { return live_; }
    // +1 facing right, -1 facing left.
    int getArmatureScaleX() const;
    void dealHoldSchedule(float dt);

    // ---- grid extents and boxes, from the tentative position ----
    int getGridX() const;
    int getGridY() const;
    int getMinGridX() const;
    int getMaxGridX() const;
    int getMinGridY() const;
    int getMaxGridY() const;
    engine::Rect getBoundingRect() const;
    engine::Rect getPicBoundingRect() const;
    engine::Rect getPropBoundingRect() const;
    bool isAbsorbProp() const { return equipmentIndex_ == 3; }

    // ---- life, damage, props, fire ----
    void setHeroIndex(int skin);
    void setEquipmentIndex(int equipment);
    void setHeroBlood(int blood);
    void addBlood();
    void addLife();
    void addShell(int n);
    void subBlood();
    void beShoot() { subBlood(); }
    void subLife();
    void relive();
    void setInvincible();
    bool isInvincible() const { return invincible_; }
    bool isHurting() const { return hurting_; }
    void showHurting();
    void getProp(int id);
    // The skin's shot, not yet placed, or nullptr (dead or small).
    Bullet* fire();
    // Where the map panel places a shot fired now: delay, and offset from the
    // hero's position.
    float getFireDelay() const;
    engine::Vec2 getShotOffset() const;
    void recordRelivePos();
    void setRelivePos();

    int getHeroIndex() const { return heroIndex_; }
    int getBloodLevel() const { return bloodLevel_; }
    int getEquipmentIndex() const { return equipmentIndex_; }
    int getJumpsLeft() const { return jumpsLeft_; }
    float getJumpFactor() const { return jumpFactor_; }
    float getMaxHorSpeed() const { return maxHorSpeed_; }
    bool hasSpareLife() const { return spareLife_; }
    bool isFireLocked() const { return fireLock_; }
    const engine::RefVector<RelivePositionData>& getRelivePositions() const { return relivePositions_; }
    engine::Armature* getArmature() const { return armature_.get(); }
    engine::Sprite* getShield() const { return shield_.get(); }
    engine::Sprite* getEquipmentBadge() const { return equipmentBadge_.get(); }
    const engine::Size& getBaseSize() const { return baseSize_; }

    // The play scene; not owned (the scene outlives its hero).
    void setHost(HeroHost* host) { this->host_ = host; }
    HeroHost* getHost() const { return host_; }

    // Builds the shot of a skin at an angle (0 right, 180 left), already sized
    // and mirrored for the hero; the projectile code registers it.
    using ShotMaker = std::function<Bullet*(int skin, float angle)>;
    static void setShotMaker(ShotMaker maker);

    // Seconds the fire lock holds after a shot, per skin.
    static float getFireLockTime(int skin);
    // Armature's horizontal scale when facing right, per skin.
    static int getFacingSign(int skin);

private:
    void playMovement(const std::string& movement);
    std::string currentMovement() const;
    bool isSmall() const { return bloodLevel_ <= 1; }
    // movement or its "_small" form by the current blood level.
    std::string formName(const char* movement) const;
    void playEffect(const char* file);
    void finishHurting();
    void finishInvincible();
    void reliveAfterDeath(bool setSpareAgain);
    // Runs `action` on `node` under `tag`, replacing one already running there.
    static void runTagged(engine::Node* node, engine::Action* action, int tag);
    void scaleOverTime(float target);
    void scaleAtOnce(float target);

    int heroIndex_ = -1;
    int bloodLevel_ = -1;
    int equipmentIndex_ = -1;
    engine::RefPtr<engine::Armature> armature_;
    engine::RefPtr<engine::Sprite> shield_;
    float displayHeight_ = 0;
    MoveDir horDirection_ = MOVE_NONE;
    MoveDir verDirection_ = MOVE_DOWN;
    float maxHorSpeed_ = 350;
    float horSpeed_ = 0;
    float verSpeed_ = 0;
    float tmpPosX_ = 0;
    float tmpPosY_ = 0;
    engine::RefVector<RelivePositionData> relivePositions_;
    int64_t lastRecordTime_ = 0;
    bool hurting_ = false;
    bool invincible_ = false;
    bool live_ = false;
    bool underWater_ = false;
    bool jumping_ = false;
    int32_t jumpsLeft_ = 2;
    engine::Size baseSize_;
    engine::Color3B baseColor_;
    bool fireLock_ = false;
    float jumpFactor_ = 1.0f;
    bool spareLife_ = false;
    engine::RefPtr<engine::Sprite> equipmentBadge_;
    engine::RefPtr<engine::Sprite> equipmentIcon_;

    HeroHost* host_ = nullptr;
    bool facingLeft_ = false;
    std::string loadedArmatureFile_;
};
