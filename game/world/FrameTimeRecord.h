#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Wall time of every world frame (MapPanel::dealScheduler, piece loads
// included) while switched on, for `--frame-stats`, and the time the frame's
// thread spent on the CPU: a slow frame that the CPU spent little of waited for
// another process, not for our work (the CPU figure holds a read of the CPU
// clock, about a microsecond). Off, a frame costs one test of a flag.
class FrameTimeRecord {
public:
    struct Summary {
        size_t frames = 0;
        double medianMs = 0, p99Ms = 0, worstMs = 0;
        size_t worstFrame = 0;  // 1-based index of the worst frame
        // On the CPU; only when every frame has its CPU time.
        bool hasCpu = false;
        double cpuMedianMs = 0, cpuP99Ms = 0, cpuWorstMs = 0;
        size_t cpuWorstFrame = 0;
        double worstFrameCpuMs = 0;  // of the frame worst by wall time
    };

    static FrameTimeRecord& getInstance();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void clear() {
        samples_.clear();
        cpuSamples_.clear();
    }
    void add(double seconds) { samples_.push_back(seconds); }
    void add(double seconds, double cpuSeconds) {
        samples_.push_back(seconds);
        cpuSamples_.push_back(cpuSeconds);
    }
    Summary summarize() const;
    // "N world frames: median X ms, 99th percentile Y ms, worst Z ms (frame F)",
    // to a tenth of a microsecond: most world frames take less than one
    static std::string format(const Summary& s);
    // "on the CPU: median X ms, 99th percentile Y ms, worst Z ms (frame F); frame W
    // above: V ms", or "" without CPU times.
    static std::string formatCpu(const Summary& s);

    // Times its own lifetime as one frame when the record is on.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        long long startNs_ = -1;
        long long startCpuNs_ = -1;
    };

private:
    bool enabled_ = false;
    std::vector<double> samples_;
    std::vector<double> cpuSamples_;  // as long as samples_, or not used
};
