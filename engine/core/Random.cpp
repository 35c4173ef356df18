/*
 * Keeps one process-wide Mersenne Twister behind static functions, so the same seed and the same
 * order of calls repeat the same draws.
 */
#include "engine/core/Random.h"

namespace engine {

uint64_t Random::seed_ = 1;

std::mt19937& Random::engine() {
    static std::mt19937 gen(1);
    return gen;
}

void Random::seed(uint64_t seed) {
    seed_ = seed;
    // Folds the high half into the low one, as the engine uses 32 bits: seed 0x100000002 becomes
    // 3.
    engine().seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

uint64_t Random::currentSeed() { return seed_; }

int Random::nextInt(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(engine());
}

float Random::next01() {
    // 24 random bits: exactly representable, strictly below 1.
    return static_cast<float>(engine()() >> 8) / 16777216.0f;
}

int Random::rand() { return static_cast<int>(engine()() & 0x7fffffffu); }

}  // namespace engine
