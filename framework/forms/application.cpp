/*
 * Drives the program one small step at a time: posted work, a back-end event, painting, a hint
 * step or due timers, with a wait only when none of them had anything to do. The main loop,
 * handlers that pump messages and modal forms share this step, so it may be entered again while
 * outside code runs. Errors from posted work, events, timers and the idle handler meet in one
 * place, which passes them to a callback, a message box or stderr.
 */
#include "framework/forms/application.h"

#include "framework/backends/backend.h"
#include "framework/controls/mouse_input.h"
#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"
#include "framework/core/clock.h"
#include "framework/core/exceptions.h"
#include "framework/forms/form.h"
#include "framework/forms/hint_window.h"
#include "framework/forms/screen.h"

#include <cstdio>

namespace fw {

FW_IMPLEMENT_CLASS(TApplication)

TApplication* Application() {
    static TApplication* application = new TApplication(nullptr);
    return application;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    // The handler captures this, so Destroy has to clear it before the object goes.
    SetDispatchExceptionHandler([this](TObject* Sender) { HandleException(Sender); });
}

void TApplication::Destroy() {
    SetDispatchExceptionHandler(nullptr);
    inherited::Destroy();
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) {
        if (ProcessMessage()) continue;
        if (WaitsInVain()) throw EInvalidOperation("The application waits for input that cannot arrive");
        Idle();
    }
}

void TApplication::Terminate() {
    FTerminated = true;
    Backend().Wake();
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

bool TApplication::ProcessMessage() {
    // The chain stops at the first step that did something, so the order is a priority: forms are
    // painted only once no event is queued, and a burst of events shares one repaint.
    return RunPosted() || DispatchBackendEvent() || PaintForms() || RunHints() || RunTimers();
}

bool TApplication::WaitsInVain() const {
    if (!Backend().IsHeadless() || !FPosted.empty()) return false;
    // A timer that is still ahead does not help under a manual clock, which does not advance while
    // the loop waits.
    return !FTimers.NextDue() || dynamic_cast<TManualClock*>(&Clock()) != nullptr;
}

void TApplication::Idle() {
    if (OnIdle) {
        try {
            OnIdle(this);
        } catch (...) {
            HandleException(this);
        }
    }
    std::optional<Int64> due = FTimers.NextDue();
    if (const std::optional<Int64> hint = NextHintDue(); hint && (!due || *hint < *due)) due = hint;
    // A wait of -1 means nothing is scheduled. A due tick of 1500 at tick 1200 gives 300, an
    // overdue one gives 0, and the cap below keeps the value within an int.
    const Int64 wait = due ? std::max<Int64>(0, *due - Clock().Ticks()) : -1;
    Backend().WaitEvent(static_cast<int>(std::min<Int64>(wait, 1 << 30)));
}

bool TApplication::RunPosted() {
    if (FPosted.empty()) return false;
    std::function<void()> work = std::move(FPosted.front());
    // The work leaves the queue before it runs, so it may post more or pump messages without being
    // run twice.
    FPosted.erase(FPosted.begin());
    try {
        work();
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::Post(std::function<void()> Work) {
    FPosted.push_back(std::move(Work));
    Backend().Wake();
}

bool TApplication::DispatchBackendEvent() {
    TBackendEvent e;
    if (!Backend().PollEvent(e)) return false;
    if (e.Kind == bekQuit) {
        Terminate();
        return true;
    }
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* form = Screen()->Forms(i);
        // An event for window 0, or for a window that no form has, is taken off the queue and
        // dropped.
        if (form->WindowId() != e.Window || e.Window == 0) continue;
        try {
            form->HandleBackendEvent(e);
        } catch (...) {
            HandleException(form);
        }
        break;
    }
    return true;
}

bool TApplication::PaintForms() {
    bool painted = false;
    // The |= does not short-circuit, so every listed form gets its turn to paint.
    for (int i = 0; i < Screen()->FormCount(); ++i) painted |= Screen()->Forms(i)->PaintInvalidated();
    return painted;
}

bool TApplication::RunTimers() {
    try {
        return FTimers.FireDue() > 0;
    } catch (...) {
        HandleException(this);
        return true;
    }
}

void TApplication::SetShowHint(bool Value) {
    FShowHint = Value;
    if (!Value) HideHint();
}

THintWindow* TApplication::HintWindow() const {
    return FHintWindow && FHintWindow->Visible() ? FHintWindow : nullptr;
}

void TApplication::CancelHint() {
    HideHint();
    // Keeps the hint away until the pointer reaches another control.
    FHintDone = true;
}

void TApplication::HideHint() {
    if (FHintWindow && FHintWindow->Visible()) FHintWindow->ReleaseHint();
}

std::optional<Int64> TApplication::NextHintDue() const {
    // With the default pauses, a rest that starts at tick 1000 is due at 1500, and a hint shown
    // then is due to go at 4000.
    if (HintWindow()) return FHintShownAt + FHintHidePause;
    if (!FHintControl || FHintDone || !FShowHint) return std::nullopt;
    return FHintStart + FHintPause;
}

bool TApplication::RunHints() {
    TControl* over = MouseControl();
    const Int64 now = Clock().Ticks();
    if (over != FHintControl) {
        HideHint();
        FHintControl = over;
        FHintStart = now;
        FHintDone = false;
        return false;
    }
    if (HintWindow()) {
        if (now - FHintShownAt < FHintHidePause) return false;
        CancelHint();
        return true;
    }
    if (!over || FHintDone || !FShowHint || now - FHintStart < FHintPause) return false;
    // Set before the checks below, so a control without a hint is examined once per rest.
    // Otherwise NextHintDue would stay in the past and Idle would never really wait.
    FHintDone = true;
    const std::string hint = GetShortHint(over->Hint());
    if (!over->ShowHint() || hint.empty()) return false;
    if (!FHintWindow) FHintWindow = new THintWindow(this);
    const TPoint at = Backend().CursorPos();
    const TRect size = FHintWindow->CalcHintRect(Screen()->Width() / 3, hint);
    FHintWindow->ActivateHint(Bounds(at.X, at.Y + 20, size.Width(), size.Height()), hint);
    FHintShownAt = now;
    return true;
}

void TApplication::HandleException(TObject* Sender) {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this would
        // end the process.
        throw;
    } catch (const Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        const Exception wrapped(e.what());
        if (OnException)
            OnException(Sender, wrapped);
        else
            ShowException(wrapped);
    }
}

namespace {

TExceptionBox& ExceptionBox() {
    // Built on first use, so a box can be installed during static initialization.
    static TExceptionBox box;
    return box;
}

} // namespace

void SetExceptionBox(TExceptionBox Box) {
    ExceptionBox() = std::move(Box);
}

void TApplication::ShowException(const std::exception& E) {
    std::string text = E.what();
    // Letters and digits sort after '.', so "File not found" gains a full stop while "Done." and
    // "Stop!" stay as they are.
    if (!text.empty() && text.back() > '.') text += '.';
    if (ExceptionBox()) {
        try {
            ExceptionBox()(text, FTitle);
            return;
        } catch (const std::exception&) {
            // The box itself cannot be shown (nothing answers it headless): the last resort is stderr.
        }
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace fw
