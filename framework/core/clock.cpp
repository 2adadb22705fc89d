/*
 * Supplies the time from either the system or a hand-driven clock, through one replaceable
 * process-wide pointer. Callers reach the current clock through Clock, and SetClock swaps it.
 * Ticks and wall time are kept apart, so setting the date does not disturb running intervals.
 */
#include "framework/core/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace fw {

Int64 TRealClock::Ticks() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TDateTime TRealClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so the two parts cannot straddle a second
    // boundary.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // A leap second shows as the last second of its minute.
    return EncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                          static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                          static_cast<Word>(local.tm_min), static_cast<Word>(std::min(local.tm_sec, 59)),
                          static_cast<Word>(ms));
}

TManualClock::TManualClock() : TManualClock(EncodeDate(2000, 1, 1)) {}

TManualClock::TManualClock(TDateTime Start) : FStart(Start) {}

TDateTime TManualClock::Now() const {
    // Dates count in days: 43,200,000 ms advanced add 0.5, which turns midnight into noon.
    // Dividing the whole sum each time avoids piling up rounding errors over many small steps.
    return FStart + static_cast<double>(FSinceStart) / MSecsPerDay;
}

void TManualClock::Advance(Int64 Milliseconds) {
    if (Milliseconds < 0) throw EInvalidOperation("A clock cannot go back");
    FTicks += Milliseconds;
    FSinceStart += Milliseconds;
}

void TManualClock::SetNow(TDateTime Value) {
    FStart = Value;
    // The time advanced so far belonged to the old start and would otherwise be added to Value.
    FSinceStart = 0;
}

namespace {

TRealClock& RealClock() {
    static TRealClock clock;
    return clock;
}

TClock*& CurrentClock() {
    static TClock* current = &RealClock();
    return current;
}

} // namespace

TClock& Clock() {
    return *CurrentClock();
}

TClock* SetClock(TClock* Value) {
    TClock* previous = CurrentClock();
    // The clock is kept by pointer, so it must outlive its installation. Passing the returned
    // pointer back later restores the earlier clock.
    CurrentClock() = Value ? Value : &RealClock();
    return previous;
}

} // namespace fw
