/*
 * Drives the clock and the timer queue by hand, so timer behaviour can be checked without waiting.
 * SetClock installs a manual clock for the whole process and returns the one it replaced, which
 * has to be put back before the manual clock goes out of scope. The timer tests add timers at the
 * current tick, advance the clock, call FireDue, and compare the logged handler names and the next
 * due tick.
 */
#include "framework/core/clock.h"
#include "framework/core/timers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace fw;

// The member Clock hides the free function of that name in these tests. It is the object SetUp
// installs, so advancing it moves the time the queue works from.
struct Timers : ::testing::Test {
    TManualClock Clock;
    TClock* Previous = nullptr;
    TTimerQueue Queue;
    std::vector<String> Fired;
    void SetUp() override { Previous = SetClock(&Clock); }
    void TearDown() override { SetClock(Previous); }
    TTimerQueue::THandler Log(String Name) {
        return [this, Name] { Fired.push_back(Name); };
    }
};

TEST(ClockTest, ManualClockMovesOnlyWhenAdvanced) {
    TManualClock clock(EncodeDate(2026, 1, 1));
    TClock* previous = SetClock(&clock);
    EXPECT_EQ(&Clock(), &clock);
    EXPECT_EQ(Clock().Ticks(), 0);
    clock.Advance(1500);
    EXPECT_EQ(Clock().TickCount(), 1500u);
    // Advancing moves the date as well as the ticks: 1500 ms adds one and a half seconds.
    EXPECT_DOUBLE_EQ(Now(), EncodeDate(2026, 1, 1) + EncodeTime(0, 0, 1, 500));
    clock.SetNow(EncodeDate(2030, 6, 1));
    EXPECT_EQ(Now(), EncodeDate(2030, 6, 1));
    // SetNow changes the date alone, so intervals being measured in ticks are not disturbed.
    EXPECT_EQ(Clock().Ticks(), 1500);
    EXPECT_THROW(clock.Advance(-1), EInvalidOperation);
    SetClock(previous);
    EXPECT_NE(&Clock(), &clock);
}

TEST(ClockTest, TickCountWrapsLikeTheThirtyTwoBitCounter) {
    TManualClock clock;
    // The sum is 2^32 + 10, whose low 32 bits are 10.
    clock.Advance(0xFFFFFFFFll + 11);
    EXPECT_EQ(clock.TickCount(), 10u);
    // Unsigned subtraction stays right across the wrap: 16 ticks up to zero plus 10 after it give
    // 26.
    EXPECT_EQ(clock.TickCount() - Cardinal(0xFFFFFFF0u), 26u);
}

TEST(ClockTest, RealClockTellsLocalTime) {
    TRealClock real;
    const Int64 before = real.Ticks();
    EXPECT_GE(real.Ticks(), before);
    EXPECT_GT(real.Now(), EncodeDate(2020, 1, 1));
    EXPECT_LT(real.Now(), EncodeDate(2200, 1, 1));
}

TEST_F(Timers, FireInDueOrderOncePerCall) {
    const TTimerId slow = Queue.Add(300, Log("slow"));
    Queue.Add(100, Log("fast"));
    // An interval of 0 keeps the timer from ever becoming due.
    Queue.Add(0, Log("never"));
    EXPECT_EQ(Queue.NextDue(), 100);
    EXPECT_EQ(Queue.FireDue(), 0);
    Clock.Advance(1000); // both overdue; each still fires once
    EXPECT_EQ(Queue.FireDue(), 2);
    EXPECT_EQ(Fired, (std::vector<String>{"fast", "slow"}));
    // The next due tick counts from when the handler ran, not from the missed one: 1000 + 100 for
    // fast, 1000 + 300 for slow.
    EXPECT_EQ(Queue.NextDue(), 1100);
    Clock.Advance(100);
    Queue.FireDue();
    EXPECT_EQ(Fired.back(), "fast");
    EXPECT_EQ(Queue.Interval(slow), 300u);
}

TEST_F(Timers, DisableEnableAndIntervalRestartTheCount) {
    const TTimerId id = Queue.Add(100, Log("t"));
    Clock.Advance(90);
    Queue.SetEnabled(id, false);
    EXPECT_FALSE(Queue.NextDue());
    Clock.Advance(500);
    EXPECT_EQ(Queue.FireDue(), 0);
    Queue.SetEnabled(id, true);
    EXPECT_TRUE(Queue.Enabled(id));
    // Enabling starts a whole new interval at tick 590; the 90 ms that passed before disabling are
    // lost.
    EXPECT_EQ(Queue.NextDue(), 690);
    Queue.SetInterval(id, 50);
    // The new interval also counts from the current tick, 590 + 50.
    EXPECT_EQ(Queue.NextDue(), 640);
    EXPECT_THROW(Queue.SetEnabled(id + 1, true), EInvalidOperation);
    EXPECT_TRUE(Queue.Remove(id));
    EXPECT_FALSE(Queue.Remove(id));
    EXPECT_FALSE(Queue.Contains(id));
}

TEST_F(Timers, AThrowingHandlerIsRescheduledAndTheRestStayDue) {
    Queue.Add(10, [] { throw std::runtime_error("tick failed"); });
    Queue.Add(20, Log("second"));
    Clock.Advance(20);
    EXPECT_THROW(Queue.FireDue(), std::runtime_error);
    EXPECT_TRUE(Fired.empty());
    EXPECT_EQ(Queue.NextDue(), 20); // the second timer is still due
    EXPECT_EQ(Queue.FireDue(), 1);
    EXPECT_EQ(Fired, (std::vector<String>{"second"}));
    EXPECT_EQ(Queue.NextDue(), 30); // the failing one came back one interval after it ran
}

TEST_F(Timers, HandlersMayRemoveTimers) {
    TTimerId second = 0;
    // The ids are captured by reference because they are not known yet; the handler runs in
    // FireDue, after both are set.
    const TTimerId first = Queue.Add(10, [&] {
        Fired.push_back("first");
        Queue.Remove(first);
        Queue.Remove(second);
    });
    second = Queue.Add(10, Log("second"));
    Clock.Advance(10);
    // Both timers are due at tick 10, but the first handler removes the second within the same
    // pass, so it must not run.
    EXPECT_EQ(Queue.FireDue(), 1);
    EXPECT_EQ(Fired, (std::vector<String>{"first"}));
    EXPECT_FALSE(Queue.NextDue());
}

} // namespace
