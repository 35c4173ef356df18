#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "game/level/MapData.h"
#include "game/level/MapDeleteListener.h"
#include "game/level/MapFacts.h"

// Streams the pieces of the map being played as one strip of columns, hands out
// the nodes of newly reached columns, drops pieces far behind the view and
// answers grid queries over the pieces in memory.
class GameMapHandler {
public:
    static constexpr int kMapCount = ::kMapCount;
    // Columns a piece may fall behind the left edge of the view before it is dropped.
    static constexpr int kDropDistance = 30;
    // Columns the view may scroll back behind the left edge of the furthest view.
    static constexpr int kScrollBack = 32;

    static GameMapHandler* getInstance();
    static void releaseInstance();
    ~GameMapHandler();

    // Number of level files of a map; 0 for an unknown map.
    static int getPieceCount(int mapIndex);

    // Starts the map chosen in the player data and reads its first piece.
    void resetMap();
    // Reads the next piece unless a boss piece is waiting for its boss, or the
    // map is complete. A piece missing in its random variant falls back to
    // variant 0; when that is missing too the map ends with the last piece read.
    void readNextMapPiece();
    // The nodes of all columns before toLine not yet handed out, in column order.
    engine::RefVector<MapNodeData> getNextMapNodes(int toLine);

    int getMaxLineIndexOnScreen() const { return lineIndex_; }
    int getGridCountX() const { return gridCountX_; }
    // The view the run is played in, in points: the visible size when the map
    // was reset. The world's rules (streaming, scrolling, the hero's reach,
    // shots leaving the screen) use it for the whole run, whatever the window
    // does meanwhile; before any reset, the visible size.
    engine::Size getViewSize() const;

    float getMapMinX() const;
    float getMapMaxX() const;
    float getMapMinY() const { return mapMinY_; }
    float getMapMaxY() const { return 0.0f; }
    float getHeroMaxX() const;
    float getHeroMinX() const;

    int getMapStateByGridXY(int x, int y) const;
    bool isBlock(int x, int y) const;
    bool isStaticBlock(int x, int y) const;
    void setMapStateByGridXY(int x, int y, int value);
    void clearMapStateByGridXY(int x, int y);

    void addMapDeleteListener(MapDeleteListener* listener);
    void removeMapDeleteListener(MapDeleteListener* listener);

    float getGridWidth() const { return gridWidth_; }
    float getGridHeight() const { return gridHeight_; }
    float getMaxGridCountY() const { return maxGridCountY_; }
    float getTotalGridCountX() const { return totalGridCountX_; }
    int getTallPieceGridCountX() const { return tallPieceGridCountX_; }
    bool isLastPieceBoss() const { return lastPieceIsBoss_; }
    bool isBossBeaten() const { return bossBeaten_; }
    void setBossBeaten(bool beaten) { bossBeaten_ = beaten; }
    int getMapIndex() const { return mapIndex_; }
    int getPieceIndex() const { return pieceIndex_; }
    bool isAllPiecesRead() const { return allPiecesRead_; }
    const engine::RefVector<MapData>& getMapDatas() const { return mapDatas_; }

    // Pieces of the map being played: its level files, or a custom run's.
    int pieceCount() const;

private:
    GameMapHandler() = default;
    void addPiece(MapData* piece);

    struct ListenerEntry {
        MapDeleteListener* listener = nullptr;
        engine::RefPtr<engine::Ref> keeper;  // null for a listener that is not a Ref
    };

    float gridWidth_ = kCellSize;
    float gridHeight_ = kCellSize;
    float maxGridCountY_ = 0;
    float totalGridCountX_ = 0;
    float mapMinY_ = 0;
    int tallPieceGridCountX_ = 0;
    bool lastPieceIsBoss_ = false;
    bool bossBeaten_ = false;
    int mapIndex_ = 0;
    int pieceIndex_ = 0;
    engine::RefVector<MapData> mapDatas_;
    bool allPiecesRead_ = false;
    int gridCountX_ = 0;
    engine::Size viewSize_{0, 0};
    int lineIndex_ = 0;
    std::vector<ListenerEntry> deleteListeners_;
};
