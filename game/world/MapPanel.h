#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/scene/Scene.h"
#include "game/level/MapDeleteListener.h"
#include "game/world/BlockCells.h"
#include "game/world/ColumnBuckets.h"
#include "game/world/MapWorld.h"
#include "game/world/MoveDir.h"

namespace engine {
class ParticleSystem;
}  // namespace engine
class BaseBoss;
class BaseNpc;
class Bullet;
class CustomBlock;
class FootBoard;
class Hero;
class MapAdorment;
class MapBlock;
class MapData;
class MapNodeData;
class MapPanelHost;
class MovingProp;
class ParabolaShell;
class PropEntity;

// The world of the play scene: the hero, every entity of the stretch of map in
// memory and every projectile, run once per frame by dealScheduler. It scrolls
// after the hero, turns the nodes of newly reached columns into entities and
// removes those of pieces the streamer drops. Entities reach it through
// MapWorld; the play scene through MapPanelHost.
class MapPanel : public engine::Layer, public MapDeleteListener, public MapWorld {
public:
    // Action tag of the repeating prop drop of a boss fight.
    static constexpr int kBossPropActionTag = 1022361;
    // z-order of the black flash after a boss that is not the end boss.
    static constexpr int kBossFlashZ = 10000;

    // host may be null (every call to the play scene is then skipped).
    static MapPanel* create(MapPanelHost* host = nullptr);
    MapPanel();
    ~MapPanel() override;
    bool init() override;
    bool init(MapPanelHost* host);
    void onEnter() override;
    void onExit() override;

    // ---- the frame (MapPanel.cpp) ----
    void dealScheduler(float dt);
    void move();

    // ---- nodes, removal, shots, effects (MapPanelNodes.cpp) ----
    void resetMapData();
    void addMapNodes(int toLine);
    void mapdeleteHandler(MapData* piece) override;
    void startCreateProp();
    void setBossBlood();
    // Where a boss's health bar (beside its head) stands on a screen of that
    // size (the replay keeps its own texts out of it).
    static engine::Rect bossBarArea(const engine::Size& win, float maxBlood, const engine::Size& head,
                                    const engine::Size& panel);
    void checkBossBlood() override;
    void checkBubbles();
    void heroShoot();
    // ---- the player's shot and props, as the rules allow them (MapPanelNodes.cpp) ----
    static constexpr int kShellsPerProp = 5;
    // A shot may be fired by a big hero (blood 2 or more) with a shell left.
    static bool mayHeroShoot();
    // The player's shot: false when it may not be fired. A shot the hero then
    // refuses (a shot's recoil) still costs its shell.
    bool playerShoot();
    // Whether any of prop index (0 add blood, 1 invincible, 2 add shell) is left.
    static bool hasProp(int index);
    // The player uses prop index: false when none is left or it would do
    // nothing (full blood, already invincible, the shells full).
    bool playerUseProp(int index);
    void delayAddHeroShell(engine::Node* node, Bullet* bullet);
    void addNpc(BaseNpc* npc) override;
    void addNpcBullet(Bullet* bullet, int z) override;
    void addNpcShell(ParabolaShell* shell) override;
    void addProp(MovingProp* prop) override;
    void removeProp(MovingProp* prop) override;
    void removeStaticProp(PropEntity* prop) override;
    void removeFootboard(FootBoard* board) override;
    int getNpcNum() const override { return static_cast<int>(npcs_.size()); }
    void addJumpEffect();
    void addTouchdownEffect();
    void animEndCallback(engine::Node* node);
    void goldRelive(bool pay);

    Hero* getHero() override { return hero_.get(); }
    BaseBoss* getBoss() const { return boss_.get(); }
    MapPanelHost* getHost() const { return host_; }
    engine::Vec2 getMapPoint() const { return engine::Vec2(mapX_, mapY_); }

    // Read-only views for the play layer, tests and tools.
    const engine::RefVector<MapAdorment>& getAdornments() const { return adornments_; }
    const engine::RefVector<CustomBlock>& getCustomBlocks() const { return customBlocks_; }
    const engine::RefVector<MapBlock>& getBlocks() const { return blocks_; }
    const engine::RefVector<FootBoard>& getFootBoards() const { return footBoards_; }
    const engine::RefVector<PropEntity>& getStaticProps() const { return staticProps_; }
    const engine::RefVector<BaseNpc>& getNpcs() const { return npcs_; }
    const engine::RefVector<Bullet>& getNpcBullets() const { return npcBullets_; }
    const engine::RefVector<ParabolaShell>& getNpcShells() const { return npcShells_; }
    const engine::RefVector<Bullet>& getHeroBullets() const { return heroBullets_; }
    const engine::RefVector<MovingProp>& getMovingProps() const { return movingProps_; }
    const engine::RefVector<MapBlock>& getStoodBlocks() const { return stoodBlocks_; }
    const engine::RefVector<engine::ParticleSystem>& getBubbles() const { return bubbles_; }
    int getBubbleCount() const { return bubbleCount_; }
    engine::Node* getBossBloodBar() const { return bossBloodBar_.get(); }
    engine::Node* getBossBloodPre() const { return bossBloodPre_.get(); }
    float getBossBloodWidth() const { return bossBloodWidth_; }

    // What the block pass of the last frame counted (tests and tools).
    struct BlockPassResult {
        int horContacts = 0;
        int verContacts = 0;
        CollisionDir hor = COLLISION_NONE;
        CollisionDir ver = COLLISION_NONE;
        bool corner = false;
        bool landed = false;
    };
    const BlockPassResult& getLastBlockPass() const { return lastBlockPass_; }

    // Hero drawing order of a map.
    static int heroZOrderOfMap(int mapIndex);

private:
    // What the hero's contacts of one frame are judged on: its grid extents,
    // box and direction before the roll-backs, and its displacement.
    struct HeroFrame {
        int minGX = 0, maxGX = 0, minGY = 0, maxGY = 0;
        engine::Rect box;
        MoveDir hor = MOVE_NONE;
        float dx = 0, dy = 0;
    };
    // The phases of one frame, in their order.
    void moveHero(float dt);
    void runMovingProps(float dt);
    void flyShots(float dt);
    void removeSpentShots();
    void removeBrokenBlocks();
    HeroFrame heroFrame() const;
    void releaseStoodBlocks(const HeroFrame& f);
    void customBlockContacts(const HeroFrame& f);
    void footBoardContacts(const HeroFrame& f);
    void checkFreeFall(const HeroFrame& f, const BlockPassResult& pass);
    void commitHero(const HeroFrame& f, const BlockPassResult& pass);
    void runFootBoards(float dt);
    void runStaticProps(const HeroFrame& f, float dt);
    void shotsAgainstBlocks();
    void runBoss(float dt);
    void runNpcs(float dt);
    void heroContacts(const HeroFrame& f);
    void heroShotsAgainstTargets();
    void shotsAgainstHero();

    // The first block, in list order, of cell (cx, cy) that holds the point.
    MapBlock* blockHitBy(const engine::Vec2& point, int cx, int cy) const;
    void bucketActiveNpcs();
    void removeBlockAt(size_t index);
    BlockPassResult blockPass(int minGX, int maxGX, int minGY, int maxGY, const engine::Rect& box, float dx,
                              float dy);
    void attackHeadBlocks();
    void treadFootBlocks();
    void bossDied();
    void removeAllNpcs();
    void removeBossBlood();
    void addSmoke(const char* animation, int frames);
    // Index of the first block whose column may be `column` or more: blocks
    // come in column order, so a walk from there sees every block it would
    // have answered for. 0 when the order was ever broken.
    size_t firstBlockFrom(int column) const;
    void addBlock(MapBlock* block);
    // A hit that lands now, or after delay seconds as an action of the panel.
    void hitAfter(float delay, std::function<void()> hit);

    engine::RefVector<MapAdorment> adornments_;
    engine::RefVector<CustomBlock> customBlocks_;
    engine::RefVector<MapBlock> blocks_;
    engine::RefVector<FootBoard> footBoards_;
    engine::RefVector<PropEntity> staticProps_;
    engine::RefVector<BaseNpc> npcs_;
    engine::RefVector<Bullet> npcBullets_;
    engine::RefVector<ParabolaShell> npcShells_;
    engine::RefVector<Bullet> heroBullets_;
    engine::RefVector<MovingProp> movingProps_;
    engine::RefVector<MapBlock> stoodBlocks_;
    engine::RefPtr<Hero> hero_;
    engine::RefPtr<BaseBoss> boss_;
    float mapX_ = 0;
    float mapY_ = 0;
    engine::RefVector<engine::ParticleSystem> bubbles_;
    int32_t bubbleCount_ = 0;
    engine::RefPtr<engine::Node> bossHead_;
    engine::RefPtr<engine::Node> bossBloodPanel_;
    engine::RefPtr<engine::Node> bossBloodPre_;
    engine::RefPtr<engine::Node> bossBloodBar_;
    float bossBloodWidth_ = 0;
    float bossBloodBarWidth_ = 0;

    MapPanelHost* host_ = nullptr;  // the play scene; it outlives the panel
    // Work lists of the block pass, kept to spare allocations.
    engine::RefVector<MapBlock> headBlocks_;
    engine::RefVector<MapBlock> footBlocks_;
    BlockPassResult lastBlockPass_;
    bool blocksInColumnOrder_ = true;
    // Broad phase: the blocks by cell, kept with `blocks_`; the active enemies
    // by column, filled for the hero's shots of a frame.
    BlockCells blockCells_;
    ColumnBuckets npcBuckets_;
    std::vector<uint32_t> nearNpcs_;
    uint64_t removableSeen_ = 0;  // MapBlock::getRemovableCount() at the last look
};
