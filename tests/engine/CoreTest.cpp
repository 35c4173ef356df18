/*
 * Checks the engine's basic types one at a time: log output, reference counting, geometry, Value
 * conversions and the random generator. The reference tests compare Ref::liveCount() with a count
 * taken at their start, so objects already alive do not matter, and they empty the shared
 * AutoreleasePool themselves to make deferred releases happen at a known point.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/core/Value.h"

using namespace engine;

namespace {
struct Probe : Ref {
    bool init() { return true; }
};
}  // namespace

// makeRef holds the one reference a fresh object starts with; a failed init
// leaves nothing behind, in the pool or out of it.
// Without a sink a log line is standard error's: standard output stays the
// command line's (the autopilot's last line, a replay's verdict).
TEST(Log, GoesToStandardErrorNotStandardOutput) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    engine::log("a line of the log %d", 7);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("a line of the log"), std::string::npos) << out;
    EXPECT_NE(err.find("a line of the log 7"), std::string::npos) << err;
}

TEST(RefCounting, FactoriesLeaveNoStrayReference) {
    const long before = Ref::liveCount();
    {
        RefPtr<Probe> held = makeRef<Probe>();
        EXPECT_EQ(held->getReferenceCount(), 1u);
        EXPECT_EQ(Ref::liveCount(), before + 1);
    }
    EXPECT_EQ(Ref::liveCount(), before);
    const size_t pooled = AutoreleasePool::getInstance().size();
    // A false result plays a failed init: the caller gets null, and both the live count and the
    // pool size stay as they were.
    EXPECT_EQ(makeAutoreleasedWith<Probe>([](Probe*) { return false; }), nullptr);
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled);
    Probe* pooledProbe = makeAutoreleasedWith<Probe>([](Probe*) { return true; });
    ASSERT_NE(pooledProbe, nullptr);
    // The single reference is the pool's, so clearing the pool destroys the probe, and pooledProbe
    // must not be used afterwards.
    EXPECT_EQ(pooledProbe->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(pooledProbe));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(RefCounting, PoolDropsUnretainedObjectsAndKeepsRetainedOnes) {
    long before = Ref::liveCount();
    Probe* kept = makeAutoreleased<Probe>();
    (void)makeAutoreleased<Probe>();  // held by the pool alone
    RefPtr<Probe> holder(kept);
    // One reference is the pool's and one is holder's; clearing the pool removes the first and
    // leaves the probe alive.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    holder = nullptr;
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(RefCounting, RefVectorHoldsOneReferencePerElement) {
    long before = Ref::liveCount();
    {
        RefVector<Probe> list;
        Probe* a = makeAutoreleased<Probe>();
        list.pushBack(a);
        list.pushBack(makeAutoreleased<Probe>());
        RefVector<Probe> copy(list);
        AutoreleasePool::getInstance().clear();
        // With the pool emptied, a is held once by list and once by copy. Erasing it from list
        // therefore leaves it alive in copy, whose size stays 2.
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_TRUE(list.eraseObject(a));
        EXPECT_FALSE(list.eraseObject(a));
        EXPECT_EQ(list.size(), 1u);
        EXPECT_EQ(copy.size(), 2u);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Rect, SharedEdgesDoNotIntersectButTouchInclusively) {
    Rect a(0, 0, 10, 10);
    Rect right(10, 0, 5, 5);   // shares a's right edge
    Rect inside(9, 9, 5, 5);
    EXPECT_FALSE(a.intersectsRect(right));
    EXPECT_TRUE(a.intersectsRectInclusive(right));
    EXPECT_TRUE(a.intersectsRect(inside));
    EXPECT_TRUE(a.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(a.containsPoint(Vec2(10.01f, 5)));
    Rect u = a.unionWith(Rect(-5, 3, 2, 20));
    // Spans x from -5 to 10 and y from 0 to 23, which gives width 15 and height 23.
    EXPECT_EQ(u, Rect(-5, 0, 15, 23));
}

TEST(AffineTransform, InverseUndoesTransform) {
    AffineTransform t;
    // The determinant is 2 * 3 - 0.5 * (-1) = 6.5, so an inverse exists; float rounding is why the
    // comparison has a tolerance.
    t.a = 2; t.b = 0.5f; t.c = -1; t.d = 3; t.tx = 7; t.ty = -4;
    Vec2 p(3, 5);
    Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST(Value, TextConversions) {
    struct Case { Value v; std::string text; int asInt; };
    // Text is read as a number from its leading digits, with 0 when there are none and the largest
    // int when the number is too big. Floats lose their fraction: 1.5 becomes 1.
    const Case cases[] = {
        {Value(5000), "5000", 5000},
        {Value(-12), "-12", -12},
        {Value(true), "true", 1},
        {Value(std::string("42abc")), "42abc", 42},
        {Value(std::string("abc")), "abc", 0},
        {Value(std::string("99999999999")), "99999999999", 2147483647},
        {Value(1.5f), "1.5", 1},
        {Value(), "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.asString(), c.text);
        EXPECT_EQ(c.v.asInt(), c.asInt) << c.text;
    }
}

TEST(Value, NestedContainersCopyDeeply) {
    ValueMap inner{{"n", Value(1)}};
    Value root(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value("x")})}});
    Value copy = root;
    // Edits two levels down in the copy; a shared inner map would turn the root's n into 2 as
    // well.
    copy.asValueMap()["inner"].asValueMap()["n"] = Value(2);
    EXPECT_EQ(root.asValueMap().at("inner").asValueMap().at("n").asInt(), 1);
    EXPECT_EQ(copy.asValueMap().at("inner").asValueMap().at("n").asInt(), 2);
    EXPECT_EQ(root.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_TRUE(Value(5).asValueVector().empty());
}

TEST(Random, SameSeedSameSequence) {
    Random::seed(77);
    int a[5];
    for (int& x : a) x = Random::nextInt(0, 1000);
    Random::seed(77);
    // Draws with the same range and in the same order as the first loop, since a value depends on
    // the calls made after seeding.
    for (int x : a) EXPECT_EQ(Random::nextInt(0, 1000), x);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::next01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}
