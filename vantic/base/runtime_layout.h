// TxkRunTimeLayout: lets the end user move a control with the mouse, resize it by a grip in its
// lower-right corner, nudge it away from the pointer (avoidance), and keep its bounds in an INI
// file between runs. Every carrier (a control class of the library) inherits it beside its
// framework base, passes the options that make its family differ, and routes its mouse handlers,
// Loaded and Destroy through the Layout... calls below.
//
// INI layout: for a component named N, the sections N + "Left", N + "Top", N + "Width" and
// N + "Height", each with the one key "Left", "Top", "Width" or "Height".
#pragma once

#include "framework/controls/control.h"
#include "framework/core/events.h"
#include "framework/core/inifiles.h"
#include "vantic/foundation/types.h"

#include <functional>
#include <string>

namespace vantic {

// How IniFileName completes a name with ".INI".
enum TxkIniExtensionRule : fw::Byte {
    ieWhenNoExtension, // when the name has no extension
    ieWhenNoDot,       // when the file name (without its folder) contains no "." at all
};

// What tells one carrier family from another.
struct TxkLayoutOptions {
    // Mouse moves nudge the control away from the pointer while Avoidance is set.
    bool HasAvoidance = true;
    // A press on the grip also starts a drag (resizing still takes precedence).
    bool GripStartsDrag = true;
    // The drag step checks AllowDrag again, not only the dragging state.
    bool DragStepNeedsAllowDrag = false;
    // The framework's own press and move handling (OnMouseDown, OnMouseMove) run before the
    // mechanism's steps; otherwise after them.
    bool FrameworkHandlingFirst = true;
    // Each resize step is followed by a drag step when a drag started with the resize.
    bool DragWhileResizing = false;
    // A release that ends a resize restores the cursor and ends there; any other release leaves
    // the cursor alone.
    bool ResizeReleaseStops = false;
    TxkIniExtensionRule IniExtension = ieWhenNoExtension;
};

class TxkRunTimeLayout {
public:
    TxkRunTimeLayout(const TxkRunTimeLayout&) = delete;
    TxkRunTimeLayout& operator=(const TxkRunTimeLayout&) = delete;

    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value) { FAllowResize = Value; }
    bool AlwaysOnTopDuringDrag() const { return FAlwaysOnTopDuringDrag; }
    void SetAlwaysOnTopDuringDrag(bool Value) { FAlwaysOnTopDuringDrag = Value; }
    bool Avoidance() const { return FAvoidance; }
    void SetAvoidance(bool Value) { FAvoidance = Value; }

    bool IniAutoLoad() { return GetIniAutoLoad(); }
    bool IniAutoSave() { return GetIniAutoSave(); }
    std::string IniFileName() { return GetIniFileName(); }
    // A press started a drag or a resize that its release has not ended yet.
    bool Tracking() const { return FDragging || FResizingNow; }

    // Moves the control by the deltas, kept inside its parent's client area; a zero delta leaves
    // that coordinate alone. Without a parent nothing moves.
    virtual void MoveRelative(int DeltaX, int DeltaY);
    // Reads the bounds from FileName; false (nothing changed) when the file is not found. A bare
    // name is looked for in the per-user directory only, as SaveToIni writes it. Missing keys keep
    // the current values.
    virtual bool LoadFromIni(const std::string& FileName);
    // Writes the bounds to FileName; false when that failed.
    virtual bool SaveToIni(const std::string& FileName);
    virtual bool GetIniAutoLoad() { return FIniAutoLoad; }
    virtual void SetIniAutoLoad(bool Value) { FIniAutoLoad = Value; }
    virtual bool GetIniAutoSave() { return FIniAutoSave; }
    virtual void SetIniAutoSave(bool Value) { FIniAutoSave = Value; }
    virtual std::string GetIniFileName() { return FIniFileName; }
    virtual void SetIniFileName(const std::string& Value);

    TComponentDragEvent OnComponentDragging;
    TComponentDragEvent OnComponentPositionChanged;

protected:
    // Resizing and SizeChanged are the carrier's events fired after each resize step and at the
    // release that ends a resize; either may be nullptr when the carrier has none.
    TxkRunTimeLayout(fw::TControl& Control, const TxkLayoutOptions& Options, fw::TNotifyEvent* Resizing,
                     fw::TNotifyEvent* SizeChanged);
    virtual ~TxkRunTimeLayout() = default;

    // The carrier's MouseDown, MouseMove and MouseUp overrides call these, passing their
    // inherited handler, which runs where the carrier's options place it.
    void LayoutMouseDown(int X, int Y, const std::function<void()>& Inherited);
    void LayoutMouseMove(int X, int Y, const std::function<void()>& Inherited);
    void LayoutMouseUp(const std::function<void()>& Inherited);
    // Whether a press at (X, Y) may start a drag (AllowDrag set); a carrier whose own presses
    // there mean something else answers false.
    virtual bool CanStartDrag(int X, int Y) { return true; }
    // The four bounds read from (missing keys keep the current values) and written to an INI
    // file; writing raises when the file refuses.
    void ReadBounds(fw::TIniFile& Ini);
    void WriteBounds(fw::TIniFile& Ini);
    // After the carrier's inherited Loaded: the auto-load.
    void LayoutLoaded();
    // From the carrier's Destroy, before its inherited one: the auto-save.
    void LayoutDestroying();

private:
    void DragStep(int X, int Y);
    void Fire(const fw::TNotifyEvent* Event);

    fw::TControl& FControl;
    TxkLayoutOptions FOptions;
    fw::TNotifyEvent* FResizing;
    fw::TNotifyEvent* FSizeChanged;

    bool FAllowDrag = false;
    bool FAllowResize = false;
    bool FAlwaysOnTopDuringDrag = true;
    bool FAvoidance = false;
    bool FIniAutoLoad = false;
    bool FIniAutoSave = false;
    std::string FIniFileName;

    bool FResizingNow = false;
    bool FSizeChangedPending = false;
    bool FDragging = false;
    bool FMoved = false;
    int FPressX = 0;
    int FPressY = 0;
    int FGripDX = 0;
    int FGripDY = 0;
    fw::TCursor FRememberedCursor = fw::crDefault;
};

} // namespace vantic
