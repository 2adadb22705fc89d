// Timer scheduling for the application loop and the TTimer component: a queue of interval timers
// keyed by id, read against fw::Clock(). Nothing here waits or runs by itself; the loop asks when
// the next timer is due and calls FireDue(), so under a TManualClock timers are deterministic.
#pragma once

#include "framework/core/types.h"

#include <functional>
#include <map>
#include <optional>

namespace fw {

using TTimerId = Cardinal;

class TTimerQueue {
public:
    using THandler = std::function<void()>;

    // A timer first due Interval milliseconds from now; answers its id (never 0). An interval of
    // 0 keeps it from firing, as a timer component with no interval.
    TTimerId Add(Cardinal Interval, THandler OnTimer, bool Enabled = true);
    // False when there was no such timer. A timer may remove itself (or any other) from its handler.
    bool Remove(TTimerId Id);
    bool Contains(TTimerId Id) const;

    // Changing the interval or enabling a timer starts its count again from now. An unknown id
    // raises EInvalidOperation.
    void SetInterval(TTimerId Id, Cardinal Interval);
    void SetEnabled(TTimerId Id, bool Enabled);
    Cardinal Interval(TTimerId Id) const;
    bool Enabled(TTimerId Id) const;

    // The tick (of Clock().Ticks()) at which the earliest enabled timer is due; none when no timer can fire.
    std::optional<Int64> NextDue() const;
    // Calls every timer that is due, earliest first (equal times by id), each at most once; answers
    // how many were called. Each is rescheduled one interval after now before its handler runs, so
    // a handler that throws keeps its timer going; the exception passes on and the timers not yet
    // called stay due for the next call.
    int FireDue();

private:
    struct TEntry {
        Cardinal Interval;
        bool Enabled;
        Int64 Due;
        THandler Handler;
    };
    std::map<TTimerId, TEntry> FTimers;
    TTimerId FLastId = 0;

    TEntry& Find(TTimerId Id);
    const TEntry& Find(TTimerId Id) const;
    static bool CanFire(const TEntry& Entry) { return Entry.Enabled && Entry.Interval > 0; }
};

} // namespace fw
