#include "game/bosses/TurtleBoss.h"

#include "engine/core/Random.h"
#include "engine/runtime/Actions.h"
#include "game/world/MapWorld.h"

namespace {
constexpr float kGrowInterval = 15;
constexpr float kGrowHold = 5;
constexpr int kSummonLimitMin = 2;
constexpr int kSummonLimitRange = 2;
constexpr int kSummonTimeMin = 10;
constexpr int kSummonTimeRange = 6;
constexpr float kAddDelay = 0.5f;
constexpr float kSummonTime = 1;
constexpr int kSeaurchinId = 13000;
constexpr const char* kSeaurchinFrame = "seaurchin_0.png";
constexpr float kLayOffsetX = 0.8f;  // x boss width, in front of the boss
}  // namespace

TurtleBoss::TurtleBoss() { rightFacingScale = -1; }

void TurtleBoss::launchBoss() {
    BaseBoss::launchBoss();
    baseSize = getContentSize();
    summonLimit = kSummonLimitMin + engine::Random::nextInt(0, kSummonLimitRange - 1);
    runCycle(kGrowInterval, [this] { startGrowbig(); }, kGrowHold, [this] { endGrowbig(); });
    runAfter(static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1)),
             [this] { createSeaurchin(); });
}

void TurtleBoss::onSchedule(float dt) {
    if (summoning) return;
    BaseBoss::onSchedule(dt);
    if (bossState == kStateActive) faceHeroReversed();
}

int TurtleBoss::checkCollisionHero(float dx, float dy) { return checkBlockingContact(dx, dy, grown); }

void TurtleBoss::beShoot() {
    if (grown) return;
    BaseBoss::beShoot();
}

void TurtleBoss::startGrowbig() {
    growBig(growScale, baseSize);
    grown = true;
}

void TurtleBoss::endGrowbig() {
    shrinkBack(baseSize, true);
    grown = false;
}

void TurtleBoss::createSeaurchin() {
    MapWorld* world = MapWorld::current();
    if (world && world->getNpcNum() < summonLimit) {
        summoning = true;
        playMovement("attack");
        runAfter(kAddDelay, [this] { delayAddSeaurchin(); });
    }
    const float next = static_cast<float>(kSummonTimeMin + engine::Random::nextInt(0, kSummonTimeRange - 1));
    runAction(engine::Sequence::create(engine::DelayTime::create(kSummonTime),
                                       engine::CallFunc::create([this] { endCreateSeaurchin(); }),
                                       engine::DelayTime::create(next),
                                       engine::CallFunc::create([this] { createSeaurchin(); })));
}

void TurtleBoss::delayAddSeaurchin() {
    const float front = kLayOffsetX * getContentSize().width * (getScaleX() == -1 ? 1.0f : -1.0f);
    addSummonedNpc(makeSummonNode(kSeaurchinId, kSeaurchinFrame, (getPositionX() + front) / cellWidth(),
                                  (getPositionY() - getContentSize().height / 2 + cellHeight() / 2) / cellHeight()));
}

void TurtleBoss::endCreateSeaurchin() {
    playMovement("walk");
    summoning = false;
}
