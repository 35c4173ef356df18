#include "game/autopilot/Autopilot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "engine/scene/loop/Platform.h"
#include "engine/store/UserDefault.h"
#include "game/autopilot/PlayDriver.h"
#include "game/bosses/BaseBoss.h"
#include "game/bosses/DragonkingBoss.h"
#include "game/bosses/RebelsBoss.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/enemies/BaseNpc.h"
#include "game/framework/QZTextManager.h"
#include "game/hero/Hero.h"
#include "game/level/CustomRun.h"
#include "game/level/GameMapHandler.h"
#include "game/level/MapFacts.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/ParabolaShell.h"
#include "game/replay/RunRecorder.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameTeardown.h"
#include "game/world/CustomBlock.h"
#include "game/world/FootBoard.h"
#include "game/world/MapPanel.h"

// How it plays: one run of the map goes on in this process, stepped at the
// fixed headless frame. Every ten frames it forks a copy of itself (a headless
// run is deterministic, so a copy is an exact snapshot) to try the options:
// each trial plays one option for a chunk and then the player policy for
// about two seconds, and gets a score (progress, blood, lives, damage to the
// boss, a lost life weighs most). Trials that give the same inputs share one
// copy until their inputs part, where the copy forks again, so a frame common
// to several trials is played once and a fork is made only where play
// differs. The run then plays the best option's chunk itself. Inputs go
// through the play layer only (PlayDriver); the world is read, never written.

namespace {

constexpr float kCell = kCellSize;
constexpr int kChunk = 10;            // frames between decisions
constexpr int kHorizon = 110;         // frames the policy plays after a trial chunk
constexpr long kFrameLimit = 900L * 60;  // a quarter of an hour of game time
constexpr long kStuckFrames = 2L * 60;   // no progress for this long: try more
constexpr long kStallFrames = 45L * 60;  // no progress for this long: give up
constexpr long kReportEvery = 15L * 60;
constexpr int kShellReserve = 10;        // shells saved for the bosses

// The run's temporary folder of player data.
std::string dataDir;

// CLOUDSTEP_AUTOPILOT_DEBUG=1 prints every decision and the boss's blood.
bool debugging() {
    static const bool on = std::getenv("CLOUDSTEP_AUTOPILOT_DEBUG") != nullptr;
    return on;
}

// No progress for a while: the search tries more, and shells may be spent.
bool noProgress = false;

// ---- what the player sees ----

struct View {
    Hero* hero;
    MapPanel* panel;
    GameMapHandler* map;
    engine::Rect box;

    explicit View(PlayDriver& driver)
        : hero(driver.getHero()), panel(driver.getPanel()), map(GameMapHandler::getInstance()) {
        if (hero) box = hero->getBoundingRect();
    }

    // Something to stand on or bump into at this point of the map.
    bool solidAt(float x, float y) const {
        if (x < 0 || y < 0) return false;
        if (map->isStaticBlock(static_cast<int>(x / kCell), static_cast<int>(y / kCell))) return true;
        for (CustomBlock* b : panel->getCustomBlocks())
            if (x >= b->getLeft() && x <= b->getRight() && y >= b->getBottom() && y <= b->getTop()) return true;
        for (FootBoard* b : panel->getFootBoards())
            if (b->getBoardOpacity() != 0 && x >= b->getLeft() - 4 && x <= b->getRight() + 4 &&
                y >= b->getBottom() - 4 && y <= b->getTop() + 4)
                return true;
        return false;
    }
    // Ground somewhere below x within `depth` points of the feet.
    bool floorBelow(float x, float depth) const {
        for (float y = box.getMinY() - 10; y >= box.getMinY() - depth && y >= 0; y -= 25)
            if (solidAt(x, y)) return true;
        return false;
    }
    bool wallAhead(float dist) const {
        const float x = box.getMaxX() + dist;
        for (float y = box.getMinY() + 10; y <= box.getMaxY() - 5; y += 25)
            if (solidAt(x, y)) return true;
        return false;
    }
    // An active enemy, boss or enemy shot in the box ahead of the hero.
    bool threatAhead(float reach, float above, float below) const {
        const engine::Rect zone(box.getMaxX() - 10, box.getMinY() - below, reach + 10, box.size.height + above + below);
        for (BaseNpc* npc : panel->getNpcs())
            if (npc->getNpcState() == BaseNpc::kStateActive && zone.intersectsRect(npc->getBoundingRect())) return true;
        for (Bullet* b : panel->getNpcBullets())
            if (zone.containsPoint(b->getPosition())) return true;
        for (ParabolaShell* s : panel->getNpcShells())
            if (zone.containsPoint(s->getPosition())) return true;
        return false;
    }
    // A target the hero's shot would meet, facing `sign`.
    bool targetInLine(int sign, float reach) const {
        auto inLine = [&](const engine::Rect& r) {
            const float cx = r.getMidX() - box.getMidX();
            if (cx * static_cast<float>(sign) <= 0 || std::fabs(cx) > reach) return false;
            return r.getMaxY() > box.getMidY() - 30 && r.getMinY() < box.getMidY() + 30;
        };
        for (BaseNpc* npc : panel->getNpcs())
            if (npc->getNpcState() == BaseNpc::kStateActive && inLine(npc->getBoundingRect())) return true;
        BaseBoss* boss = panel->getBoss();
        return boss && boss->getBossState() == 0 && inLine(boss->getBoundingRect());
    }
};

// What the player remembers of the boss fight: the boss's usual size (it
// swells now and then and cannot be hurt then) and when it was last hit.
struct BossWatch {
    int id = 0;
    float width = 0;
    int blood = 0;
    long hitFrame = -1000;
    bool trodden = false;
};
BossWatch watch;

void observe(PlayDriver& d) {
    BaseBoss* boss = d.getBoss();
    if (!boss || boss->getBossState() != BaseBoss::kStateActive) return;
    const engine::Rect b = boss->getBoundingRect();
    if (boss->getBossId() != watch.id) {
        watch = BossWatch();
        watch.id = boss->getBossId();
        watch.width = b.size.width;
        watch.blood = boss->getBlood();
    }
    watch.width = std::min(watch.width, b.size.width);
    if (boss->getBlood() < watch.blood) {
        watch.hitFrame = d.getFrames();
        Hero* hero = d.getHero();
        watch.trodden = hero && hero->getBoundingRect().getMinY() > b.getMidY();
    }
    watch.blood = boss->getBlood();
}

// A boss that fades away comes back elsewhere on the screen: the fight goes on.
bool inFight(BaseBoss* boss) {
    return boss && (boss->getBossState() == BaseBoss::kStateActive || boss->getBossState() == BaseBoss::kStateHidden);
}

// Swollen, shielded or faded: shots and treads do nothing then.
bool isShielded(BaseBoss* boss) {
    if (boss->getBossState() != BaseBoss::kStateActive) return true;
    auto* rebels = dynamic_cast<RebelsBoss*>(boss);
    auto* dragon = dynamic_cast<DragonkingBoss*>(boss);
    return boss->getBoundingRect().size.width > watch.width * 1.1f || (rebels && rebels->isInvincible()) ||
           (dragon && dragon->isHidden());
}

// What the player has learnt of a boss's flashes, in frames: how long it stays
// shut after a shot or a tread (a tread flashes after a short delay), and a
// guess for a shield that gives no sign of its end.
constexpr long kShutAfterShot = 90;
constexpr long kShutAfterTread = 108;
constexpr long kTreadFlashDelay = 18;
constexpr long kShieldGuess = 600;
constexpr long kShortestWait = 4;

// Frames until the boss can be hurt again, as its flashes and size show.
long framesUntilOpen(PlayDriver& d, BaseBoss* boss) {
    if (isShielded(boss)) return kShieldGuess;
    const long since = d.getFrames() - watch.hitFrame;
    const long shut = watch.trodden ? kShutAfterTread : kShutAfterShot;
    if (!boss->isHurt()) return watch.trodden && since < kTreadFlashDelay ? shut - since : 0;
    return std::max(kShortestWait, shut - since);
}

constexpr int kStyleHunt = 0;
constexpr int kStyleEvade = 1;
constexpr int kStyleTimed = 2;
// Frames before the boss opens up that the timed hunter leaves the ground.
constexpr long kPounceLead = 30;
// How far from the boss's reach the timed hunter waits, give or take.
constexpr float kStandOff = 70;
constexpr float kStandOffCloser = 20;
constexpr float kStandOffFarther = 40;
// The farthest from the boss's reach that the pounce still starts.
constexpr float kPounceRange = 260;
// Closer to the screen's edge than this, the hero cannot back away.
constexpr float kEdgeMargin = 80;
// The evasive player keeps this far beyond the boss's reach, and walks back
// in when more than kEvadeSlack farther.
constexpr float kEvadeKeep = 180;
constexpr float kEvadeSlack = 200;
// Within this of the boss's reach the evasive player jumps (more when cornered).
constexpr float kEvadeJump = 20;
constexpr float kCorneredJump = 60;
// Within this of the boss's reach the hunter jumps at it.
constexpr float kHuntJump = 140;
// A flashing boss is kept at least this far beyond its reach.
constexpr float kHurtKeep = 160;
// Close enough under the boss in the air: stop steering.
constexpr float kAboveBoss = 12;
// Invincibility is taken this close to the boss, this soon before it opens.
constexpr float kInvincibleRange = 400;
constexpr long kInvincibleLead = 60;
// How far a shot is worth firing at something in line.
constexpr float kShotReach = 450;
// The box ahead of the hero where an enemy or a shot makes him jump: at a boss
// and on the way.
struct ThreatZone {
    float reach, above, below;
};
constexpr ThreatZone kBossThreat = {120, 40, 10};
constexpr ThreatZone kWayThreat = {130, 60, 10};
// On the way: how far ahead he looks (at least kMinLookAhead, else the run of
// kLookAheadTime seconds), where beyond that he looks for ground, and how deep.
constexpr float kMinLookAhead = 8;
constexpr float kLookAheadTime = 0.12f;
constexpr float kGapProbeNear = 20;
constexpr float kGapProbeFar = 45;
constexpr float kGapDepth = 4 * kCell;
// Falling faster than kFallSpeed with no ground within kFallDepth: the second jump.
constexpr float kFallSpeed = -100;
constexpr float kFallDepth = 6 * kCell;
// Still rising slower than this at a wall: the second jump takes him over.
constexpr float kWallJumpSpeed = 150;
// Under water: sinking faster than kSinkSpeed below kSwimFloor, or rising
// slower than kSwimStroke at a wall or a threat, he strokes up.
constexpr float kSinkSpeed = -150;
constexpr float kSwimFloor = 4 * kCell;
constexpr float kSwimStroke = 50;

// At the screen's edge on the side the hero would back off to.
bool cornered(MoveDir away, float screenX, float width) {
    return (away == MOVE_LEFT && screenX < kEdgeMargin) || (away == MOVE_RIGHT && screenX > width - kEdgeMargin);
}

// The player's habits: run right, jump walls, gaps and what comes at him,
// catch a fall with the second jump, shoot what is in line, go for the boss.
// Evasive: at a boss, keep a distance, face it and shoot; elsewhere the same.
// Timed: while the boss cannot be hurt, wait near it and jump in time to land
// on it as it opens. Blood pills are kept for the bosses, where a big hero can shoot.
PlayerInput policy(PlayDriver& d, int style = kStyleHunt) {
    PlayerInput in;
    in.direction = MOVE_RIGHT;
    View v(d);
    if (!v.hero || !v.hero->isLive()) return in;
    const InGameData* run = InGameData::getInstance();
    const bool standing = v.hero->getVerDirection() == MOVE_NONE;
    const bool water = v.hero->isUnderWater();

    BaseBoss* boss = v.panel->getBoss();
    const bool bossFight = inFight(boss);
    if (bossFight) {
        const engine::Rect b = boss->getBoundingRect();
        const float dx = b.getMidX() - v.box.getMidX();
        const float reach = b.size.width / 2 + v.box.size.width / 2;
        const float screenX = v.box.getMidX() + v.panel->getMapPoint().x;
        const float width = engine::Director::getInstance()->getWinSize().width;
        const long untilOpen = style == kStyleTimed ? framesUntilOpen(d, boss) : 0;
        const MoveDir toward = dx > 0 ? MOVE_RIGHT : MOVE_LEFT;
        const MoveDir away = dx > 0 ? MOVE_LEFT : MOVE_RIGHT;
        const bool atEdge = cornered(away, screenX, width);
        if (style == kStyleEvade) {
            const float keep = reach + kEvadeKeep;
            if (std::fabs(dx) < keep && !atEdge)
                in.direction = away;
            else if (std::fabs(dx) > keep + kEvadeSlack)
                in.direction = toward;
            else
                in.direction = v.hero->getArmatureScaleX() == (dx > 0 ? 1 : -1) ? MOVE_NONE : toward;
            if (standing && std::fabs(dx) < reach + (atEdge ? kCorneredJump : kEvadeJump)) in.jump = true;
            if (standing && (v.threatAhead(kBossThreat.reach, kBossThreat.above, kBossThreat.below) || std::fabs(dx) < reach)) in.jump = true;
        } else if (style == kStyleTimed && untilOpen > 0) {
            // Wait close by, facing it, and leave the ground so as to come down on it as it opens.
            const float want = reach + kStandOff;
            if (untilOpen <= kPounceLead && std::fabs(dx) < reach + kPounceRange) {
                in.direction = std::fabs(dx) < kAboveBoss ? MOVE_NONE : toward;
                if (standing) in.jump = true;
            } else if (std::fabs(dx) < want - kStandOffCloser && !atEdge) {
                in.direction = away;
            } else if (std::fabs(dx) > want + kStandOffFarther) {
                in.direction = toward;
            } else {
                in.direction = v.hero->getArmatureScaleX() == (dx > 0 ? 1 : -1) ? MOVE_NONE : toward;
            }
            if (standing && (v.threatAhead(kBossThreat.reach, kBossThreat.above, kBossThreat.below) || (std::fabs(dx) < reach + 10 && untilOpen > kPounceLead)))
                in.jump = true;
        } else if (boss->isHurt()) {
            // It hurts to touch while it flashes: keep clear, on the side with room.
            in.direction = std::fabs(dx) < reach + kHurtKeep && !atEdge ? away : MOVE_NONE;
        } else {
            in.direction = toward;
            if (std::fabs(dx) < kAboveBoss && !standing) in.direction = MOVE_NONE;
            if (standing && std::fabs(dx) < reach + kHuntJump) in.jump = true;
        }
        // One of each prop is kept for the map's last boss, the longest fight.
        GameData* data = GameData::getInstance();
        const auto spare = [&](int prop) { return boss->isEndBoss() || data->getPropCountByIndex(prop) > 1; };
        // Not wasted while it cannot be hurt, nor shells on a hero too small to shoot.
        if (!v.hero->isInvincible() && std::fabs(dx) < kInvincibleRange && framesUntilOpen(d, boss) < kInvincibleLead &&
            spare(1))
            in.invincible = true;
        if (run->shells == 0 && run->blood >= 2 && spare(2)) in.addShell = true;
        if (run->blood < 2 && run->blood < run->maxBlood && spare(0)) in.addBlood = true;
    } else {
        const float ahead = std::max(kMinLookAhead, v.hero->getHorSpeed() * kLookAheadTime);
        const bool wall = v.wallAhead(ahead);
        const bool gap = !v.floorBelow(v.box.getMaxX() + ahead + kGapProbeNear, kGapDepth) ||
                         !v.floorBelow(v.box.getMaxX() + ahead + kGapProbeFar, kGapDepth);
        const bool threat = v.threatAhead(kWayThreat.reach, kWayThreat.above, kWayThreat.below);
        if (standing && (wall || gap || threat)) in.jump = true;
        if (!standing && v.hero->getVerSpeed() < kFallSpeed && v.hero->getJumpsLeft() > 0 &&
            !v.floorBelow(v.box.getMidX(), kFallDepth))
            in.jump = true;
        if (!standing && !water && v.hero->getVerSpeed() < kWallJumpSpeed && v.hero->getJumpsLeft() > 0 && wall)
            in.jump = true;
        if (water && v.hero->getVerSpeed() < kSinkSpeed && v.box.getMinY() < kSwimFloor) in.jump = true;
        if (water && (wall || threat) && v.hero->getVerSpeed() < kSwimStroke) in.jump = true;
    }
    // Shells are kept for the bosses unless there are spare ones or the way is blocked.
    const bool mayShoot = bossFight ? !boss->isHurt() && !isShielded(boss) : run->shells > kShellReserve || noProgress;
    if (run->blood >= 2 && run->shells > 0 && mayShoot && v.targetInLine(v.hero->getArmatureScaleX(), kShotReach))
        in.shoot = true;
    return in;
}

// ---- trial chunks ----

// When an option is worth a trial.
enum When { kAlways, kAtBoss, kWhenStuck, kStuckOrBoss };

struct Option {
    const char* name;
    bool usePolicy;
    int style;
    MoveDir direction;
    int jumpAt;  // frame of the option's jump; -1 none
    When when;
};

// New options go at the end: a recorded plan holds their indices.
const Option kOptions[] = {
    {"policy", true, kStyleHunt, MOVE_RIGHT, -1, kAlways},
    {"run", false, kStyleHunt, MOVE_RIGHT, -1, kAlways},
    {"jump", false, kStyleHunt, MOVE_RIGHT, 0, kAlways},
    {"wait", false, kStyleHunt, MOVE_NONE, -1, kAlways},
    {"hop", false, kStyleHunt, MOVE_NONE, 0, kAlways},
    {"back", false, kStyleHunt, MOVE_LEFT, -1, kAlways},
    {"leap back", false, kStyleHunt, MOVE_LEFT, 0, kAlways},
    {"evade", true, kStyleEvade, MOVE_NONE, -1, kAtBoss},
    // A run with a jump further on: over what blocks the way, or at a boss to
    // come down on it from behind as it walks away (a tread on its back edge
    // may land on several frames and take several blood).
    {"run, jump at 10", false, kStyleHunt, MOVE_RIGHT, 10, kStuckOrBoss},
    {"run, jump at 16", false, kStyleHunt, MOVE_RIGHT, 16, kWhenStuck},
    {"run, jump at 22", false, kStyleHunt, MOVE_RIGHT, 22, kStuckOrBoss},
    {"run, jump at 28", false, kStyleHunt, MOVE_RIGHT, 28, kWhenStuck},
    {"run, jump at 34", false, kStyleHunt, MOVE_RIGHT, 34, kStuckOrBoss},
    {"run, jump at 40", false, kStyleHunt, MOVE_RIGHT, 40, kWhenStuck},
    {"back, jump at 10", false, kStyleHunt, MOVE_LEFT, 10, kAtBoss},
    {"back, jump at 22", false, kStyleHunt, MOVE_LEFT, 22, kAtBoss},
    {"back, jump at 34", false, kStyleHunt, MOVE_LEFT, 34, kAtBoss},
};
constexpr int kOptionCount = static_cast<int>(sizeof kOptions / sizeof kOptions[0]);

bool worthTrying(const Option& o, bool bossFight, bool stuck) {
    switch (o.when) {
        case kAlways: return true;
        case kAtBoss: return bossFight;
        case kWhenStuck: return stuck && !bossFight;
        case kStuckOrBoss: return bossFight || stuck;
    }
    return false;
}

// Frames the option steers before the policy takes over.
int optionLength(const Option& o) { return std::max(kChunk, o.jumpAt + 1); }

PlayerInput optionInput(PlayDriver& d, const Option& o, int frame) {
    PlayerInput in = policy(d, o.style);
    if (o.usePolicy) return in;
    in.direction = o.direction;
    in.jump = frame == o.jumpAt;
    return in;
}

// How a stretch of play went, seen from its start.
struct Mark {
    int deaths = 0;
    int bossBlood = 0;
    bool bossUp = false;
    float x = 0;
    int blood = 0;
    int shells = 0;
    int lives = 0;
    bool invincible = false;
};

Mark markOf(PlayDriver& d) {
    Mark m;
    m.deaths = d.getDeaths();
    Hero* hero = d.getHero();
    m.x = hero ? hero->getPosition().x : 0;
    m.blood = InGameData::getInstance()->blood;
    m.shells = InGameData::getInstance()->shells;
    m.lives = InGameData::getInstance()->lives;
    m.invincible = hero && hero->isInvincible();
    BaseBoss* boss = d.getBoss();
    m.bossUp = inFight(boss);
    m.bossBlood = boss ? boss->getBlood() : 0;
    return m;
}

// What a lost blood level costs against progress; it drops while the hero
// stands still, so that a hit is taken rather than waiting for ever.
double bloodWeight = 1500;

double scoreOf(PlayDriver& d, const Mark& start, int framesPlayed, float maxX) {
    if (d.isWon()) return 1e9 - framesPlayed;
    const Mark now = markOf(d);
    // At a boss the place does not matter, the means to hurt it do.
    const bool boss = start.bossUp;
    double score = boss ? 0.0 : maxX * 0.5 + now.x * 0.5;
    score += bloodWeight * now.blood + 800.0 * now.lives;
    score += boss ? 250.0 * std::min(now.shells, 15) : 10.0 * std::min(now.shells, 20);
    if (boss && now.invincible) score += 1500;
    // When every option ends in a lost life, the latest one leaves the next
    // decisions the most time to find a way out, whatever else it gains.
    if (now.deaths > start.deaths) score += -1e7 + 2e4 * framesPlayed;
    if (start.bossUp) {
        if (!now.bossUp)
            score += 1e5;
        else
            score += 5000.0 * (start.bossBlood - now.bossBlood);
    }
    return score;
}

struct Trial {
    int option = 0;
    int style = kStyleHunt;
};

// The input of trial t at frame f of its play: the option, then the policy.
PlayerInput trialInput(PlayDriver& d, const Trial& t, int f) {
    const Option& o = kOptions[t.option];
    return f < optionLength(o) ? optionInput(d, o, f) : policy(d, t.style);
}

// What a copy reports of each of its trials.
struct TrialScore {
    int32_t trial;
    double score;
};

// One copy of the world in the tree of a decision's trials. It plays the
// trials of its group while they give the same inputs (the same inputs from
// the same world make the same world, so one play stands for them all); where
// their inputs part, the others go on in forked copies of their own.
class TrialCopy {
public:
    TrialCopy(const std::vector<Trial>& trials, std::vector<int> group, int out)
        : trials_(trials), group_(std::move(group)), out_(out) {}

    // In the copy forked from the run: plays, reports, waits for its forks, ends.
    [[noreturn]] void run(PlayDriver& d) {
        // A trial that saves (a prop used, a win) must not race the others for the file.
        saveFile_ = dataDir + "/trial-" + std::to_string(getpid()) + ".xml";
        engine::UserDefault::getInstance()->setFilePath(saveFile_);
        const double score = play(d);
        engine::UserDefault::getInstance()->waitForWrites();  // nothing lands after the removal
        std::remove(saveFile_.c_str());
        std::remove((saveFile_ + ".bak").c_str());  // a later copy of the same pid must not load it
        std::vector<TrialScore> scores;
        for (int i : group_) scores.push_back({i, score});
        const auto bytes = static_cast<ssize_t>(scores.size() * sizeof(TrialScore));
        const bool sent = write(out_, scores.data(), static_cast<size_t>(bytes)) == bytes;  // one write: never interleaved
        close(out_);
        for (pid_t pid : forks_) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        _exit(sent ? 0 : 1);
    }

private:
    // Plays the trials of the group for a chunk and the policy after it; their score.
    double play(PlayDriver& d) {
        const Mark start = markOf(d);
        float maxX = start.x;
        double sooner = 0;  // a hit on the boss early in the trial is worth a little more
        int bossBlood = start.bossBlood;
        int f = 0;
        for (; f < kChunk + kHorizon; ++f) {
            d.step(nextInput(d, f));
            observe(d);
            if (d.isWon() || d.getDeaths() > start.deaths) break;
            if (Hero* hero = d.getHero()) maxX = std::max(maxX, hero->getPosition().x);
            if (BaseBoss* boss = d.getBoss(); boss && start.bossUp && boss->getBlood() < bossBlood) {
                sooner += 2000.0 * (bossBlood - boss->getBlood()) * (1.0 - static_cast<double>(f) / (kChunk + kHorizon));
                bossBlood = boss->getBlood();
            }
        }
        return scoreOf(d, start, f, maxX) + sooner;
    }

    // The input of frame f for the group; trials that give another one go on
    // in forks (each with the trials giving its input), this copy keeps the
    // first trial's. A fork that fails leaves its trials unscored.
    PlayerInput nextInput(PlayDriver& d, int f) {
        std::vector<PlayerInput> inputs;
        for (int i : group_) inputs.push_back(trialInput(d, trials_[static_cast<size_t>(i)], f));
        std::vector<int> kept;
        std::vector<bool> placed(group_.size(), false);
        for (size_t a = 0; a < group_.size(); ++a) {
            if (placed[a]) continue;
            std::vector<int> members;
            for (size_t b = a; b < group_.size(); ++b)
                if (!placed[b] && inputs[a] == inputs[b]) {
                    placed[b] = true;
                    members.push_back(group_[b]);
                }
            if (a == 0) {
                kept = std::move(members);
                continue;
            }
            const std::string file = handOverSaveFile();
            const pid_t pid = fork();
            if (pid == 0) {
                group_ = std::move(members);
                forks_.clear();
                // The fork's saves go to its own file, which holds what this copy's does.
                engine::UserDefault::getInstance()->moveFile(file);
                saveFile_ = file;
                return inputs[a];
            }
            if (pid > 0) {
                forks_.push_back(pid);  // the file is the fork's to remove
            } else {
                std::remove(file.c_str());
                std::remove((file + ".bak").c_str());
            }
        }
        group_ = std::move(kept);
        return inputs[0];
    }

    // A copy of this copy's save file (and its backup) for a fork to take over.
    std::string handOverSaveFile() {
        engine::UserDefault::getInstance()->waitForWrites();
        const std::string file = saveFile_ + "-" + std::to_string(++handedOver_);
        std::error_code ec;
        for (const char* end : {"", ".bak"})
            if (std::filesystem::is_regular_file(saveFile_ + end, ec))
                std::filesystem::copy_file(saveFile_ + end, file + end, std::filesystem::copy_options::overwrite_existing, ec);
        return file;
    }

    const std::vector<Trial>& trials_;
    std::vector<int> group_;  // indices into trials_
    int out_;
    std::string saveFile_;
    int handedOver_ = 0;
    std::vector<pid_t> forks_;
};

// The trials played at once, in a tree of forked copies of the world.
std::vector<double> runTrials(PlayDriver& d, const std::vector<Trial>& trials) {
    std::vector<double> scores(trials.size(), -1e300);
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return scores;
    std::vector<int> all(trials.size());
    for (size_t i = 0; i < trials.size(); ++i) all[i] = static_cast<int>(i);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        TrialCopy(trials, std::move(all), fds[1]).run(d);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return scores;
    }
    // Every copy writes its scores whole; the pipe ends when the last one has.
    std::vector<char> bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    for (size_t at = 0; at + sizeof(TrialScore) <= bytes.size(); at += sizeof(TrialScore)) {
        TrialScore s;
        std::memcpy(&s, bytes.data() + at, sizeof s);
        if (s.trial >= 0 && static_cast<size_t>(s.trial) < trials.size()) scores[static_cast<size_t>(s.trial)] = s.score;
    }
    return scores;
}

// The option to play next: every option is tried, each followed by the policy
// (at a boss also by the timed hunter), and the best is taken.
int chooseOption(PlayDriver& d, bool stuck) {
    BaseBoss* boss = d.getBoss();
    const bool bossFight = inFight(boss);
    std::vector<int> options;
    for (int i = 0; i < kOptionCount; ++i)
        if (worthTrying(kOptions[i], bossFight, stuck)) options.push_back(i);
    std::vector<Trial> trials;
    for (int i : options) {
        trials.push_back({i, kStyleHunt});
        if (bossFight) trials.push_back({i, kStyleTimed});
    }
    const std::vector<double> outcomes = runTrials(d, trials);
    std::vector<double> scores(static_cast<size_t>(kOptionCount), -1e300);
    for (size_t i = 0; i < trials.size(); ++i) {
        double& best = scores[static_cast<size_t>(trials[i].option)];
        best = std::max(best, outcomes[i]);
    }
    // Ties go to the earlier, plainer option.
    int best = 0;
    for (int i : options)
        if (scores[static_cast<size_t>(i)] > scores[static_cast<size_t>(best)] + 1e-6) best = i;
    if (debugging()) {
        Hero* h = d.getHero();
        std::printf("  %ld (%.1f,%.1f v%d hs%.0f vs%.0f):", d.getFrames(), h->getPosition().x, h->getPosition().y,
                    h->getVerDirection(), h->getHorSpeed(), h->getVerSpeed());
        if (boss) {
            const engine::Rect b = boss->getBoundingRect();
            std::printf(" B(%.0f,%.0f %s%s %.0fx%.0f)", boss->getPositionX(), b.getMinY(), boss->isHurt() ? "H" : "",
                        boss->getCurrentMovement().c_str(), b.size.width, b.size.height);
        }
        for (int i : options) std::printf(" %.0f", scores[static_cast<size_t>(i)]);
        std::printf(" -> %s\n", kOptions[best].name);
    }
    return best;
}

std::string where(PlayDriver& d) {
    char text[200];
    Hero* hero = d.getHero();
    const engine::Vec2 p = hero ? hero->getPosition() : engine::Vec2::ZERO;
    const InGameData* run = InGameData::getInstance();
    std::snprintf(text, sizeof text, "piece %d, column %d, row %d, lives %d, blood %d, shells %d, gold %d, props %d/%d/%d",
                  GameMapHandler::getInstance()->getPieceIndex(), static_cast<int>(p.x / kCell),
                  static_cast<int>(p.y / kCell), run->lives, run->blood, run->shells,
                  GameData::getInstance()->getPlayerGold(), GameData::getInstance()->getPropCountByIndex(0),
                  GameData::getInstance()->getPropCountByIndex(1), GameData::getInstance()->getPropCountByIndex(2));
    return text;
}

double seconds(long frames) { return static_cast<double>(frames) * PlayDriver::kFrameTime; }
double seconds(const PlayDriver& d) { return d.getSeconds(); }

int play(int map, uint64_t seed, AutoplayPlan* record, const AutoplayPlan* replay, long maxFrames, bool windowSteps) {
    // Nothing carries over from an earlier run in this process.
    noProgress = false;
    watch = BossWatch();
    bloodWeight = 1500;
    size_t nextChoice = 0;
    PlayDriver d;
    d.setWindowSteps(windowSteps);
    if (!d.start(map, seed)) {
        std::printf("map %d failed: the play scene did not start\n", map);
        return 1;
    }
    std::printf("autopilot: map %d, seed %llu\n", map, static_cast<unsigned long long>(seed));
    const auto wallStart = std::chrono::steady_clock::now();
    float bestX = 0;
    long bestAt = 0;
    int lastBossPiece = -1;
    int lastBossBlood = 0;
    bool fighting = false;
    int fightingId = 0;
    long nextReport = kReportEvery;
    while (true) {
        if (d.isWon()) {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf("(%.1f s of wall time)\n", wall);
            std::printf("map %d won in %.1f s game time, %ld frames, %d deaths\n", map, seconds(d),
                        d.getFrames(), d.getDeaths());
            if (record) {
                record->frames = d.getFrames();
                record->deaths = d.getDeaths();
            }
            if (replay && (d.getFrames() != replay->frames || d.getDeaths() != replay->deaths)) {
                std::printf("map %d failed: the replay differs from the recorded run (%ld frames, %d deaths)\n",
                            map, replay->frames, replay->deaths);
                return 1;
            }
            return 0;
        }
        if (d.isReliveOffered()) {
            if (d.canBuyRelive() && d.buyRelive()) {
                std::printf("%7.1f s  last life lost; relive bought with gold (%s)\n", seconds(d),
                            where(d).c_str());
                continue;
            }
            d.refuseRelive();
            std::printf("map %d failed: the last life was lost at %s after %.1f s, %d deaths; too little gold for a relive\n",
                        map, where(d).c_str(), seconds(d), d.getDeaths());
            return 1;
        }
        if (maxFrames > 0 && d.getFrames() >= maxFrames) {
            // Left as a player leaves from the pause panel.
            RunRecorder::getInstance()->noteInput(ReplayInput::Leave);
            RunRecorder::getInstance()->endRun(ReplayResult::Left);
            std::printf("map %d stopped after %ld frames, %d deaths\n", map, d.getFrames(), d.getDeaths());
            return 0;
        }
        if (d.getFrames() >= kFrameLimit) {
            std::printf("map %d failed: not won after %.0f s of game time (%s)\n", map, seconds(d),
                        where(d).c_str());
            return 1;
        }
        Hero* hero = d.getHero();
        if (!d.isPlayable() || !hero || !hero->isLive()) {
            d.step(PlayerInput());
            continue;
        }
        const int deathsBefore = d.getDeaths();
        noProgress = d.getFrames() - bestAt > kStuckFrames;
        int choice = 0;
        if (replay) {
            if (nextChoice >= replay->choices.size()) {
                std::printf("map %d failed: the plan ended after %zu choices at %s\n", map, nextChoice,
                            where(d).c_str());
                return 1;
            }
            choice = replay->choices[nextChoice++];
            if (choice < 0 || choice >= kOptionCount) {
                std::printf("map %d failed: the plan holds an unknown option %d\n", map, choice);
                return 1;
            }
        } else {
            choice = chooseOption(d, noProgress);
        }
        if (record) record->choices.push_back(choice);
        // The whole option, so that a jump it was scored on is made.
        const int length = optionLength(kOptions[choice]);
        for (int f = 0; f < length && !d.isWon(); ++f) {
            const int heroBlood = InGameData::getInstance()->blood;
            d.step(optionInput(d, kOptions[choice], f));
            observe(d);
            BaseBoss* b = d.getBoss();
            Hero* h = d.getHero();
            // Every hit on the boss and on the hero, to see where a fight's time goes.
            if (debugging() && b && h && b->getBossState() == BaseBoss::kStateActive) {
                if (watch.hitFrame == d.getFrames())
                    std::printf("  hit %ld: boss at %.0f, hero at %.0f,%.0f, %s\n", d.getFrames(), b->getPositionX(),
                                h->getPosition().x, h->getBoundingRect().getMinY(), watch.trodden ? "trodden" : "shot");
                if (InGameData::getInstance()->blood < heroBlood)
                    std::printf("  hurt %ld: boss at %.0f%s, hero at %.0f,%.0f\n", d.getFrames(), b->getPositionX(),
                                b->isHurt() ? " (flashing)" : "", h->getPosition().x, h->getBoundingRect().getMinY());
            }
        }
        if (d.getDeaths() > deathsBefore)
            std::printf("%7.1f s  hero died (%s)\n", seconds(d), where(d).c_str());

        if (Hero* h = d.getHero()) {
            if (h->getPosition().x > bestX + kCell) {
                bestX = h->getPosition().x;
                bestAt = d.getFrames();
            }
        }
        bloodWeight = std::max(200.0, 1500.0 - 4.0 * static_cast<double>(d.getFrames() - bestAt - 60));
        BaseBoss* boss = d.getBoss();
        const int piece = GameMapHandler::getInstance()->getPieceIndex();
        if (fighting && !inFight(boss)) {
            fighting = false;
            std::printf("%7.1f s  boss %d beaten (%s)\n", seconds(d), fightingId, where(d).c_str());
        }
        if (inFight(boss)) {
            fighting = true;
            fightingId = boss->getBossId();
            bestAt = d.getFrames();  // a boss fight stands still on purpose
            if (piece != lastBossPiece) {
                lastBossPiece = piece;
                lastBossBlood = boss->getBlood();
                std::printf("%7.1f s  boss %d (%s)\n", seconds(d), boss->getBossId(), where(d).c_str());
            }
            if (boss->getBlood() != lastBossBlood && debugging()) {
                lastBossBlood = boss->getBlood();
                std::printf("%7.1f s  boss %d blood %d of %d\n", seconds(d), boss->getBossId(),
                            boss->getBlood(), boss->getMaxBlood());
            }
        }
        if (d.getFrames() - bestAt > kStallFrames) {
            std::printf("map %d failed: no progress for %.0f s at %s\n", map, seconds(kStallFrames), where(d).c_str());
            return 1;
        }
        if (d.getFrames() >= nextReport) {
            nextReport += kReportEvery;
            std::printf("%7.1f s  %s\n", seconds(d), where(d).c_str());
        }
    }
}

int run(int map, uint64_t seed, AutoplayPlan* record, const AutoplayPlan* replay,
        const std::vector<std::string>* files = nullptr, const AutoplayOptions& options = AutoplayOptions()) {
    if (map < 0 || map >= GameData::kMapCount) {
        std::printf("map %d failed: there is no such map (0 to %d)\n", map, GameData::kMapCount - 1);
        return 1;
    }
    std::unique_ptr<engine::Platform> platform = engine::createNullPlatform();
    engine::PlatformConfig config;
    if (!platform->init(config)) {
        std::printf("map %d failed: the headless driver did not start\n", map);
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setAnimationInterval(PlayDriver::kFrameTime);

    // Fresh player data, so that the run depends on map and seed alone.
    std::error_code ec;
    char pattern[] = "/tmp/cloudstep-autoplay-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        std::printf("map %d failed: no temporary folder for the player data\n", map);
        platform->shutdown();
        return 1;
    }
    dataDir = dir;
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::UserDefault::resetInstance();
    engine::UserDefault::getInstance()->setFilePath(std::string(dir) + "/UserDefault.xml");
    releaseGameSingletons();
    QZTextManager::getInstance()->loadQZStringData();

    if (record) *record = AutoplayPlan();
    if (files) CustomRun::getInstance()->start(map, *files, CustomRun::Origin::MY_LEVELS);
    int result = play(map, seed, record, replay, options.maxFrames, options.windowSteps);
    CustomRun::getInstance()->end();
    if (!options.recordPath.empty()) {
        // A failed run is kept too: its replay shows where it went wrong.
        RunRecorder* recorder = RunRecorder::getInstance();
        if (recorder->isRecording() && !recorder->hasEnded()) {
            recorder->noteInput(ReplayInput::Leave);
            recorder->endRun(ReplayResult::Left);
        }
        std::string error;
        const ReplayData* run = recorder->getLastRun();
        if (!run || !run->save(options.recordPath, &error)) {
            std::printf("map %d: the replay was not written: %s\n", map, run ? error.c_str() : "nothing recorded");
            result = 1;
        }
    }

    // The player data saves itself as it goes: let it go before its folder.
    releaseGameSingletons();
    engine::UserDefault::resetInstance();
    platform->shutdown();
    std::filesystem::remove_all(dir, ec);
    return result;
}

}  // namespace

int runAutoplay(int map, uint64_t seed) { return run(map, seed, nullptr, nullptr); }

int runAutoplay(int map, uint64_t seed, AutoplayPlan* record) { return run(map, seed, record, nullptr); }

int replayAutoplay(int map, uint64_t seed, const AutoplayPlan& plan) { return run(map, seed, nullptr, &plan); }

int runAutoplayPieces(int map, const std::vector<std::string>& files, uint64_t seed) {
    if (files.empty()) {
        std::printf("map %d failed: no level files to play\n", map);
        return 1;
    }
    return run(map, seed, nullptr, nullptr, &files);
}

int runAutoplay(int map, uint64_t seed, const AutoplayOptions& options) {
    return run(map, seed, nullptr, nullptr, nullptr, options);
}
