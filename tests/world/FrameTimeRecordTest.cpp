#include <gtest/gtest.h>

#include "game/world/FrameTimeRecord.h"

namespace {

// Median and 99th percentile by nearest rank, the worst frame found by place.
TEST(FrameTimeRecordTest, SummaryOfARun) {
    FrameTimeRecord& r = FrameTimeRecord::getInstance();
    r.clear();
    EXPECT_EQ(r.summarize().frames, 0u);
    // 100 frames of 1 ms, two of them slow: 5 ms (frame 50) and 9 ms (frame 80).
    for (int i = 1; i <= 100; ++i) r.add(i == 50 ? 0.005 : i == 80 ? 0.009 : 0.001);
    const FrameTimeRecord::Summary s = r.summarize();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.medianMs, 1.0);
    EXPECT_DOUBLE_EQ(s.p99Ms, 5.0);  // rank 99 of 100: the second slowest
    EXPECT_DOUBLE_EQ(s.worstMs, 9.0);
    EXPECT_EQ(s.worstFrame, 80u);
    EXPECT_EQ(FrameTimeRecord::format(s),
              "100 world frames: median 1.0000 ms, 99th percentile 5.0000 ms, worst 9.0000 ms (frame 80)");
    EXPECT_FALSE(s.hasCpu);
    EXPECT_EQ(FrameTimeRecord::formatCpu(s), "");
    r.clear();

    // With CPU times: frame 3 waited 7 ms for the CPU and spent 0.5 ms on it; frame 4 worked 2 ms.
    const double wall[] = {0.001, 0.001, 0.0075, 0.002, 0.001}, cpu[] = {0.001, 0.001, 0.0005, 0.002, 0.0008};
    for (int i = 0; i < 5; ++i) r.add(wall[i], cpu[i]);
    const FrameTimeRecord::Summary c = r.summarize();
    ASSERT_TRUE(c.hasCpu);
    EXPECT_EQ(c.worstFrame, 3u);
    EXPECT_EQ(c.cpuWorstFrame, 4u);
    EXPECT_DOUBLE_EQ(c.cpuMedianMs, 1.0);
    EXPECT_DOUBLE_EQ(c.worstFrameCpuMs, 0.5);
    EXPECT_EQ(FrameTimeRecord::formatCpu(c),
              "on the CPU: median 1.0000 ms, 99th percentile 2.0000 ms, worst 2.0000 ms (frame 4); frame 3 above: 0.5000 ms");
    r.clear();
}

// Off, a scope records nothing; on, each scope is one frame.
TEST(FrameTimeRecordTest, ScopesCountOnlyWhileOn) {
    FrameTimeRecord& r = FrameTimeRecord::getInstance();
    r.clear();
    { const FrameTimeRecord::Scope s; }
    EXPECT_EQ(r.summarize().frames, 0u);
    r.setEnabled(true);
    { const FrameTimeRecord::Scope s; }
    { const FrameTimeRecord::Scope s; }
    r.setEnabled(false);
    EXPECT_EQ(r.summarize().frames, 2u);
    EXPECT_GE(r.summarize().worstMs, 0.0);
    // A busy frame is on the CPU for most of its wall time, never for more.
    r.clear();
    r.setEnabled(true);
    {
        const FrameTimeRecord::Scope s;
        volatile double x = 0;
        for (int i = 0; i < 3000000; ++i) x = x + 1.0 / (i + 1);
    }
    r.setEnabled(false);
    const FrameTimeRecord::Summary busy = r.summarize();
    ASSERT_TRUE(busy.hasCpu);
    EXPECT_GT(busy.worstFrameCpuMs, 0.0);
    EXPECT_LE(busy.worstFrameCpuMs, busy.worstMs * 1.01 + 0.01);
    r.clear();
}

}  // namespace
