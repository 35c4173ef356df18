/*
 * Three separate timers drive this boss: a volley of shots, a speed-up and a spell of
 * invincibility, and these can overlap. attacking_ holds the walk still during a shot, while
 * invincible_ decides how hits and contact are treated. Each start method has an end method that
 * must run to undo it.
 */
#include "game/bosses/RebelsBoss.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/projectiles/Bullet.h"
#include "game/world/EntityArt.h"

namespace {
constexpr float kVolleyInterval = 6;
constexpr unsigned kShotsPerVolley = 3;
constexpr float kAttackTime = 0.1f;
constexpr float kShotPause = 0.6f;
constexpr ShellType kShot = SHELL_QIANKUNQUAN;  // 13
constexpr float kSpeedupInterval = 15;
constexpr float kSpeedupHold = 7;
constexpr float kSpeedupFactor = 3;
constexpr float kSpeedupOffsetY = 0.15f;  // x boss height
constexpr float kSpeedupScale = 0.75f;
constexpr float kInvincibleInterval = 20;
constexpr float kInvincibleHold = 7;
constexpr float kInvincibleOffsetY = 0.05f;  // x boss height
constexpr const char* kInvincibleAnim = "invincible";
constexpr int kInvincibleFrames = 6;
constexpr float kEffectFrameTime = 0.1f;
}  // namespace

RebelsBoss::RebelsBoss() { rightFacingScale_ = -1; }

void RebelsBoss::launchBoss() {
    BaseBoss::launchBoss();
    runEvery(kVolleyInterval, [this] { dealShoot(); });
    runCycle(kSpeedupInterval, [this] { startSpeedup(); }, kSpeedupHold, [this] { endSpeedup(); });
    runCycle(kInvincibleInterval, [this] { startInvincible(); }, kInvincibleHold, [this] { endInvincible(); });
}

void RebelsBoss::onSchedule(float dt) {
    // Skips both the base step and the turn toward the hero, so the boss keeps its facing for the
    // length of a shot.
    if (attacking_) return;
    BaseBoss::onSchedule(dt);
    if (bossState_ == kStateActive) faceHeroReversed();
}

int RebelsBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, invincible_); }

void RebelsBoss::beShoot() {
    if (invincible_) return;
    BaseBoss::beShoot();
}

void RebelsBoss::dealShoot() {
    runVolley(kShotsPerVolley, [this] { startShoot(); }, kAttackTime, [this] { endShoot(); }, kShotPause);
}

void RebelsBoss::startShoot() {
    attacking_ = true;
    playMovement("attack");
}

void RebelsBoss::endShoot() {
    playMovement("walk");
    attacking_ = false;
    // The ring leaves at the end of the attack movement, not at its start. Scale -1 is this
    // left-facing boss mirrored to the right, hence angle 0.
    fireBullet(Bullet::create(kShot, getScaleX() == -1 ? 0.0f : 180.0f), getPosition());
}

void RebelsBoss::startSpeedup() {
    startSpeedupOnBoss(kSpeedupFactor, kSpeedupOffsetY, kSpeedupScale, kSpeedupEffectTag);
}

void RebelsBoss::endSpeedup() {
    // Takes the same factor and tag as the start, so the two calls must change together.
    endSpeedupOnBoss(kSpeedupFactor, kSpeedupEffectTag);
}

void RebelsBoss::startInvincible() {
    invincible_ = true;
    engine::Sprite* effect = engine::Sprite::create();
    effect->setPosition(0, kInvincibleOffsetY * getContentSize().height);
    if (engine::Action* anim = entityart::animateForever(kInvincibleAnim, kInvincibleFrames, kEffectFrameTime))
        effect->runAction(anim);
    // The tag is how endInvincible() finds the sprite; it differs from the speed-up's tag, so one
    // effect can end while the other runs on.
    addChild(effect, 0, kInvincibleEffectTag);
}

void RebelsBoss::endInvincible() {
    invincible_ = false;
    removeChildByTag(kInvincibleEffectTag);
}
