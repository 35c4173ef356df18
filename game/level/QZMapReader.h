#pragma once
#include <cstddef>
#include <string>

#include "game/level/MapData.h"

// Turns a level file ("maps/map_%d_%d_%d.qzmap", JSON) into a MapData.
class QZMapReader {
public:
    static QZMapReader* getInstance();
    static void releaseInstance();

    // Autoreleased piece, or null for a missing, empty or unparsable file or a
    // root that is not an object.
    MapData* readMapData(const char* path);
    // The same for text already in memory.
    MapData* readMapDataFromString(const char* text, size_t length);

    // "maps/map_<map>_<piece>_<variant>.qzmap".
    static std::string mapFileName(int mapIndex, int pieceIndex, int variant);

private:
    QZMapReader() = default;
};
