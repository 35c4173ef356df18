// Replays are shared as files: no content may crash the reader, and what it
// accepts must write back to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/replay/ReplayData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayData replay;
    std::string error;
    if (!replay.decode(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
    ReplayData again;
    if (!again.decode(replay.encode(), error) || !(again == replay)) std::abort();
    (void)replay.playedFrames();
    (void)replayOutcomeLine(replay);
    return 0;
}
