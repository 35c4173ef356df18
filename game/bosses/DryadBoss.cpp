#include "game/bosses/DryadBoss.h"

#include "engine/core/Random.h"
#include "engine/runtime/Actions.h"
#include "game/level/MapNodeData.h"
#include "game/world/MapWorld.h"

namespace {
constexpr int kSummonLimitMin = 3;
constexpr int kSummonLimitRange = 2;
constexpr int kSummonTimeMin = 10;
constexpr int kSummonTimeRange = 6;
constexpr float kAddDelay = 0.7f;
constexpr float kSummonTime = 1;
constexpr const char* kAppearAnim = "appearanim";
constexpr int kAppearFrames = 6;
constexpr int kImmortalityId = 12000;
constexpr const char* kImmortalityFrame = "immortality_0.png";
constexpr float kSummonDrop = 20;  // the immortal appears a little below the boss's centre
}  // namespace

void DryadBoss::launchBoss() {
    JumpBoss::launchBoss();
    summonLimit = kSummonLimitMin + engine::Random::nextInt(0, kSummonLimitRange - 1);
    runAfter(static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1)),
             [this] { createImmortality(); });
}

void DryadBoss::onSchedule(float dt) {
    if (summoning) return;
    JumpBoss::onSchedule(dt);
}

void DryadBoss::createImmortality() {
    MapWorld* world = MapWorld::current();
    if (world && world->getNpcNum() < summonLimit) {
        summoning = true;
        playMovement("attack");
        addPanelEffect(kAppearAnim, kAppearFrames, getPosition());
        runAfter(kAddDelay, [this] { delayAddImmortality(); });
    }
    const float next = static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1));
    runAction(engine::Sequence::create(engine::DelayTime::create(kSummonTime),
                                       engine::CallFunc::create([this] { endCreateImmortallity(); }),
                                       engine::DelayTime::create(next),
                                       engine::CallFunc::create([this] { createImmortality(); })));
}

void DryadBoss::delayAddImmortality() {
    addSummonedNpc(makeSummonNode(kImmortalityId, kImmortalityFrame, getPositionX() / cellWidth(),
                                  (getPositionY() - kSummonDrop) / cellHeight()));
}

void DryadBoss::endCreateImmortallity() {
    playMovement("walk");
    summoning = false;
}
