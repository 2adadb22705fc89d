// TCustomEdit/TEdit: a text edit drawn by the framework, with a caret, a selection made by mouse
// and keys, a character case, a maximum length for typed text and a formatting rectangle. Its
// text is edited as one string; a multi-line descendant (the memo) breaks it into lines at
// "\r\n" (a bare "\n" also breaks), and the EM_ line messages answer for those lines.
//
// The window procedure of the edit is its DefaultHandler: keys and characters reach it only when
// KeyDown/KeyPress (and their events) left them, and the clipboard keys become WM_CUT, WM_COPY
// and WM_PASTE there, so a descendant that swallows those messages keeps the clipboard out.
// Every change of the text, by the user or by code, calls Change (OnChange); only the user's
// changes set Modified, and setting Text clears it.
#pragma once

#include "framework/controls/control_canvas.h"
#include "framework/controls/win_control.h"

#include <string>
#include <vector>

namespace fw {

enum TEditCharCase : Byte {
    ecNormal,
    ecUpperCase,
    ecLowerCase,
};
FW_ENUM_INFO(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")

class TCustomEdit : public TWinControl {
    FW_CLASS(TCustomEdit, TWinControl)

public:
    explicit TCustomEdit(TComponent* AOwner);
    void Destroy() override;

    void SetText(const TCaption& Value) override;

    // ---- selection; positions count characters from 0, a line break counts as its characters
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    std::string SelText() const;
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection();
    // Sends WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Clear();

    // ---- properties
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    // The character position at a client point.
    int CharFromPos(TPoint P) const;

    TNotifyEvent OnChange;

    static void Published(TPublisher<TCustomEdit>& P);

protected:
    struct TLine {
        int Start;  // first character
        int Length; // characters before the line break
    };

    void DefaultHandler(TMessage& Message) override;
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    virtual void Change();
    // Whether this edit breaks its text into lines.
    virtual bool MultiLine() const { return false; }
    virtual bool WordWrapped() const { return false; }
    virtual bool WantTabs() const { return false; }
    virtual bool WantReturns() const { return false; }
    // The text a typed character becomes, after the character case.
    Char CasedChar(Char Key) const;
    std::string CasedText(const std::string& Value) const;

    // Replaces the selection with Value as the user does: read-only and the maximum length apply,
    // Modified is set. Answers whether anything changed.
    bool ReplaceSelection(const std::string& Value);
    // Replaces the characters [Start, Start + Count) and puts the caret after them.
    void ReplaceRange(int Start, int Count, const std::string& Value);
    // Places the caret; with Extend the anchor stays (a selection from anchor to caret).
    void MoveCaret(int Position, bool Extend);
    int CaretPos() const { return FCaret; }
    int AnchorPos() const { return FAnchor; }

    // ---- lines (a single-line edit has one)
    const std::vector<TLine>& Lines() const;
    int LineFromChar(int Position) const;
    int LineCount() const { return static_cast<int>(Lines().size()); }
    std::string LineText(int Index) const;
    int LineHeight() const;
    int TopLine() const { return FTopLine; }
    void SetTopLine(int Value);
    // The formatting rectangle: where text is laid out, in client coordinates.
    TRect FormatRect() const;
    int VisibleLineCount() const;
    // The pixel offset of a character from its line's start.
    int CharOffset(int Position) const;
    void ScrollCaretIntoView();
    TControlCanvas* MeasureCanvas() const { return FCanvas; }

    // ---- message handlers
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WMGetDlgCode(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    // The edit's own key handling: caret moves, deletion, the clipboard keys.
    virtual void EditKeyDown(Word Key, TShiftState Shift);
    virtual void EditChar(Char Key);
    virtual void DoCut();
    virtual void DoCopy();
    virtual void DoPaste();
    virtual void DoClear();
    void AdjustHeight();

    TControlCanvas* FCanvas;

private:
    void HandleEditMessage(TMessage& Message);
    void InvalidateLines() { FLinesValid = false; }
    int WordStartBefore(int Position) const;
    int WordEndAfter(int Position) const;
    int LineEndBreak(int Line) const;
    int PositionInLine(int Line, int X) const;
    void PaintLine(HDC DC, int Line, int Y, const TRect& Area);

    int FAnchor = 0;
    int FCaret = 0;
    int FMaxLength = 0;
    int FScrollX = 0;
    int FTopLine = 0;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    bool FHideSelection = true;
    bool FModified = false;
    bool FCreating = false;
    TEditCharCase FCharCase = ecNormal;
    TBorderStyle FBorderStyle = bsSingle;
    bool FHasRect = false;
    TRect FRect;
    mutable std::vector<TLine> FLines;
    mutable bool FLinesValid = false;
    mutable int FLineHeight = 0;
};

// The published set of the edits that only publish (TEdit, TMaskEdit).
template <class C> void PublishEditProperties(TPublisher<C>& P) {
    P.Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true);
    P.Bool("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true);
    P.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle);
    P.Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, ecNormal);
    P.Color("Color", &TControl::Color, &TControl::SetColor, clWindow);
    P.Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true);
    P.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Object("Font", &TControl::Font, &TControl::SetFont);
    P.Bool("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true);
    P.Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0);
    P.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
    P.Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    P.Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
    P.String("Text", &TControl::Text, &TControl::SetText, "");
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("OnChange", &TCustomEdit::OnChange);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnDblClick", &TControl::OnDblClick);
    P.Event("OnEnter", &TWinControl::OnEnter);
    P.Event("OnExit", &TWinControl::OnExit);
    P.Event("OnKeyDown", &TWinControl::OnKeyDown);
    P.Event("OnKeyPress", &TWinControl::OnKeyPress);
    P.Event("OnKeyUp", &TWinControl::OnKeyUp);
    P.Event("OnMouseDown", &TControl::OnMouseDown);
    P.Event("OnMouseMove", &TControl::OnMouseMove);
    P.Event("OnMouseUp", &TControl::OnMouseUp);
}

class TEdit : public TCustomEdit {
    FW_CLASS(TEdit, TCustomEdit)

public:
    using TCustomEdit::TCustomEdit;
    static void Published(TPublisher<TEdit>& P);
};

} // namespace fw
