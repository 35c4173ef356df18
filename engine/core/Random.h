#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seeded random source of the game, so a headless run can be replayed.
class Random {
public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    static int nextInt(int lo, int hi);  // inclusive bounds; lo when hi < lo
    static float next01();               // [0, 1)
    static int rand();                   // 0 .. 0x7fffffff, like the C library's
    static std::mt19937& engine();

private:
    static uint64_t seed_;
};

}  // namespace engine
