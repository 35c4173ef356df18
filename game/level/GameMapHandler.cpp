/*
 * Streams a level as a strip of pieces laid side by side, reading the next file when the walk
 * reaches the end of the strip and dropping pieces left far behind. resetMap() has to come first:
 * it clears the strip, works out the sizes and reads the first piece. From then on
 * getNextMapNodes() moves lineIndex_ forward and hands out the nodes of the columns it passes, and
 * the scroll and hero limits follow from lineIndex_. Cell queries count columns from the start of
 * the whole strip and are put to the pieces still held.
 */
#include "game/level/GameMapHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/loop/Director.h"
#include "game/data/GameData.h"
#include "game/level/CustomRun.h"
#include "game/level/QZMapReader.h"

namespace {

std::unique_ptr<GameMapHandler>& instanceSlot() {
    static std::unique_ptr<GameMapHandler> instance;
    return instance;
}

}  // namespace

GameMapHandler* GameMapHandler::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new GameMapHandler());
    return slot.get();
}

// Pointers from getInstance() are dead after this; the next call builds a new handler, which needs
// its own resetMap().
void GameMapHandler::releaseInstance() { instanceSlot().reset(); }

GameMapHandler::~GameMapHandler() = default;

int GameMapHandler::getPieceCount(int mapIndex) {
    return isMapIndex(mapIndex) ? kPieceCounts[mapIndex] : 0;
}

int GameMapHandler::pieceCount() const {
    const CustomRun* run = CustomRun::getInstance();
    return run->isActive() ? run->getPieceCount() : getPieceCount(mapIndex_);
}

void GameMapHandler::resetMap() {
    mapIndex_ = GameData::getInstance()->getMapIndex();
    pieceIndex_ = 0;
    mapDatas_.clear();
    allPiecesRead_ = false;
    mapMinY_ = 0;
    lastPieceIsBoss_ = false;
    gridWidth_ = gridHeight_ = kCellSize;
    maxGridCountY_ = 0;
    totalGridCountX_ = 0;
    // A handler reused for another run must not start with the old view.
    lineIndex_ = 0;
    bossBeaten_ = false;
    tallPieceGridCountX_ = 0;
    viewSize_ = engine::Director::getInstance()->getWinSize();
    // Rounded up so that a partly visible column counts: a view 1000 wide with cells of 64 gives
    // 15.6, hence 16.
    gridCountX_ = static_cast<int>(std::ceil(viewSize_.width / gridWidth_));
    readNextMapPiece();
}

engine::Size GameMapHandler::getViewSize() const {
    return viewSize_.width > 0 ? viewSize_ : engine::Director::getInstance()->getWinSize();
}

void GameMapHandler::readNextMapPiece() {
    // A boss piece holds the strip back: nothing after it is read until bossBeaten_ is set.
    if (lastPieceIsBoss_ && !bossBeaten_) return;
    if (allPiecesRead_ || pieceIndex_ >= pieceCount()) return;

    QZMapReader* reader = QZMapReader::getInstance();
    const CustomRun* run = CustomRun::getInstance();
    if (run->isActive()) {
        // A player's piece has no variants.
        const std::string& file = run->getFiles()[static_cast<size_t>(pieceIndex_)];
        if (MapData* piece = reader->readMapData(file.c_str())) {
            addPiece(piece);
        } else {
            engine::log("GameMapHandler: level file %s is missing or damaged; the run ends here", file.c_str());
            allPiecesRead_ = true;
        }
        return;
    }
    // Variant 0 is the fallback when the drawn one cannot be read.
    const int variant = engine::Random::nextInt(0, 2);
    const std::string chosen = QZMapReader::mapFileName(mapIndex_, pieceIndex_, variant);
    MapData* piece = reader->readMapData(chosen.c_str());
    if (!piece) {
        const std::string fallback = QZMapReader::mapFileName(mapIndex_, pieceIndex_, 0);
        // Pieces with one variant are by design; a variant there but unreadable is damage.
        if (variant != 0 && engine::FileUtils::getInstance()->isFileExist(chosen))
            engine::log("GameMapHandler: level file %s is damaged; using %s", chosen.c_str(), fallback.c_str());
        piece = reader->readMapData(fallback.c_str());
        if (!piece) {
            // A damaged install: end the strip at the last good piece.
            engine::log("GameMapHandler: level file %s is missing or damaged; the map ends here", fallback.c_str());
            allPiecesRead_ = true;
            return;
        }
    }
    addPiece(piece);
}

void GameMapHandler::addPiece(MapData* piece) {
    // The tallest piece so far sets the lower scroll limit, and dropping it later does not undo
    // that. With a view 640 high, 12 rows of 64 make 768, so mapMinY_ is -128.
    if (static_cast<float>(piece->gridCountY) > maxGridCountY_) {
        maxGridCountY_ = static_cast<float>(piece->gridCountY);
        mapMinY_ = getViewSize().height - maxGridCountY_ * gridHeight_;
        tallPieceGridCountX_ = piece->gridCountX;
    }
    lastPieceIsBoss_ = piece->isBossMap;
    if (lastPieceIsBoss_) bossBeaten_ = false;
    // The piece starts where the strip ended, so its column is set before the total grows: after
    // 30 columns, a piece of 20 starts at 30 and the total becomes 50.
    piece->setMapLineIndex(static_cast<int>(totalGridCountX_));
    totalGridCountX_ += static_cast<float>(piece->gridCountX);
    mapDatas_.pushBack(piece);
    ++pieceIndex_;
    if (pieceIndex_ >= pieceCount()) allPiecesRead_ = true;
}

engine::RefVector<MapNodeData> GameMapHandler::getNextMapNodes(int toLine) {
    engine::RefVector<MapNodeData> result;
    if (lineIndex_ >= toLine) return result;

    auto append = [&result](engine::RefVector<MapNodeData>&& nodes) {
        for (MapNodeData* node : nodes) result.pushBack(node);
    };

    // The list shrinks (drops) and grows (reads) during the walk.
    size_t i = 0;
    while (i < mapDatas_.size()) {
        // Holds a reference, so the piece outlives its removal from the list until this pass ends.
        engine::RefPtr<MapData> piece = mapDatas_[i];
        if (piece->isOutOfScreen(lineIndex_ - gridCountX_ - kDropDistance)) {
            // Listeners first, while the piece and its entities still exist.
            const std::vector<ListenerEntry> listeners = deleteListeners_;
            for (const ListenerEntry& e : listeners) e.listener->mapdeleteHandler(piece.get());
            mapDatas_.erase(i);
            // No step forward: the erase has moved the next piece into slot i.
            continue;
        }
        // Negative when toLine falls inside this piece. Otherwise the piece is emptied and the
        // walk goes on: with toLine 32 and an overflow of 3, nodes are asked for up to 30 and
        // lineIndex_ becomes 29.
        const int overflow = piece->getOverflowCount(toLine);
        if (overflow < 0) {
            append(piece->getNextMapNodes(toLine));
            lineIndex_ = toLine;
        } else {
            append(piece->getNextMapNodes(toLine - overflow + 1));
            lineIndex_ = toLine - overflow;
            // A piece read here lands at the end of the list, so this same loop goes on into it.
            // If none is added, lineIndex_ stays at the strip's end and the limits below stop
            // there too.
            if (i + 1 == mapDatas_.size() && pieceIndex_ < pieceCount()) readNextMapPiece();
        }
        ++i;
    }
    return result;
}

float GameMapHandler::getMapMinX() const { return gridWidth_ * static_cast<float>(gridCountX_ - lineIndex_); }

float GameMapHandler::getMapMaxX() const {
    return std::min(0.0f, -gridWidth_ * static_cast<float>(lineIndex_ - gridCountX_ - kScrollBack));
}

float GameMapHandler::getHeroMaxX() const { return gridWidth_ * static_cast<float>(lineIndex_); }

float GameMapHandler::getHeroMinX() const {
    return gridWidth_ * static_cast<float>(lineIndex_ - gridCountX_ - kScrollBack);
}

// kEmptyCell from a piece means it has no answer and the next one is asked. If none has, the
// result is 0.
int GameMapHandler::getMapStateByGridXY(int x, int y) const {
    if (x < 0 || y < 0) return MapData::kEmptyCell;
    for (const MapData* piece : mapDatas_) {
        const int state = piece->getMapBlockState(x, y);
        if (state != MapData::kEmptyCell) return state;
    }
    return 0;
}

// Lists what can be passed through, so a new node type blocks until it is added here.
bool GameMapHandler::isBlock(int x, int y) const {
    const int s = getMapStateByGridXY(x, y);
    return !(s == MapData::kEmptyCell || s == MapData::kFreeCell || s == NODE_PLAIN_PROP || s == NODE_PROP || s == NODE_ENEMY || s == NODE_BOSS);
}

bool GameMapHandler::isStaticBlock(int x, int y) const {
    const int s = getMapStateByGridXY(x, y);
    return isStaticBlockType(s);
}

void GameMapHandler::setMapStateByGridXY(int x, int y, int value) {
    if (x < 0 || y < 0) return;
    for (MapData* piece : mapDatas_) piece->setMapBlockState(x, y, value);
}

void GameMapHandler::clearMapStateByGridXY(int x, int y) {
    if (x < 0 || y < 0) return;
    for (MapData* piece : mapDatas_)
        if (piece->getMapBlockState(x, y) != MapData::kEmptyCell) piece->clearMapBlockState(x, y);
}

void GameMapHandler::addMapDeleteListener(MapDeleteListener* listener) {
    if (!listener) return;
    // A listener that is also a Ref is kept alive until it is removed. For others the cast gives
    // null and only the bare pointer is stored, so they must remove themselves before they are
    // destroyed.
    deleteListeners_.push_back({listener, engine::RefPtr<engine::Ref>(dynamic_cast<engine::Ref*>(listener))});
}

void GameMapHandler::removeMapDeleteListener(MapDeleteListener* listener) {
    auto it = std::find_if(deleteListeners_.begin(), deleteListeners_.end(),
                           [&](const ListenerEntry& e) { return e.listener == listener; });
    if (it == deleteListeners_.end()) return;
    ListenerEntry gone = std::move(*it);  // released once the list is consistent
    deleteListeners_.erase(it);
}
