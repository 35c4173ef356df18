#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Wall time of every world frame (MapPanel::dealScheduler, piece loads
// included) while switched on, for `--frame-stats`. Off, a frame costs one
// test of a flag.
class FrameTimeRecord {
public:
    struct Summary {
        size_t frames = 0;
        double medianMs = 0, p99Ms = 0, worstMs = 0;
        size_t worstFrame = 0;  // 1-based index of the worst frame
    };

    static FrameTimeRecord& getInstance();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void clear() { samples_.clear(); }
    void add(double seconds) { samples_.push_back(seconds); }
    Summary summarize() const;
    // "N world frames: median X ms, 99th percentile Y ms, worst Z ms (frame F)",
    // to a tenth of a microsecond: most world frames take less than one
    static std::string format(const Summary& s);

    // Times its own lifetime as one frame when the record is on.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        long long startNs_ = -1;
    };

private:
    bool enabled_ = false;
    std::vector<double> samples_;
};
