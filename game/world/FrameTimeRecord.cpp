#include "game/world/FrameTimeRecord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nearest rank: the smallest sample with at least fraction p of all at or below it.
double rank(const std::vector<double>& sorted, double p) {
    const size_t n = sorted.size();
    size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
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
    s.worstFrame = static_cast<size_t>(worst - samples_.begin()) + 1;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    s.medianMs = rank(sorted, 0.5) * 1e3;
    s.p99Ms = rank(sorted, 0.99) * 1e3;
    s.worstMs = *worst * 1e3;
    return s;
}

std::string FrameTimeRecord::format(const Summary& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%zu world frames: median %.4f ms, 99th percentile %.4f ms, worst %.4f ms (frame %zu)",
                  s.frames, s.medianMs, s.p99Ms, s.worstMs, s.worstFrame);
    return text;
}

FrameTimeRecord::Scope::Scope() {
    if (getInstance().isEnabled()) startNs_ = nowNs();
}

FrameTimeRecord::Scope::~Scope() {
    if (startNs_ >= 0) getInstance().add(static_cast<double>(nowNs() - startNs_) * 1e-9);
}
