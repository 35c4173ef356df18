#pragma once
#include <cstdint>

namespace engine {

// The engine clock: seconds of game time, advanced by the Director's frame step
// (real time in a window, a fixed step headless), so everything that reads it is
// deterministic in a headless run.
class Clock {
public:
    static double now();            // seconds since start
    static int64_t nowMillis();     // milliseconds since start
    static void advance(double seconds);
    static void reset(double seconds = 0);
};

}  // namespace engine
