/*
 * Every 10 s a boss on the ground stops for an attack of 0.8 s: the lightning leaves 0.3 s in, and
 * the boss is let go 0.5 s later. launchBoss() sets the timer, startShoot() queues the sequence,
 * delayShoot() places the ripple and the bolt, and endShoot() closes the attack that beginAttack()
 * opened.
 */
#include "game/bosses/DuowenkingBoss.h"

#include "engine/scene/Node.h"
#include "engine/scene/actions/Actions.h"
#include "game/projectiles/LightningBullet.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kShootInterval = 10;
constexpr float kStrikeDelay = 0.3f;
constexpr float kRecoverTime = 0.5f;
// The ripple where the lightning starts.
constexpr const char* kRippleAnim = "ripple";
constexpr int kRippleFrames = 3;
constexpr float kRippleScale = 0.35f;
constexpr float kRippleOffsetX = 1.25f;  // x boss width
constexpr float kRippleOffsetY = -0.25f;  // x boss height
constexpr float kBoltOffsetX = 1.3f;     // x boss width, plus half the bolt
constexpr float kBoltOffsetY = -0.175f;  // x boss height
}  // namespace

void DuowenkingBoss::launchBoss() {
    GrowingJumpBoss::launchBoss();
    runEvery(kShootInterval, [this] { startShoot(); });
}

void DuowenkingBoss::startShoot() {
    // A tick that comes in the air is dropped, not put off: the next try is 10 s later.
    if (!beginAttack()) return;
    runAction(engine::Sequence::create(engine::DelayTime::create(kStrikeDelay),
                                       engine::CallFunc::create([this] { delayShoot(); }),
                                       engine::DelayTime::create(kRecoverTime),
                                       engine::CallFunc::create([this] { endShoot(); })));
}

void DuowenkingBoss::delayShoot() {
    const float x = getPositionX(), y = getPositionY();
    const float w = getContentSize().width, h = getContentSize().height;
    // Scale -1 is the left-facing art mirrored, so the boss then faces right.
    const bool towardLeft = getScaleX() != -1;
    if (engine::Node* ripple = addPanelEffect(
            kRippleAnim, kRippleFrames,
            engine::Vec2(towardLeft ? x - kRippleOffsetX * w : x + kRippleOffsetX * w, y + kRippleOffsetY * h))) {
        ripple->setScale(kRippleScale);
        if (!towardLeft) ripple->setRotation(180);
    }
    LightningBullet* bolt = LightningBullet::create(towardLeft ? 180.0f : 0.0f);
    if (!bolt) return;
    // Half the bolt's width is added so that its near end, not its middle, is 1.3 boss widths out:
    // a boss 100 wide and a bolt 60 wide give 130 + 30 = 160.
    const float reach = kBoltOffsetX * w + bolt->getContentSize().width / 2;
    bolt->setPosition(towardLeft ? x - reach : x + reach, y + kBoltOffsetY * h);
    if (MapWorld* world = MapWorld::current()) world->addNpcBullet(bolt, 0);
}

void DuowenkingBoss::endShoot() { endAttack(); }
