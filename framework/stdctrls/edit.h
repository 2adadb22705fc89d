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
#include "framework/stdctrls/published_controls.h"

#include <string>
#include <vector>

namespace fw {

FW_ENUM(TEditCharCase, Byte,
        {
            ecNormal,
            ecUpperCase,
            ecLowerCase,
        })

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
    void Dispatch(TMessage& Message) override;
    // The edit window's class shows the I-beam.
    void CreateParams(TCreateParams& Params) override;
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
    void InvalidateLines() { FLinesValid = false; }
    // Places the caret; with Extend the anchor stays (a selection from anchor to caret).
    void MoveCaret(int Position, bool Extend);
    int CaretPosition() const { return FCaret; }

    // ---- lines (a single-line edit has one)
    const std::vector<TLine>& LayoutLines() const;
    int LineFromChar(int Position) const;
    int LineCount() const { return static_cast<int>(LayoutLines().size()); }
    std::string LineText(int Index) const;
    virtual int LineHeight() const;
    // The width of the characters [Start, Start + Count) of one line, in the canvas's font.
    virtual int RangeWidth(int Start, int Count) const;
    // The characters [Start, Start + Count) were replaced by NewCount others (already in FText).
    virtual void TextReplaced(int Start, int Count, int NewCount) {}
    virtual void PaintLine(HDC DC, int Line, int Y, const TRect& Area);
    int TopLine() const { return FTopLine; }
    void SetTopLine(int Value);
    // The formatting rectangle: where text is laid out, in client coordinates.
    TRect FormatRect() const;
    // The client area inside the border, and the part of it text may use.
    TRect InsideBorder() const;
    virtual TRect TextArea() const { return InsideBorder(); }
    int ScrollX() const { return FScrollX; }
    void SetScrollX(int Value);
    void WMSize(TMessage& Message) override;
    int VisibleLineCount() const;
    // The pixel offset of a character from its line's start.
    int CharOffset(int Position) const;
    void ScrollCaretIntoView();
    TControlCanvas* MeasureCanvas() const { return FCanvas; }

    // ---- message handlers
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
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

    int WordStartBefore(int Position) const;
    int WordEndAfter(int Position) const;
    // Where the characters after a line start: the next line's first character.
    int LineEndBreak(int Line) const;
    // Lays out the paragraphs from From (a paragraph start) through the one whose text ends at or
    // after To.
    void LayoutParagraphs(int From, int To, std::vector<TLine>& Out) const;
    int ParagraphStartLine(int Line) const;
    int ParagraphEndLine(int Line) const;
    int PositionInLine(int Line, int X) const;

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
    PublishWinControl(P, clWindow, true);
    P.Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true);
    P.Bool("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true);
    P.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle);
    P.Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, ecNormal);
    P.Bool("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true);
    P.Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0);
    P.Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false);
    P.String("Text", &TControl::Text, &TControl::SetText, "");
    P.Event("OnChange", &TCustomEdit::OnChange);
}

class TEdit : public TCustomEdit {
    FW_CLASS(TEdit, TCustomEdit)

public:
    using TCustomEdit::TCustomEdit;
    static void Published(TPublisher<TEdit>& P);
};

} // namespace fw
