/*
 * Turns a control's mouse messages into moves and resizes, and keeps its bounds in an INI file. A
 * press records which actions begin and where the pointer stands, each move applies a step from
 * that state, and the release clears it and reports what changed. The cursor is part of the state:
 * a move over the grip sets the sizing cursor, and both a press and a resize step look for it.
 * Loading and destruction use the same INI routines that can be called directly.
 */
#include "vantic/base/runtime_layout.h"

#include "framework/controls/win_control.h"
#include "framework/core/inifiles.h"
#include "framework/core/sysutils.h"
#include "vantic/foundation/helpers.h"

#include <algorithm>

namespace vantic {

namespace {

// The grip is the 9 x 9 square inside the lower-right corner.
constexpr int GripSize = 10;
// A resize does not shrink a control below this (or below its size when it is smaller already),
// so the grip stays within reach.
constexpr int MinimumSize = GripSize;

// The order must match the bounds arrays in ReadBounds and WriteBounds, which share its index.
const char* const BoundKeys[] = {"Left", "Top", "Width", "Height"};

// From a width of 50, a wanted 3 gives 10; from a width of 6 it gives 6. Growth passes unchanged.
int Shrunk(int Wanted, int Current) {
    return std::max(Wanted, std::min(MinimumSize, Current));
}

} // namespace

// Options are copied, while the control and the two events are held by address and must outlive
// this object.
TxkRunTimeLayout::TxkRunTimeLayout(fw::TControl& Control, const TxkLayoutOptions& Options,
                                   fw::TNotifyEvent* Resizing, fw::TNotifyEvent* SizeChanged)
    : FControl(Control), FOptions(Options), FResizing(Resizing), FSizeChanged(SizeChanged) {}

void TxkRunTimeLayout::Fire(const fw::TNotifyEvent* Event) {
    if (Event && *Event) (*Event)(&FControl);
}

void TxkRunTimeLayout::SetIniFileName(const std::string& Value) {
    // A dot in a folder's name does not count.
    const bool bare = FOptions.IniExtension == ieWhenNoDot
                          ? fw::ExtractFileName(Value).find('.') == std::string::npos
                          : fw::ExtractFileExt(Value).empty();
    // The completed name is what gets stored: "layout" becomes "layout.INI", and setting that name
    // again adds nothing.
    FIniFileName = bare ? Value + ".INI" : Value;
}

// Each axis is clamped on its own. With a client width of 200, a control 50 wide at left 140 moved
// by 30 would end at 220, so it stops at left 150.
void TxkRunTimeLayout::MoveRelative(int DeltaX, int DeltaY) {
    fw::TWinControl* parent = FControl.Parent();
    if (!parent) return;
    const fw::TRect client = parent->ClientRect();
    const int clientWidth = client.Right - client.Left;
    const int clientHeight = client.Bottom - client.Top;
    if (DeltaY != 0) {
        const int top = FControl.Top() + DeltaY;
        if (top < 0)
            FControl.SetTop(0);
        else if (top + FControl.Height() > clientHeight)
            FControl.SetTop(clientHeight - FControl.Height());
        else
            FControl.SetTop(top);
    }
    if (DeltaX != 0) {
        const int left = FControl.Left() + DeltaX;
        if (left < 0)
            FControl.SetLeft(0);
        else if (left + FControl.Width() > clientWidth)
            FControl.SetLeft(clientWidth - FControl.Width());
        else
            FControl.SetLeft(left);
    }
}

bool TxkRunTimeLayout::LoadFromIni(const std::string& FileName) {
    // Found only where the INI file is read: a bare name in the per-user directory, where
    // SaveToIni writes it (a file of that name in the current directory would count as found and
    // give nothing).
    fw::TIniFile ini(FileName);
    // True means that the file exists, even if it holds no keys for this control.
    if (!fw::FileExists(ini.FileName())) return false;
    ReadBounds(ini);
    return true;
}

void TxkRunTimeLayout::ReadBounds(fw::TIniFile& Ini) {
    const std::string& name = FControl.Name();
    // The current bounds serve as defaults for missing keys, and one SetBounds call applies all
    // four together. Sections are built from the component's name, so a renamed component no
    // longer finds its old entries.
    int bounds[] = {FControl.Left(), FControl.Top(), FControl.Width(), FControl.Height()};
    for (int i = 0; i < 4; ++i) bounds[i] = Ini.ReadInteger(name + BoundKeys[i], BoundKeys[i], bounds[i]);
    FControl.SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
}

void TxkRunTimeLayout::WriteBounds(fw::TIniFile& Ini) {
    const std::string& name = FControl.Name();
    const int bounds[] = {FControl.Left(), FControl.Top(), FControl.Width(), FControl.Height()};
    for (int i = 0; i < 4; ++i) Ini.WriteInteger(name + BoundKeys[i], BoundKeys[i], bounds[i]);
}

bool TxkRunTimeLayout::SaveToIni(const std::string& FileName) {
    // A failed write becomes a false result, so an auto-save cannot interrupt the control's
    // destruction with an exception.
    try {
        fw::TIniFile ini(FileName);
        WriteBounds(ini);
        return true;
    } catch (...) {
        return false;
    }
}

void TxkRunTimeLayout::LayoutMouseDown(int X, int Y, const std::function<void()>& Inherited) {
    if (FOptions.FrameworkHandlingFirst) Inherited();
    bool drag = FAllowDrag && CanStartDrag(X, Y);
    // The sizing cursor was set by an earlier move over the grip, so it stands in for a position
    // test here.
    if (FAllowResize && FControl.Cursor() == fw::crSizeNWSE) {
        FResizingNow = true;
        // These are the distances from the pointer to the lower-right corner. Pressing at X = 95
        // on a width of 100 keeps 5, so moving to X = 110 asks for 115.
        FGripDX = FControl.Width() - X;
        FGripDY = FControl.Height() - Y;
        drag = drag && FOptions.GripStartsDrag;
    }
    if (drag) {
        // Cleared at the press so that a click without movement reports no position change.
        FMoved = false;
        FPressX = X;
        FPressY = Y;
        FDragging = true;
        if (FAlwaysOnTopDuringDrag) FControl.BringToFront();
    }
    if (!FOptions.FrameworkHandlingFirst) Inherited();
}

void TxkRunTimeLayout::LayoutMouseMove(int X, int Y, const std::function<void()>& Inherited) {
    if (FOptions.HasAvoidance && FAvoidance) xkCheckAvoidance(&FControl, X, Y);
    if (FOptions.FrameworkHandlingFirst) Inherited();
    bool dragStep = true;
    if (FAllowResize) {
        if (FResizingNow && FControl.Cursor() == fw::crSizeNWSE) {
            FControl.SetWidth(Shrunk(X + FGripDX, FControl.Width()));
            FControl.SetHeight(Shrunk(Y + FGripDY, FControl.Height()));
            // Measured again from the size actually reached. At width 20 with a distance of 5, X =
            // 2 asks for 7 but gets 10, and the distance becomes 8; moving back to X = 3 then
            // gives 11 at once.
            FGripDX = FControl.Width() - X;
            FGripDY = FControl.Height() - Y;
            FSizeChangedPending = true;
        }
        // Tested against the new size. Both comparisons are strict, so a width of 100 accepts X
        // from 91 to 99.
        const bool inGrip = FControl.Width() - GripSize < X && X < FControl.Width() &&
                            FControl.Height() - GripSize < Y && Y < FControl.Height();
        if (inGrip) {
            // Without this check a second move inside the grip would remember the sizing cursor
            // itself, and the original could not be restored.
            if (FControl.Cursor() != fw::crSizeNWSE) FRememberedCursor = FControl.Cursor();
            FControl.SetCursor(fw::crSizeNWSE);
        } else {
            FControl.SetCursor(FRememberedCursor);
        }
        if (FResizingNow) {
            Fire(FResizing);
            // A press on the grip may have started both actions; unless the options combine them,
            // the resize suppresses the drag step.
            dragStep = FOptions.DragWhileResizing;
        }
    }
    if (dragStep && FDragging && (FAllowDrag || !FOptions.DragStepNeedsAllowDrag)) DragStep(X, Y);
    if (!FOptions.FrameworkHandlingFirst) Inherited();
}

// X and Y are relative to the control, which travels with the pointer, so the press point stays
// valid without updating. A press at 10 followed by X = 14 moves the control by 4 and puts the
// pointer back at 10.
void TxkRunTimeLayout::DragStep(int X, int Y) {
    FMoved = true;
    MoveRelative(X - FPressX, Y - FPressY);
    Fire(&OnComponentDragging);
}

void TxkRunTimeLayout::LayoutMouseUp(const std::function<void()>& Inherited) {
    Inherited();
    if (FResizingNow) {
        // The state is cleared before the event fires, so a handler no longer sees a resize in
        // progress.
        FResizingNow = false;
        if (FSizeChangedPending) {
            FSizeChangedPending = false;
            Fire(FSizeChanged);
        }
        // Returning here skips the end of a drag below, so this option relies on GripStartsDrag
        // being off, as the text family sets it.
        if (FOptions.ResizeReleaseStops) {
            FControl.SetCursor(FRememberedCursor);
            return;
        }
    }
    if (!FOptions.ResizeReleaseStops && FAllowResize) FControl.SetCursor(FRememberedCursor);
    if (FDragging) {
        FDragging = false;
        if (FMoved) {
            FMoved = false;
            Fire(&OnComponentPositionChanged);
        }
    }
}

void TxkRunTimeLayout::LayoutLoaded() {
    // The virtual getters are used so that a carrier's overrides decide. If the file is not found,
    // the streamed bounds stay.
    if (GetIniAutoLoad() && !GetIniFileName().empty()) LoadFromIni(GetIniFileName());
}

void TxkRunTimeLayout::LayoutDestroying() {
    if (GetIniAutoSave() && !GetIniFileName().empty()) SaveToIni(GetIniFileName());
}

} // namespace vantic
