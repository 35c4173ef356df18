/*
 * Runs an endless timed cycle, set up once at launch, that animates the spout and throws one water
 * shell upwards each round. The per-frame update is empty, so the actions alone drive it.
 */
#include "game/enemies/roster/FountainNpc.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "game/projectiles/FountainWater.h"
#include "game/world/EntityArt.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kSpoutFrameTime = 0.1f;
constexpr float kWaterHorAccel = 0.0f;
// Against a start speed of 500, this uses up the upward speed in 500 / 500 = 1 second.
constexpr float kWaterVerAccel = -500.0f;
constexpr float kWaterRebound = 0.0f;
constexpr float kWaterSpeed = 500.0f;
}  // namespace

void FountainNpc::launchNpc() {
    BaseNpc::launchNpc();
    if (picture_) picture_->stopAllActions();
    // The two calls follow each other without a delay, so the water leaves as the animation
    // starts; spouts are firstWait_ + secondWait_ apart.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(secondWait_), engine::CallFunc::create([this] { playAttackAnim(); }),
        engine::CallFunc::create([this] { spewWater(); }), engine::DelayTime::create(firstWait_))));
}

void FountainNpc::playAttackAnim() {
    if (!picture_) return;
    if (engine::ActionInterval* anim = entityart::animateOnce(picName_, frameCount_, kSpoutFrameTime)) picture_->runAction(anim);
}

void FountainNpc::spewWater() {
    MapWorld* world = MapWorld::current();
    if (!world) return;
    FountainWater* water = engine::makeAutoreleased<FountainWater>();
    if (!water) return;
    water->setHorAccler(kWaterHorAccel);
    water->setVerAccler(kWaterVerAccel);
    water->setReboundParam(kWaterRebound);
    water->setPosition(getPosition());
    water->startMove(0, kWaterSpeed);
    world->addNpcShell(water);
}
