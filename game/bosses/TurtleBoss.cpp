#include "game/bosses/TurtleBoss.h"

namespace {
constexpr int kSummonLimitMin = 2;
// A count of values, not an upper bound: 2 with a range of 2 gives 2 or 3.
constexpr int kSummonLimitRange = 2;
// Add after 0.5 s, end after 1 s, the next try 10 to 15 s later.
constexpr BaseBoss::SummonTiming kSummon{0.5f, 1, 10, 6};
constexpr int kSeaurchinId = 13000;
constexpr const char* kSeaurchinFrame = "seaurchin_0.png";
constexpr float kLayOffsetX = 0.8f;  // x boss width, in front of the boss
}  // namespace

void TurtleBoss::launchBoss() {
    GrowingBoss::launchBoss();
    summonLimit_ = randomWhole(kSummonLimitMin, kSummonLimitRange);
    runAfter(randomSeconds(kSummon.nextMin, kSummon.nextRange), [this] { createSeaurchin(); });
}

void TurtleBoss::onSchedule(float dt) {
    if (summoning_) return;
    BaseBoss::onSchedule(dt);
    if (bossState_ == kStateActive) faceHeroReversed();
}

void TurtleBoss::createSeaurchin() {
    // No appear effect: the urchin is laid in front of the turtle.
    runSummon(summonLimit_, summoning_, false, kSummon, [this] { delayAddSeaurchin(); },
              [this] { endCreateSeaurchin(); }, [this] { createSeaurchin(); });
}

void TurtleBoss::delayAddSeaurchin() {
    // The art faces left, so scale -1 means facing right: a width of 100 gives +80 then, otherwise
    // -80.
    const float front = kLayOffsetX * getContentSize().width * (getScaleX() == -1 ? 1.0f : -1.0f);
    // Positions are divided by the cell size because the node is placed in cells; its height is
    // half a cell above the boss's lower edge.
    addSummonedNpc(makeSummonNode(kSeaurchinId, kSeaurchinFrame, (getPositionX() + front) / cellWidth(),
                                  (getPositionY() - getContentSize().height / 2 + cellHeight() / 2) / cellHeight()));
}

void TurtleBoss::endCreateSeaurchin() {
    playMovement("walk");
    summoning_ = false;
}
