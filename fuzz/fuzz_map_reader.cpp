// Level files may come from a damaged install or a hand edit: no input may make
// the reader, or the piece it builds, read or write out of bounds.
#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "game/level/QZMapReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        engine::RefPtr<MapData> piece =
            QZMapReader::getInstance()->readMapDataFromString(reinterpret_cast<const char*>(data), size);
        if (piece) {
            // Use the piece the way the streamer and the map panel do.
            piece->setMapLineIndex(7);
            int sum = 0;
            for (int x = 0; x <= piece->endLineIndex + 1; ++x)
                for (int y = -1; y <= piece->gridCountY; ++y) sum += piece->getMapBlockState(x, y);
            piece->setMapBlockState(7, 0, 1);
            piece->clearMapBlockState(piece->endLineIndex - 1, piece->gridCountY - 1);
            for (int line = 7; line <= piece->endLineIndex; line += 3) {
                for (MapNodeData* node : piece->getNextMapNodes(line)) sum += node->type + static_cast<int>(node->gridX);
            }
            (void)piece->getOverflowCount(sum);
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
