// TCustomMemo/TMemo: a multi-line edit. Lines is a TStrings view of the text, in step with it both
// ways: its lines are the lines shown (wrapped lines count apart, as the EM_ line messages count
// them). Enter breaks a line while WantReturns holds; Tab is typed only with WantTabs, otherwise
// it moves the focus. Word wrap is off while there is a horizontal scroll bar.
#pragma once

#include "framework/core/strings.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/scroll_bar_part.h"

namespace fw {

// The lines of a memo, read and written through the edit messages, so they are always its text's.
class TMemoStrings : public TStrings {
    FW_CLASS(TMemoStrings, TStrings)

public:
    explicit TMemoStrings(TCustomEdit* Memo) : FMemo(Memo) {}

    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    String GetTextStr() const override;
    void SetTextStr(const String& Value) override;

protected:
    String Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const String& S) override;
    TCustomEdit* Memo() const { return FMemo; }

private:
    int LineIndex(int Line) const;
    int LineLength(int Position) const;
    void Replace(int Start, int Count, const String& Text) const;

    TCustomEdit* FMemo;
};

class TCustomMemo : public TCustomEdit {
    FW_CLASS(TCustomMemo, TCustomEdit)

public:
    explicit TCustomMemo(TComponent* AOwner);
    void Destroy() override;

    TStrings* Lines() const { return FLines; }
    void SetLines(TStrings* Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WantTabs() const override { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool WantReturns() const override { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    // The caret's line (Y) and column (X), from the EM_ line messages.
    TPoint CaretPos();

    static void Published(TPublisher<TCustomMemo>& P);

protected:
    // Replaces the Lines object (a descendant's kind of lines); the memo owns it.
    void SetLinesObject(TStrings* Lines);
    bool MultiLine() const override { return true; }
    bool WordWrapped() const override {
        return FWordWrap && FScrollBars != ssHorizontal && FScrollBars != ssBoth;
    }
    TRect TextArea() const override;
    void PaintWindow(HDC DC) override;
    void Dispatch(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

private:
    bool HasVertBar() const { return FScrollBars == ssVertical || FScrollBars == ssBoth; }
    bool HasHorzBar() const { return FScrollBars == ssHorizontal || FScrollBars == ssBoth; }
    TRect VertBarRect() const;
    TRect HorzBarRect() const;
    void UpdateBars();
    void WMVScroll(TMessage& Message);
    void WMHScroll(TMessage& Message);

    TStrings* FLines;
    bool FWordWrap = true;
    bool FWantTabs = false;
    bool FWantReturns = true;
    TScrollStyle FScrollBars = ssNone;
    TScrollBarPart FVertBar{SB_VERT};
    TScrollBarPart FHorzBar{SB_HORZ};
};

// The published set of the memos that only publish (TMemo, TRichEdit).
template <class C> void PublishMemoProperties(TPublisher<C>& P) {
    PublishWinControl(P, clWindow, true);
    P.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle);
    P.Bool("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true);
    P.Object("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    P.Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0);
    P.Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false);
    P.Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, ssNone);
    P.Bool("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true);
    P.Bool("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false);
    P.Bool("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true);
    P.Event("OnChange", &TCustomEdit::OnChange);
}

class TMemo : public TCustomMemo {
    FW_CLASS(TMemo, TCustomMemo)

public:
    using TCustomMemo::TCustomMemo;
    static void Published(TPublisher<TMemo>& P);
};

} // namespace fw
