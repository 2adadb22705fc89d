#include "framework/forms/timer.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/forms/application.h"

namespace fw {

FW_IMPLEMENT_CLASS(TTimer)

namespace {
// Streams name these classes; the reader finds them in the registry.
const bool Registered = (RegisterClasses({TTimer::StaticClass()}), true);
} // namespace

void TTimer::Published(TPublisher<TTimer>& P) {
    P.Bool("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
    P.Int("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    P.Event("OnTimer", &TTimer::OnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    UpdateTimer();
}

void TTimer::Destroy() {
    if (FId) Application()->Timers().Remove(FId);
    FId = 0;
    inherited::Destroy();
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

// Every change starts the count again from now, as setting a timer anew does.
void TTimer::UpdateTimer() {
    TTimerQueue& timers = Application()->Timers();
    if (FId) timers.Remove(FId);
    FId = 0;
    if (!FEnabled || FInterval == 0 || FComponentState.Contains(csDesigning)) return;
    FId = timers.Add(FInterval, [this] {
        try {
            Timer();
        } catch (...) {
            Application()->HandleException(this);
        }
    });
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

} // namespace fw
