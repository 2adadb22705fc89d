// TApplication: the message loop and the process's exception boundary. The loop takes back-end
// events and turns them into messages for the forms, paints what was invalidated, runs the timers
// that are due and frees released forms. ProcessMessages may be called from inside any handler
// (it is re-entrant); an exception that escapes a handler ends in HandleException, which shows it
// (or gives it to OnException), and the loop goes on.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/timers.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class TCustomForm;
class TControl;
class THintWindow;
class Exception;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
    FW_CLASS(TApplication, TComponent)

public:
    explicit TApplication(TComponent* AOwner);
    void Destroy() override;

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    TCustomForm* MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* Value) { FMainForm = Value; }

    // Builds a form owned by the application (designed layout, OnCreate); the first becomes the
    // main form.
    template <class T> void CreateForm(T*& Reference) {
        T* form = new T(this);
        Reference = form;
        try {
            form->AfterConstruction();
        } catch (...) {
            Reference = nullptr;
            form->Free();
            throw;
        }
        if (!FMainForm) FMainForm = form;
    }

    // Shows the main form and runs the loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles everything pending, then returns.
    void ProcessMessages();
    // Handles one thing pending, or waits for one.
    void HandleMessage();
    // Handles one thing pending; false when nothing was.
    bool ProcessMessage();
    // True when no input, timer or posted work can ever arrive: the headless back end has no
    // queued input and no timer can fire. A modal loop in that state cannot end.
    bool WaitsInVain() const;

    // Call inside a catch block: gives the exception to OnException, or shows it.
    void HandleException(TObject* Sender);
    // Shows the message in the exception box; on stderr when there is none or it cannot be shown.
    void ShowException(const std::exception& E);

    // Work for the loop to do after the messages now pending (a released form is freed so).
    void Post(std::function<void()> Work);

    TTimerQueue& Timers() { return FTimers; }

    // Hints: the short hint of a control with ShowHint appears after the pointer rests on it for
    // HintPause milliseconds of fw::Clock and goes after HintHidePause, or at a press or key.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    Cardinal HintPause() const { return FHintPause; }
    void SetHintPause(Cardinal Value) { FHintPause = Value; }
    Cardinal HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(Cardinal Value) { FHintHidePause = Value; }
    void CancelHint();
    // The window showing a hint now; nullptr when none is shown.
    THintWindow* HintWindow() const;

    TExceptionEvent OnException;
    TNotifyEvent OnIdle;

protected:
    ~TApplication() override = default;

private:
    bool DispatchBackendEvent();
    bool PaintForms();
    bool RunTimers();
    bool RunPosted();
    bool RunHints();
    void HideHint();
    // When the hint step next has something to do (a tick of fw::Clock); none when nothing waits.
    std::optional<Int64> NextHintDue() const;
    void Idle();

    std::string FTitle = "DB Vantic";
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    TTimerQueue FTimers;
    std::vector<std::function<void()>> FPosted;
    bool FShowHint = true;
    Cardinal FHintPause = 500;
    Cardinal FHintHidePause = 2500;
    TControl* FHintControl = nullptr; // compared only: it may be gone when it is not under the pointer
    Int64 FHintStart = 0;
    bool FHintDone = false;
    THintWindow* FHintWindow = nullptr;
    Int64 FHintShownAt = 0;
};

TApplication* Application();

// How ShowException shows a message to the user; the message dialogs install their stop box.
using TExceptionBox = std::function<void(const std::string& Text, const std::string& Title)>;
void SetExceptionBox(TExceptionBox Box);

} // namespace fw
