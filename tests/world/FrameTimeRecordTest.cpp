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
    r.clear();
}

}  // namespace
