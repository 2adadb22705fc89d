// TControl: the base of everything visible. A control has bounds in its parent's client
// coordinates, a place in its parent's z-order, visibility, an enabled state, a font and colour
// that can follow the parent's, a caption, a cursor and a hint. It receives messages through
// Dispatch (a switch over the numbers a class handles, falling back to the base class's and finally
// to DefaultHandler) and turns the mouse messages into the virtual MouseDown/MouseMove/MouseUp/
// Click/DblClick, whose base versions fire the On... events.
#pragma once

#include "framework/backends/backend.h"
#include "framework/controls/create_params.h"
#include "framework/controls/messages.h"
#include "framework/core/alignment.h"
#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/geometry.h"
#include "framework/core/properties.h"
#include "framework/core/set.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"

#include <functional>
#include <string>

namespace fw {

class TControl;
class TWinControl;
class TCustomForm;

FW_ENUM(TAlign, Byte,
        {
            alNone,
            alTop,
            alBottom,
            alLeft,
            alRight,
            alClient,
        })

FW_ENUM(TControlStyleMember, Byte,
        {
            csAcceptsControls, // the designer lets child controls be dropped on it
            csCaptureMouse,    // a press captures the mouse until the release
            csDesignInteractive,
            csClickEvents, // a press and release over it is a Click
            csFramed,
            csSetCaption,   // the designer presets the caption to the name
            csOpaque,       // paints its whole area
            csDoubleClicks, // a second press in time is a double click, not a second click
            csFixedWidth,
            csFixedHeight,
            csNoDesignVisible,
            csReplicatable, // can be painted as a copy (csPaintCopy)
            csNoStdEvents,  // the keyboard events are not raised
            csDisplayDragImage,
            csReflector,
            csActionClient,
            csMenuEvents,
        })
using TControlStyle = TSet<TControlStyleMember>;

enum TControlStateMember : Byte {
    csLButtonDown, // the left button went down in the control and is still down
    csClicked,     // a press that becomes a Click on release over the control
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,  // SetFocusedControl is moving the focus to it
    csCreating,  // its window is being made
    csPaintCopy, // it paints as a copy for a replicating container
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
};
using TControlState = TSet<TControlStateMember>;

FW_ENUM(TDragMode, Byte,
        {
            dmManual,
            dmAutomatic,
        })

// The drag-and-drop events. The framework starts no drag of its own (DragMode and DragCursor are
// kept for the controls that do); the events are published so that a form file naming handlers
// for them loads and keeps them.
FW_ENUM(TDragState, Byte,
        {
            dsDragEnter,
            dsDragLeave,
            dsDragMove,
        })
// What a drag carries; a start-drag handler may supply one.
class TDragObject;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;

using TCaption = std::string;

// Border styles of forms and controls share one enumeration (controls use the first two).
FW_ENUM(TFormBorderStyle, Byte,
        {
            bsNone,
            bsSingle,
            bsSizeable,
            bsDialog,
            bsToolWindow,
            bsSizeToolWin,
        })
using TBorderStyle = TFormBorderStyle;

// Shows a control's popup menu; installed by the menus (nothing is shown until one is).
using TPopupMenuHandler = std::function<void(TComponent* Menu, TControl* Control, TPoint ScreenPos)>;
void SetPopupMenuHandler(TPopupMenuHandler Handler);

class TControl : public TComponent {
    FW_CLASS(TControl, TComponent)

public:
    explicit TControl(TComponent* AOwner);
    void Destroy() override;

    // ---- messages
    // Delivers a message to this control now (synchronously) and answers its Result.
    LRESULT Perform(Cardinal Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    // The message entry: WindowProc, replaceable by subclassing code, calls WndProc.
    std::function<void(TMessage&)> WindowProc;
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // ---- parent and bounds
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    TRect ClientRect() const { return GetClientRect(); }
    int ClientWidth() const { return GetClientRect().Width(); }
    int ClientHeight() const { return GetClientRect().Height(); }
    void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
    virtual void SetClientSize(int AWidth, int AHeight);
    // Where the client area's origin lies inside the control's bounds (a border's width).
    virtual TPoint ClientOrigin() const { return {0, 0}; }
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;
    // The client point P in the client coordinates of the top-level control (the form).
    TPoint ClientToTopLevel(TPoint P) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);

    // ---- state
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and every parent visible, up to a shown top-level window.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }

    // ---- appearance
    TFont* Font() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    // The font is streamed only when it is the control's own.
    bool IsFontStored() const { return !FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    const TCaption& Caption() const { return GetText(); }
    void SetCaption(const TCaption& Value) { SetText(Value); }
    const TCaption& Text() const { return GetText(); }
    virtual const TCaption& GetText() const { return FText; }
    virtual void SetText(const TCaption& Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* Value);
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    bool IsControlVisibleAt(TPoint P) const;

    // ---- painting
    // Marks the control's area for painting by the loop.
    virtual void Invalidate();
    // Paints whatever is marked, now.
    virtual void Update();
    // Marks and paints now.
    virtual void Repaint();
    void Refresh() { Repaint(); }

    // ---- z-order
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);

    // ---- mouse
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // The form (or other top-level control) the control is on; nullptr when it is on none.
    TWinControl* TopLevel() const;

    // ---- streaming
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void SetName(const std::string& NewName) override;

    static void Published(TPublisher<TControl>& P);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;

protected:
    ~TControl() override;

    // The dynamic methods; each base version fires its event.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The wheel: DoMouseWheel sees every turn (WheelDelta positive away from the user, MousePos on
    // the screen) and gathers it; each whole notch becomes one DoMouseWheelUp or DoMouseWheelDown.
    // True: handled; a turn nothing handles goes on to the parent.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) { return false; }
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) { return false; }
    virtual void Resize();
    virtual void Changed();

    // Message handlers; overrides call the inherited one where the base behaviour is wanted.
    virtual void WMLButtonDown(TMessage& Message);
    virtual void WMLButtonUp(TMessage& Message);
    virtual void WMLButtonDblClk(TMessage& Message);
    virtual void WMRButtonDown(TMessage& Message);
    virtual void WMRButtonUp(TMessage& Message);
    virtual void WMMButtonDown(TMessage& Message);
    virtual void WMMButtonUp(TMessage& Message);
    virtual void WMMouseMove(TMessage& Message);
    virtual void WMContextMenu(TMessage& Message);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMParentShowHintChanged(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMHitTest(TMessage& Message);

    // Marks a rectangle of the control (client coordinates) for painting.
    void InvalidateRect(const TRect& R);
    // Asks the parent to lay its aligned children out again.
    void RequestAlign();
    // The parent's client area changed the control's place; used by the alignment.
    void UpdateBoundsRect(const TRect& R);
    virtual void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void SetParentComponentOrder(int) {}

    void FontChanged(TObject* Sender);
    // Applies the bounds without the size and move notices (the alignment's and SetBounds' work).
    void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TCaption FText;
    bool FVisible = true;

    friend class TWinControl;

private:
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);

    int FWheelAccumulator = 0; // the part of a notch turned so far

    TAlign FAlign = alNone;
    bool FEnabled = true;
    TFont* FFont;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    TDragMode FDragMode = dmManual;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    bool FSettingParentFont = false;
};

// The shift state of a mouse message's key flags, with Alt as the keyboard holds it now.
TShiftState KeysToShiftState(WPARAM Keys);
WPARAM ShiftStateToKeys(TShiftState Shift);
// The text before the first '|' (the short hint) and after it (the long one).
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);
// Whether Key is the accelerator ("&" before it) of Caption, compared without case.
bool IsAccel(Word Key, const std::string& Caption);
// The double-click time in milliseconds of fw::Clock.
Cardinal GetDoubleClickTime();
void SetDoubleClickTime(Cardinal Value);

} // namespace fw
