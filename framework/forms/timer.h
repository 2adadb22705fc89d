// TTimer: calls OnTimer every Interval milliseconds of fw::Clock while it is enabled. Ticks are
// run by the application loop, so they happen only while the loop runs; an error in OnTimer goes
// to the application's exception handler and the timer keeps going.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/properties.h"
#include "framework/core/timers.h"

namespace fw {

class TTimer : public TComponent {
    FW_CLASS(TTimer, TComponent)

public:
    explicit TTimer(TComponent* AOwner);
    void Destroy() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal Value);

    static void Published(TPublisher<TTimer>& P);

    TNotifyEvent OnTimer;

protected:
    ~TTimer() override = default;
    virtual void Timer();

private:
    void UpdateTimer();

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TTimerId FId = 0;
};

} // namespace fw
