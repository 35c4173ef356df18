/*
 * Keeps one game time for the whole program, moved only by advance() and reset().
 */
#include "engine/core/Clock.h"

#include <cmath>

namespace engine {

namespace {
double g_now = 0;
}

double Clock::now() { return g_now; }
// The small addend absorbs rounding: 1.005 * 1000 comes out just under 1005 and would floor to
// 1004.
int64_t Clock::nowMillis() { return static_cast<int64_t>(std::floor(g_now * 1000.0 + 1e-6)); }
void Clock::advance(double seconds) {
    // Time never runs backwards here; only reset() can set it back.
    if (seconds > 0) g_now += seconds;
}
void Clock::reset(double seconds) { g_now = seconds; }

}  // namespace engine
