/*
 * Shows the progress of engine operations in a panel with a growing inner bar, a caption and an
 * optional label. The database engine reports through ProgressCallback, which gets the bar back as
 * client data; the extended engine reports as key-down messages that HookKeyDown decodes. Both
 * paths end in SetProgress, which has Drawbar lay out the bar and then fires the event. Two
 * process-wide lists support this: one tells whether a bar still exists, the other is the stack
 * that decides who receives the reports. A paint at 100 posts a message, and the reset happens
 * when Dispatch receives it.
 */
#include "vantic/navigation/progress_bar.h"

#include "engine/dbi.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/dynlib.h"
#include "framework/core/registry.h"
#include "framework/core/sysutils.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/application.h"
#include "framework/forms/post_message.h"
#include "vantic/foundation/jnv_binding.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBProgressBar)

namespace {

// The comma expression runs the registration while the file's statics are initialised, before any
// form is streamed.
const bool Registered = (fw::RegisterClasses({TxkDBProgressBar::StaticClass()}), true);

// Posted to itself by a bar that painted 100, so that the reset runs after the paint.
constexpr unsigned WM_XK_PROGRESSRESET = fw::WM_USER + 0x51;
// Posted when a component joins the owner: its class is known only once its constructor is done.
constexpr unsigned WM_XK_ADOPTLABEL = fw::WM_USER + 0x52;
// Extended-engine key codes with any of these bits are negated percentages.
constexpr fw::Word GaugeReportBits = 0x7000;

// The report buffer the database engine fills before each callback, shared by all bars.
engine::CBPROGRESSDesc SharedReport;

// Every bar alive, so that a callback or handler that pumped messages can tell whether its bar
// was freed meanwhile.
std::vector<TxkDBProgressBar*>& LiveBars() {
    static std::vector<TxkDBProgressBar*> bars;
    return bars;
}

// Hooked bars, the one receiving the reports last.
std::vector<TxkDBProgressBar*>& HookedBars() {
    static std::vector<TxkDBProgressBar*> bars;
    return bars;
}

// Compares the pointer without dereferencing it, so it can be asked about a bar that has already
// been freed.
bool IsAlive(const TxkDBProgressBar* Bar) {
    const auto& bars = LiveBars();
    return std::find(bars.begin(), bars.end(), Bar) != bars.end();
}

void ShowEngineError(engine::DBIResult Result) {
    char text[engine::DBIMAXMSGLEN + 1] = {};
    engine::DbiGetErrorString(Result, text);
    fw::ShowMessage(text);
}

std::string ReportMessage(const engine::CBPROGRESSDesc& Report) {
    // The length is bounded by the field's size, so a message that fills szMsg without a
    // terminating zero is not read past its end.
    return std::string(Report.szMsg, strnlen(Report.szMsg, sizeof(Report.szMsg)));
}

} // namespace

TxkDBProgressBar::TxkDBProgressBar(fw::TComponent* AOwner) : TxkCustomPanel(AOwner) {
    LiveBars().push_back(this);
    SetAllowResize(false);
    SetWidth(150);
    SetHeight(25);
    SetAlignment(ptaRightJustify);
    SetBevelInner(fw::bvLowered);
    SetBorderWidth(1);
    // The extended engine's reports arrive through the bar's own OnKeyDown; assigning another
    // handler there would cut them off.
    OnKeyDown = [this](fw::TObject* Sender, fw::Word& Key, fw::TShiftState Shift) {
        HookKeyDown(Sender, Key, Shift);
    };
    // The bar owns its inner panel, which is therefore freed along with it.
    FBar = new fw::TPanel(this);
    FBar->SetParent(this);
    FBar->SetColor(FBarColor);
    FBar->SetAlign(FBarAlign);
}

// Unhooks first, so that the engines are handed to the next bar or released before this one goes.
// Once it has left the live list, a late callback carrying its address is ignored.
void TxkDBProgressBar::Destroy() {
    ClearHook();
    auto& bars = LiveBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    inherited::Destroy();
}

void TxkDBProgressBar::Published(fw::TPublisher<TxkDBProgressBar>& P) {
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    P.Color("Color", &fw::TControl::Color, &fw::TControl::SetColor, fw::clBtnFace)
        .StoredIf([](const auto& c) { return !c.ParentColor(); });
    P.Bool("Enabled", &fw::TControl::Enabled, &fw::TControl::SetEnabled, true);
    P.Object("Font", &fw::TControl::Font, &fw::TControl::SetFont).StoredIf([](const auto& c) {
        return !c.ParentFont();
    });
    P.Bool("ParentFont", &fw::TControl::ParentFont, &fw::TControl::SetParentFont, true);
    P.Enum("TextStyle", &TxkDBProgressBar::TextStyle, &TxkDBProgressBar::SetTextStyle, tsRaised);
    P.Color("HighlightColor", &TxkDBProgressBar::HighlightColor, &TxkDBProgressBar::SetHighlightColor,
            fw::clBtnHighlight);
    P.Color("ShadowColor", &TxkDBProgressBar::ShadowColor, &TxkDBProgressBar::SetShadowColor,
            fw::clBtnShadow);
    P.Int("TextOffset", &TxkDBProgressBar::TextOffset, &TxkDBProgressBar::SetTextOffset, 1);
    P.Bool("AllowDrag", &TxkDBProgressBar::AllowDrag, &TxkDBProgressBar::SetAllowDrag, false);
    P.Bool("AllowResize", &TxkDBProgressBar::AllowResize, &TxkDBProgressBar::SetAllowResize, false);
    P.Bool("AlwaysOnTopDuringDrag", &TxkDBProgressBar::AlwaysOnTopDuringDrag,
           &TxkDBProgressBar::SetAlwaysOnTopDuringDrag, true);
    P.Bool("IniAutoLoad", &TxkDBProgressBar::GetIniAutoLoad, &TxkDBProgressBar::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &TxkDBProgressBar::GetIniAutoSave, &TxkDBProgressBar::SetIniAutoSave, false);
    P.String("IniFileName", &TxkDBProgressBar::GetIniFileName, &TxkDBProgressBar::SetIniFileName, "");
    P.Event("OnComponentDragging", &TxkDBProgressBar::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &TxkDBProgressBar::OnComponentPositionChanged);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &TxkDBProgressBar::OnSizeChanged);
    P.Enum("About", &TxkDBProgressBar::About, &TxkDBProgressBar::SetAbout, aiVEVavadaComponents)
        .NeverStored();
    // The default must match the initial value of FProgress, because a value equal to the default
    // is left out of the form file.
    P.Int("Progress", &TxkDBProgressBar::Progress, &TxkDBProgressBar::SetProgress, 25);
    P.Enum("Orientation", &TxkDBProgressBar::Orientation, &TxkDBProgressBar::SetOrientation, pboHorizontal);
    P.Color("BarColor", &TxkDBProgressBar::BarColor, &TxkDBProgressBar::SetBarColor, fw::clBtnFace)
        .AlwaysStored();
    P.Bool("AutoReset", &TxkDBProgressBar::AutoReset, &TxkDBProgressBar::SetAutoReset, true);
    P.Component("ProgressLabel", &TxkDBProgressBar::ProgressLabel, &TxkDBProgressBar::SetProgressLabel);
    P.Event("OnPercentChange", &TxkDBProgressBar::OnPercentChange);
    P.Event("OnMessageChange", &TxkDBProgressBar::OnMessageChange);
    P.Event("OnCancel", &TxkDBProgressBar::OnCancel);
}

void TxkDBProgressBar::SetProgress(int Value) {
    // Negative values count as 0: a report of -1 empties the bar.
    Value = std::max(Value, 0);
    if (Value == FProgress) return;
    FProgress = Value;
    Drawbar();
    Invalidate();
    // Fired last, when the value, bar and caption already agree; nothing here touches the bar
    // after the handler returns.
    if (OnPercentChange) OnPercentChange(this, Value);
}

void TxkDBProgressBar::SetMessage(const std::string& Value) {
    if (Value == FMessage) return;
    FMessage = Value;
    if (FProgressLabel) FProgressLabel->SetCaption(Value);
    if (OnMessageChange) OnMessageChange(this, Value);
}

void TxkDBProgressBar::SetOrientation(TxkPBarOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    // While loading only the field is set: the streamed width and height already belong to the
    // streamed orientation, and swapping them would turn the bar twice. Loaded calls Drawbar to
    // catch up.
    if (ComponentState().Contains(fw::csLoading)) return;
    // Height and width change places, so a bar of 150 by 25 becomes 25 by 150.
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
    SetBarAlign(Value == pboHorizontal ? fw::alLeft : fw::alBottom);
    Drawbar();
}

void TxkDBProgressBar::SetBarColor(fw::TColor Value) {
    if (Value == FBarColor) return;
    FBarColor = Value;
    FBar->SetColor(Value);
}

void TxkDBProgressBar::SetBarAlign(fw::TAlign Value) {
    if (ComponentState().Contains(fw::csLoading) || Value == FBarAlign) return;
    FBarAlign = Value;
    FBar->SetAlign(Value);
}

void TxkDBProgressBar::SetProgressLabel(TxkDBText* Value) {
    if (Value == FProgressLabel) return;
    FProgressLabel = Value;
    if (!Value) return;
    // Asks to be told when the label is freed, even if it has another owner; Notification then
    // clears the pointer.
    Value->FreeNotification(this);
    // A streamed reference keeps the label's streamed caption.
    if (!ComponentState().Contains(fw::csLoading)) Value->SetCaption(Caption());
}

void TxkDBProgressBar::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove) {
        // Either pointer may refer to the component being removed, and both are used later, so
        // both are cleared here.
        if (AComponent == FProgressLabel) FProgressLabel = nullptr;
        if (AComponent == FJoiningComponent) FJoiningComponent = nullptr;
    }
    if (Operation == fw::opInsert && !FProgressLabel && AComponent->Owner() == Owner()) {
        // Just one candidate is kept: a second component that joins before the message is handled
        // replaces the first. Without a window there is nothing to post to, and the next Paint
        // adopts the candidate instead.
        FJoiningComponent = AComponent;
        if (HandleAllocated()) fw_PostMessage(Handle(), WM_XK_ADOPTLABEL, 0, 0);
    }
}

void TxkDBProgressBar::AdoptJoinedLabel() {
    // Taking the pointer and clearing it in one step means that a candidate is examined once,
    // whether the posted message or a paint comes first.
    fw::TComponent* joined = std::exchange(FJoiningComponent, nullptr);
    if (joined && !FProgressLabel && fw::Is<TxkDBText>(joined))
        SetProgressLabel(static_cast<TxkDBText*>(joined));
}

// Sets the fields directly, so neither OnPercentChange nor OnMessageChange fires. ProgressCallback
// reads the flag after pumping messages.
void TxkDBProgressBar::Cancel() {
    FMessage.clear();
    FProgress = 0;
    FCancelled = true;
}

// Setting true again is not without effect: SetHook moves the bar to the top of the stack and
// registers it anew.
void TxkDBProgressBar::SetHookEnabled(bool Value) {
    FHookingEnabled = Value;
    if (Value)
        SetHook();
    else
        ClearHook();
}

void TxkDBProgressBar::CreateWindowHandle(const fw::TCreateParams& Params) {
    inherited::CreateWindowHandle(Params);
    FBar->SetBevelInner(fw::bvRaised);
    FBar->SetBorderStyle(fw::bsSingle);
    FBar->SetCtl3D(false);
    FBar->SetParentCtl3D(false);
    // Drawbar follows and changes this to bottom alignment when the orientation is vertical.
    SetBarAlign(fw::alLeft);
    Drawbar();
}

void TxkDBProgressBar::Loaded() {
    inherited::Loaded();
    Drawbar();
    // A streamed bar hooks itself here, so the last one loaded receives the reports. A bar created
    // in code does not pass through loading and needs a call to SetHook.
    SetHook();
}

void TxkDBProgressBar::Drawbar() {
    if (!FBar) return; // sized by the constructor before the bar exists
    // Space taken by bevels and border on both sides, plus 2. With a bevel width of 1 and a border
    // width of 1 this is 6, so a bar 150 wide at 25 percent gets 144 * 25 / 100 = 36. Multiplying
    // before dividing matters, since 25 / 100 alone would be 0 in integers.
    const int border = 2 * BevelWidth() + 2 * BorderWidth() + 2;
    if (FOrientation == pboHorizontal) {
        SetAlignment(ptaRightJustify);
        // The alignment comes before the size: a left-aligned panel keeps its own width, a
        // bottom-aligned one its own height, and the other dimension follows the parent.
        SetBarAlign(fw::alLeft);
        FBar->SetWidth((Width() - border) * FProgress / 100);
        SetCaption(std::to_string(FProgress) + "% ");
    } else {
        SetAlignment(ptaUpperCenter);
        SetBarAlign(fw::alBottom);
        FBar->SetHeight((Height() - border) * FProgress / 100);
        SetCaption(std::to_string(FProgress) + "%");
    }
    FBar->Invalidate();
}

void TxkDBProgressBar::Paint() {
    AdoptJoinedLabel();
    inherited::Paint();
    // The reset is posted rather than done here, because changing the progress invalidates the
    // control that is being painted.
    if (FProgress == 100) ScheduleReset();
}

void TxkDBProgressBar::ScheduleReset() {
    if (!FAutoReset || FResetPosted) return;
    // The flag keeps one reset in the queue however often the bar paints at 100. A failed post
    // leaves it false, so the next paint tries again.
    FResetPosted = fw_PostMessage(Handle(), WM_XK_PROGRESSRESET, 0, 0) != 0;
}

void TxkDBProgressBar::Resize() {
    inherited::Resize();
    Drawbar();
}

void TxkDBProgressBar::WMSize(fw::TMessage& Message) {
    inherited::WMSize(Message);
    Drawbar();
}

void TxkDBProgressBar::Dispatch(fw::TMessage& Message) {
    if (Message.Msg == WM_XK_ADOPTLABEL) return AdoptJoinedLabel();
    if (Message.Msg != WM_XK_PROGRESSRESET) return inherited::Dispatch(Message);
    FResetPosted = false;
    // Checked again because time has passed since the post: if a new operation has meanwhile
    // reported 5, its progress must not be wiped.
    if (FAutoReset && FProgress == 100) {
        SetProgress(0);
        SetMessage("");
    }
}

bool TxkDBProgressBar::HasBDE() {
    fw::TRegistry registry;
    registry.SetRootKey(fw::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly("SOFTWARE\\Borland\\Database Engine")) return false;
    const std::string path = registry.ReadString("DLLPATH");
    if (path.empty()) return false;
    // DLLPATH may list several directories separated by semicolons, and the first is used:
    // "C:\A;D:\B" gives "C:\A". Without a semicolon, find returns npos and substr keeps the whole
    // string.
    const std::string directory = path.substr(0, path.find(';'));
    return fw::FileExists(directory + fw::PathDelim + "IDAPI32.DLL");
}

bool TxkDBProgressBar::HasJNV() {
    // A successful load is remembered for the life of the process; a failure is not, so each later
    // call tries both names again.
    static fw::HMODULE engineModule = nullptr;
    if (!engineModule) engineModule = fw::LoadLibrary("JNV3032.DLL");
    if (!engineModule) engineModule = fw::LoadLibrary("JNV2532.DLL");
    return engineModule != nullptr;
}

void TxkDBProgressBar::Register(TxkDBProgressBar* Bar) {
    if (HasJNV()) xkSetGaugeHook(Bar ? Bar->Handle() : 0);
    if (!HasBDE()) return;
    engine::DBIResult result;
    if (Bar) {
        engine::DbiInit(nullptr);
        // The bar's address travels as client data and comes back to ProgressCallback. The engine
        // writes each report into SharedReport long after this call, which is why the buffer must
        // be static.
        result = engine::DbiRegisterCallBack(0, engine::cbGENPROGRESS, reinterpret_cast<std::uintptr_t>(Bar),
                                             sizeof(SharedReport), &SharedReport, &ProgressCallback);
    } else {
        result = engine::DbiRegisterCallBack(0, engine::cbGENPROGRESS, 0, 0, nullptr, nullptr);
    }
    if (result != engine::DBIERR_NONE) ShowEngineError(result);
}

void TxkDBProgressBar::SetHook() {
    auto& hooked = HookedBars();
    // Removing the bar before adding it keeps it in the stack once, and hooking it again moves it
    // to the top.
    hooked.erase(std::remove(hooked.begin(), hooked.end(), this), hooked.end());
    hooked.push_back(this);
    Register(this);
}

void TxkDBProgressBar::ClearHook() {
    auto& hooked = HookedBars();
    const auto found = std::find(hooked.begin(), hooked.end(), this);
    // A bar that is not hooked has nothing to undo; Destroy relies on this, as it calls here in
    // either case.
    if (found == hooked.end()) return;
    // Must be worked out before erase invalidates the iterator. With A, B and C hooked, clearing B
    // leaves C registered, while clearing C registers B.
    const bool current = found + 1 == hooked.end();
    hooked.erase(found);
    if (current) Register(hooked.empty() ? nullptr : hooked.back());
}

engine::CBRType TxkDBProgressBar::ProgressCallback(engine::CBType, std::uintptr_t ClientData, void* Info) {
    auto* bar = reinterpret_cast<TxkDBProgressBar*>(ClientData);
    if (!IsAlive(bar) || !Info) return engine::cbrCONTINUE;
    // Cleared before the messages are pumped, so a Cancel made during the pump aborts this report
    // and a flag left from earlier does not.
    bar->FCancelled = false;
    fw::Application()->ProcessMessages();
    // The pumped messages may have run code that freed the bar, so it is looked up again before
    // any use.
    if (!IsAlive(bar)) return engine::cbrCONTINUE;
    const auto& report = *static_cast<const engine::CBPROGRESSDesc*>(Info);
    const int percent = report.iPercentDone;
    if (!bar->FCancelled) {
        bar->SetProgress(percent);
        // A positive percentage becomes the message itself, such as "37%"; otherwise the report's
        // own text is shown and the progress stands at 0.
        bar->SetMessage(percent > 0 ? std::to_string(percent) + "%" : ReportMessage(report));
        return engine::cbrCONTINUE;
    }
    // Cancel has emptied both values; they are filled from the report again before OnCancel runs,
    // so its handler can read where the operation stood.
    bar->SetProgress(percent);
    bar->SetMessage(ReportMessage(report));
    if (bar->OnCancel) bar->OnCancel(bar);
    // The handler may free the bar, but the operation is aborted either way.
    if (IsAlive(bar)) bar->FCancelled = false;
    return engine::cbrABORT;
}

void TxkDBProgressBar::HookKeyDown(fw::TObject*, fw::Word& Key, fw::TShiftState) {
    if (!(Key & GaugeReportBits)) return;
    // Read as a signed 16-bit number, 0xFFE7 is -25 and so gives 25 percent. An ordinary key such
    // as Enter, 0x0D, has none of the bits and passes through.
    SetProgress(-static_cast<std::int16_t>(Key));
    Key = 0;
    // Lets the window repaint during the operation. It comes last because the pumped messages may
    // free the bar.
    fw::Application()->ProcessMessages();
}

} // namespace vantic
