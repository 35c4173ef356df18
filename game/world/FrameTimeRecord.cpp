/*
 * Collects frame durations in seconds and boils them down to median, 99th percentile and worst in
 * milliseconds. A Scope reads the clocks when it is built and hands the differences to the one
 * shared record when it is destroyed. summarize sorts copies, so the samples keep their frame
 * order, and format and formatCpu turn its result into text.
 */
#include "game/world/FrameTimeRecord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The calling thread's CPU time, or -1 where there is no such clock.
long long threadCpuNs() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
#endif
    return -1;
}

// Nearest rank: the smallest sample with at least fraction p of all at or below it.
double rank(const std::vector<double>& sorted, double p) {
    const size_t n = sorted.size();
    size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
    // With p 0.99 and 250 samples, ceil(247.5) = 248 picks sorted[247]. The clamp lifts rank 0 to
    // 1; the list must not be empty.
    k = std::clamp<size_t>(k, 1, n);
    return sorted[k - 1];
}
}  // namespace

FrameTimeRecord& FrameTimeRecord::getInstance() {
    static FrameTimeRecord record;
    return record;
}

FrameTimeRecord::Summary FrameTimeRecord::summarize() const {
    Summary s;
    s.frames = samples_.size();
    if (samples_.empty()) return s;
    const auto worst = std::max_element(samples_.begin(), samples_.end());
    // Taken from the unsorted samples, so it is a frame number; of equal maxima the earliest frame
    // wins.
    s.worstFrame = static_cast<size_t>(worst - samples_.begin()) + 1;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    s.medianMs = rank(sorted, 0.5) * 1e3;
    s.p99Ms = rank(sorted, 0.99) * 1e3;
    s.worstMs = *worst * 1e3;
    // One frame without CPU time makes the lengths differ, and indices would no longer pair up, so
    // all CPU figures are left out.
    if (cpuSamples_.size() == samples_.size()) {
        s.hasCpu = true;
        const auto cpuWorst = std::max_element(cpuSamples_.begin(), cpuSamples_.end());
        s.cpuWorstFrame = static_cast<size_t>(cpuWorst - cpuSamples_.begin()) + 1;
        s.cpuWorstMs = *cpuWorst * 1e3;
        s.worstFrameCpuMs = cpuSamples_[s.worstFrame - 1] * 1e3;
        sorted = cpuSamples_;
        std::sort(sorted.begin(), sorted.end());
        s.cpuMedianMs = rank(sorted, 0.5) * 1e3;
        s.cpuP99Ms = rank(sorted, 0.99) * 1e3;
    }
    return s;
}

std::string FrameTimeRecord::format(const Summary& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%zu world frames: median %.4f ms, 99th percentile %.4f ms, worst %.4f ms (frame %zu)",
                  s.frames, s.medianMs, s.p99Ms, s.worstMs, s.worstFrame);
    return text;
}

std::string FrameTimeRecord::formatCpu(const Summary& s) {
    if (!s.hasCpu || s.frames == 0) return "";
    char text[200];
    std::snprintf(text, sizeof text,
                  "on the CPU: median %.4f ms, 99th percentile %.4f ms, worst %.4f ms (frame %zu); frame %zu above: %.4f ms",
                  s.cpuMedianMs, s.cpuP99Ms, s.cpuWorstMs, s.cpuWorstFrame, s.worstFrame, s.worstFrameCpuMs);
    return text;
}

FrameTimeRecord::Scope::Scope() {
    if (!getInstance().isEnabled()) return;
    // Read before the wall clock here and after it in the destructor, so the wall time holds
    // neither CPU clock read.
    startCpuNs_ = threadCpuNs();
    startNs_ = nowNs();
}

FrameTimeRecord::Scope::~Scope() {
    // Still -1 when the record was off at construction; switching it on mid-frame adds no partial
    // sample.
    if (startNs_ < 0) return;
    const double wall = static_cast<double>(nowNs() - startNs_) * 1e-9;
    const long long cpuNs = startCpuNs_ >= 0 ? threadCpuNs() : -1;
    if (cpuNs >= 0)
        getInstance().add(wall, static_cast<double>(cpuNs - startCpuNs_) * 1e-9);
    else
        getInstance().add(wall);
}
