/*
 * Keeps interval timers in a map by id, each with an absolute due tick, and runs handlers only
 * inside FireDue. That pass lists the due ids first and looks each one up again before its call,
 * because handlers may change the map meanwhile.
 */
#include "framework/core/timers.h"

#include "framework/core/clock.h"

#include <algorithm>
#include <vector>

namespace fw {

TTimerId TTimerQueue::Add(Cardinal Interval, THandler OnTimer, bool Enabled) {
    // Once the counter wraps, 0 and ids still in use are skipped: with 1 and 2 alive, the next is
    // 3.
    do ++FLastId;
    while (FLastId == 0 || FTimers.contains(FLastId));
    FTimers[FLastId] = TEntry{Interval, Enabled, Clock().Ticks() + Interval, std::move(OnTimer)};
    return FLastId;
}

bool TTimerQueue::Remove(TTimerId Id) {
    return FTimers.erase(Id) > 0;
}

bool TTimerQueue::Contains(TTimerId Id) const {
    return FTimers.contains(Id);
}

TTimerQueue::TEntry& TTimerQueue::Find(TTimerId Id) {
    const auto it = FTimers.find(Id);
    if (it == FTimers.end()) throw EInvalidOperation("Timer " + std::to_string(Id) + " does not exist");
    return it->second;
}

const TTimerQueue::TEntry& TTimerQueue::Find(TTimerId Id) const {
    return const_cast<TTimerQueue*>(this)->Find(Id);
}

void TTimerQueue::SetInterval(TTimerId Id, Cardinal Interval) {
    TEntry& entry = Find(Id);
    entry.Interval = Interval;
    entry.Due = Clock().Ticks() + Interval;
}

void TTimerQueue::SetEnabled(TTimerId Id, bool Enabled) {
    TEntry& entry = Find(Id);
    // Enabling a timer that is already enabled keeps its due tick, so repeated calls cannot
    // postpone it.
    if (Enabled && !entry.Enabled) entry.Due = Clock().Ticks() + entry.Interval;
    entry.Enabled = Enabled;
}

Cardinal TTimerQueue::Interval(TTimerId Id) const {
    return Find(Id).Interval;
}

bool TTimerQueue::Enabled(TTimerId Id) const {
    return Find(Id).Enabled;
}

std::optional<Int64> TTimerQueue::NextDue() const {
    std::optional<Int64> next;
    for (const auto& [id, entry] : FTimers)
        if (CanFire(entry) && (!next || entry.Due < *next)) next = entry.Due;
    return next;
}

int TTimerQueue::FireDue() {
    // Read once, so time spent in handlers makes no further timers due in this pass.
    const Int64 now = Clock().Ticks();
    std::vector<std::pair<Int64, TTimerId>> due;
    for (const auto& [id, entry] : FTimers)
        if (CanFire(entry) && entry.Due <= now) due.emplace_back(entry.Due, id);
    std::sort(due.begin(), due.end());
    int fired = 0;
    for (const auto& [when, id] : due) {
        // An earlier handler may have removed, stopped or restarted this one.
        const auto it = FTimers.find(id);
        if (it == FTimers.end() || !CanFire(it->second) || it->second.Due > now) continue;
        // Counting from now merges missed periods into one call: interval 100, due at 1000, fired
        // at 1350, next due at 1450.
        it->second.Due = now + it->second.Interval;
        // A copy: the handler may remove its own timer while it runs.
        const THandler handler = it->second.Handler;
        // A timer with an empty handler is still counted and rescheduled.
        ++fired;
        if (handler) handler();
    }
    return fired;
}

} // namespace fw
