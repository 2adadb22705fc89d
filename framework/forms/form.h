// TCustomForm and TForm: a top-level window. The form owns one back-end window and its back
// buffer; the controls on it paint into the buffer in z-order and the application loop presents
// what was invalidated. The form keeps the focus among its controls (the active control), with
// CM_EXIT sent to the controls focus leaves after it moved and before CM_ENTER reaches the new
// ones, and it turns Tab, arrows, Enter and Esc into dialog navigation and button presses.
//
// A designed form reads its layout from the embedded resource named after its class when it is
// built through AfterConstruction (Application->CreateForm and NewForm do that), then OnCreate runs.
#pragma once

#include "framework/controls/control_canvas.h"
#include "framework/controls/custom_controls.h"
#include "framework/graphics/surface.h"

#include <string>

namespace fw {

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

FW_ENUM(TFormStyle, Byte,
        {
            fsNormal,
            fsMDIChild,
            fsMDIForm,
            fsStayOnTop,
        })

FW_ENUM(TBorderIcon, Byte,
        {
            biSystemMenu,
            biMinimize,
            biMaximize,
            biHelp,
        })
using TBorderIcons = TSet<TBorderIcon>;

FW_ENUM(TPosition, Byte,
        {
            poDesigned,
            poDefault,
            poDefaultPosOnly,
            poDefaultSizeOnly,
            poScreenCenter,
            poDesktopCenter,
            poMainFormCenter,
            poOwnerFormCenter,
        })

enum TCloseAction : Byte {
    caNone,
    caHide,
    caFree,
    caMinimize,
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TScrollingWinControl {
    FW_CLASS(TCustomForm, TScrollingWinControl)

public:
    explicit TCustomForm(TComponent* AOwner);
    void Destroy() override;
    // Reads the designed layout (when the class has one) and runs OnCreate.
    virtual void AfterConstruction();

    // ---- showing
    void Show();
    void Hide() { SetVisible(false); }
    // Modeless: OnCloseQuery, OnClose with its action (hide by default; the main form ends the
    // application). Modal: gives the form mrCancel, and the modal loop closes it.
    void Close();
    bool CloseQuery();
    // Runs a nested loop until ModalResult is set; answers it.
    virtual TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Modal() const { return FModal; }
    // Frees the form once the messages now pending are handled.
    void Release();
    bool Active() const { return FActive; }
    // Makes it the active form and puts the focus on its active control.
    void Activate();

    // ---- focus
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    // The focus arrived at Control (WM_SETFOCUS): sends CM_EXIT and CM_ENTER; false when a handler
    // moved the focus elsewhere meanwhile.
    bool SetFocusedControl(TWinControl* Control);
    void DefocusControl(TWinControl* Control, bool Removing);
    void SetFocus() override;
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    // ---- appearance
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    TControlCanvas* Canvas() const { return FCanvas; }

    // ---- window and pixels
    TWindowId WindowId() const override { return FWindow; }
    // Everything the form shows now, painted fresh.
    TSurface Screenshot();
    void SaveScreenshot(const std::string& FileName);
    // Paints what was invalidated and presents it; false when nothing was.
    bool PaintInvalidated();
    bool HasInvalidRegion() const { return !FDirty.IsEmpty(); }
    // Input from the back end for the form's window.
    void HandleBackendEvent(const TBackendEvent& Event);

    static void Published(TPublisher<TCustomForm>& P);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    ~TCustomForm() override;

    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWindowHandle() override;
    void WindowBoundsChanged() override;
    void InvalidateTopLevelRect(const TRect& R) override;
    void PaintTopLevelNow() override;
    void PaintWindow(HDC DC) override;
    virtual void Paint();
    void SetText(const TCaption& Value) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    void Dispatch(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMDialogKey(TMessage& Message) override;
    virtual void CMActivate(TMessage& Message);
    virtual void CMDeactivate(TMessage& Message);
    void WMSetFocus(TMessage& Message) override;

    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void DoDestroy();

private:
    void ShowWindowNow();
    void HideWindowNow();
    void SetWindowFocus();
    void PlaceOnScreen();
    void CloseModal();
    // The control the keyboard input of the window goes to.
    TWinControl* KeyboardTarget();

    TWindowId FWindow = 0;
    TSurface FBackBuffer;
    TRect FDirty;
    TControlCanvas* FCanvas;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    int FFocusCount = 0;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    bool FKeyPreview = false;
    bool FFollowingWindow = false;
    bool FPlaced = false;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FScaled = true;
    int FPixelsPerInch = 96;
};

// The form that publishes the designed properties and events.
class TForm : public TCustomForm {
    FW_CLASS(TForm, TCustomForm)

public:
    explicit TForm(TComponent* AOwner);
};

// Builds a form and runs its AfterConstruction (designed layout, OnCreate).
template <class T> T* NewForm(TComponent* AOwner) {
    T* form = new T(AOwner);
    try {
        form->AfterConstruction();
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

} // namespace fw
