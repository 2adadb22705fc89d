// TWinControl: a control with a window. It holds child controls in z-order (graphic controls
// below windowed ones), lays out the aligned ones, takes the keyboard focus and turns keyboard
// messages into KeyDown/KeyPress/KeyUp. Its window exists once it is parented, through its
// parents, under a top-level control whose window exists; making it runs CreateParams, CreateWnd
// and CreateWindowHandle every time, so settings made before are applied then.
#pragma once

#include "framework/controls/control.h"

#include <vector>

namespace fw {

class TWinControl : public TControl {
    FW_CLASS(TWinControl, TControl)

public:
    explicit TWinControl(TComponent* AOwner);
    void Destroy() override;

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    // The entry of messages sent to the window: exceptions stop here (HandleDispatchException).
    void MainWndProc(TMessage& Message);

    // ---- children, in z-order from the bottom
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<std::size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    // The child at P (client coordinates), topmost first; disabled ones only when AllowDisabled.
    TControl* ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls = false) const;
    void Broadcast(TMessage& Message);
    void NotifyControls(Cardinal Msg);

    // ---- the window
    HWND Handle();
    // The back-end window of a top-level control; 0 for child windows.
    virtual TWindowId WindowId() const { return 0; }
    Cardinal WindowClassStyle() const { return FParams.WindowClass.Style; }
    bool HandleAllocated() const { return FHandle != 0; }
    void HandleNeeded();
    void RecreateWnd();
    // Destroys the window only (and the children's); the control stays.
    void DestroyHandle();

    // ---- focus and tab order
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    // The controls in tab order; with Recurse the windowed descendants too, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    // ---- layout
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Update() override;
    bool Showing() const override;

    // Paints the control and its children onto Canvas with the control's top-left at (X, Y).
    void PaintTo(TCanvas* Canvas, int X, int Y);

    // Streaming: the children written inside a control.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

protected:
    ~TWinControl() override;

    // ---- window life
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    void CreateHandle();
    // What CreateParams asked for at the last creation.
    const TCreateParams& WindowParams() const { return FParams; }

    // ---- painting
    // A top-level control keeps the back buffer the tree paints into: these are its hooks.
    virtual void InvalidateTopLevelRect(const TRect& R) {}
    virtual void PaintTopLevelNow() {}
    // Paints the tree (this control and below) onto DC, whose origin is this control's top-left,
    // within Clip (this control's coordinates).
    void PaintTree(HDC DC, const TRect& Clip);
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TMessage& Message);
    // Graphic children over the window, in z-order.
    void PaintControls(HDC DC);

    // ---- keyboard
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(Char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);

    // Scrolls as the platform's list boxes and edits take a notch of the wheel: WheelScrollLines
    // lines through WM_VSCROLL. True, for the notch is handled.
    bool ScrollByWheel(bool Down);

    // ---- layout
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect) {}
    void AlignControl(TControl* AControl);

    // ---- message handlers
    virtual void WMPaint(TMessage& Message);
    virtual void WMEraseBkgnd(TMessage& Message);
    virtual void WMSize(TMessage& Message);
    virtual void WMMove(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void WMSetCursor(TMessage& Message);
    virtual void WMGetDlgCode(TMessage& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    virtual void CMChildKey(TMessage& Message);
    virtual void CMDialogKey(TMessage& Message);
    virtual void CMDialogChar(TMessage& Message);
    virtual void CMFocusChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMParentShowHintChanged(TMessage& Message) override;

    void SetChildOrder(TComponent* Child, int Order) override;
    void Loaded() override;
    // The window's bounds changed while it exists (a top-level window follows them).
    virtual void WindowBoundsChanged() {}

    // Keyboard routing from the top-level window (before WM_KEYDOWN / WM_CHAR): child keys,
    // dialog keys and accelerators. True when the key was used up.
    bool PreprocessKeyDown(Word Key, TShiftState Shift);
    bool PreprocessChar(Char Key);

    friend class TControl;
    friend class TCustomForm;
    friend void RouteKeyDown(TWinControl*, Word, TShiftState);
    friend void RouteKeyUp(TWinControl*, Word, TShiftState);
    friend void RouteChar(TWinControl*, Char);

    std::vector<TControl*> FControls;

private:
    void NotifyMoved();

    std::vector<TWinControl*> FTabList;
    HWND FHandle = 0;
    TCreateParams FParams;
    bool FTabStop = false;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
};

// The form a control is on, or nullptr.
TCustomForm* GetParentForm(const TControl* Control);
// The same; raises EInvalidOperation when there is none.
TCustomForm* ValidParentForm(const TControl* Control);

// The shift state a keyboard message carries in its LParam, and back.
TShiftState KeyDataToShiftState(LPARAM KeyData);
LPARAM ShiftStateToKeyData(TShiftState Shift);

// Keyboard input arriving for a top-level window, delivered to its focused control (or to it).
void RouteKeyDown(TWinControl* Target, Word Key, TShiftState Shift);
void RouteKeyUp(TWinControl* Target, Word Key, TShiftState Shift);
void RouteChar(TWinControl* Target, Char Key);

} // namespace fw
