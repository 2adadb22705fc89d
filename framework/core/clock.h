// fw::Clock: the one source of time for timers, auto-repeat, double clicks and "now". Tests install
// a TManualClock and advance it, so everything that waits is deterministic.
#pragma once

#include "framework/core/datetime.h"

namespace fw {

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual Int64 Ticks() const = 0;
    // The local date and time.
    virtual TDateTime Now() const = 0;
    // The 32-bit count of GetTickCount: it wraps after 49.7 days, and differences stay right.
    Cardinal TickCount() const { return static_cast<Cardinal>(Ticks()); }
};

class TRealClock : public TClock {
public:
    Int64 Ticks() const override;
    TDateTime Now() const override;
};

// Time that moves only when told to.
class TManualClock : public TClock {
public:
    // Starts at tick 0 on 2000-01-01 00:00 unless told otherwise.
    TManualClock();
    explicit TManualClock(TDateTime Start);

    Int64 Ticks() const override { return FTicks; }
    TDateTime Now() const override;
    // Moves the ticks and the wall time forward; going back raises EInvalidOperation.
    void Advance(Int64 Milliseconds);
    // Sets the wall time; the ticks stay.
    void SetNow(TDateTime Value);

private:
    Int64 FTicks = 0;
    TDateTime FStart;
    Int64 FSinceStart = 0; // milliseconds advanced since FStart was set
};

// The process-wide clock: a TRealClock unless one was installed.
TClock& Clock();
// Installs Value (not owned; nullptr goes back to the real clock) and answers the one it replaces.
TClock* SetClock(TClock* Value);

} // namespace fw
