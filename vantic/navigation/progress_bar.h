// TxkDBProgressBar: a panel whose inner bar, caption and optional label follow the progress
// reports of long engine operations (pack, index builds, restructures). It registers the database
// engine's general-progress callback and hands its window to the extended engine's gauge, which
// reports as key-down messages; Cancel makes the next report abort the running operation.
//
// The engine keeps one progress callback per process. Hooked bars form a stack: the last hooked
// one receives the reports, and when it unhooks the one below it gets them back.
#pragma once

#include "engine/types.h"
#include "framework/core/exceptions.h"
#include "vantic/base/db_text.h"
#include "vantic/base/panel.h"

#include <functional>
#include <string>

namespace vantic {

FW_ENUM(TxkPBarOrientation, fw::Byte,
        {
            pboHorizontal,
            pboVertical,
        })

using TOnCancel = fw::TNotifyEvent;
using TPercentChangeEvent = std::function<void(fw::TObject* Sender, int newPercent)>;
using TMessageChangeEvent = std::function<void(fw::TObject* Sender, std::string newMessage)>;

// For applications that want to end their own work when a report was cancelled.
class EProcessCanceled : public fw::Exception {
public:
    using fw::Exception::Exception;
};

class TxkDBProgressBar : public TxkCustomPanel {
    FW_CLASS(TxkDBProgressBar, TxkCustomPanel)

public:
    explicit TxkDBProgressBar(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBProgressBar>& P);

    int Progress() const { return FProgress; }
    void SetProgress(int Value);
    const std::string& Message() const { return FMessage; }
    void SetMessage(const std::string& Value);
    TxkPBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TxkPBarOrientation Value);
    fw::TColor BarColor() const { return FBarColor; }
    void SetBarColor(fw::TColor Value);
    fw::TAlign BarAlign() const { return FBarAlign; }
    void SetBarAlign(fw::TAlign Value);
    bool AutoReset() const { return FAutoReset; }
    void SetAutoReset(bool Value) { FAutoReset = Value; }
    TxkDBText* ProgressLabel() const { return FProgressLabel; }
    void SetProgressLabel(TxkDBText* Value);
    void SetCaption(const std::string& Value) { fw::TControl::SetCaption(Value); }
    // The inner panel that grows with the progress.
    fw::TPanel* Bar() const { return FBar; }

    // Hooking on: SetHook; off: ClearHook. (Not SetEnabled, which is the control's enabled state.)
    void SetHookEnabled(bool Value);
    bool HookingEnabled() const { return FHookingEnabled; }
    void SetHook();
    void ClearHook();
    // Clears progress and message without repainting; the next engine report aborts the operation.
    void Cancel();
    // Lays the bar and the caption out for Progress and Orientation; run whenever either or the
    // size changes (not from Paint, where sizing the bar would ask for another paint).
    void Drawbar();
    // The database engine is installed: the registry names its directory and the marker is there.
    static bool HasBDE();
    // The extended engine can be loaded. A module loaded here stays loaded: the engine binding
    // resolves its entry points into it.
    static bool HasJNV();
    // The extended engine's reports: a key code with any of the bits 0x7000 is a negated
    // percentage; it sets Progress and is swallowed.
    void HookKeyDown(fw::TObject* Sender, fw::Word& Key, fw::TShiftState Shift);

    TPercentChangeEvent OnPercentChange;
    TMessageChangeEvent OnMessageChange;
    TOnCancel OnCancel;

protected:
    ~TxkDBProgressBar() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void CreateWindowHandle(const fw::TCreateParams& Params) override;
    void Paint() override;
    void Resize() override;
    void WMSize(fw::TMessage& Message) override;
    void Dispatch(fw::TMessage& Message) override;

private:
    static engine::CBRType ProgressCallback(engine::CBType Type, std::uintptr_t ClientData, void* Info);
    // Gives the reports to Bar (both engines), or takes them from every bar when it is nullptr.
    static void Register(TxkDBProgressBar* Bar);
    // A label that joined the owner becomes ProgressLabel when none is set.
    void AdoptJoinedLabel();
    // After a paint at 100: reset (with AutoReset) once the paint is over.
    void ScheduleReset();

    fw::TPanel* FBar = nullptr;
    bool FAutoReset = true;
    fw::TAlign FBarAlign = fw::alLeft;
    fw::TColor FBarColor = fw::clBtnFace;
    bool FCancelled = false;
    bool FHookingEnabled = true;
    bool FResetPosted = false;
    std::string FMessage;
    TxkPBarOrientation FOrientation = pboHorizontal;
    int FProgress = 25;
    TxkDBText* FProgressLabel = nullptr;
    fw::TComponent* FJoiningComponent = nullptr;
};

} // namespace vantic
