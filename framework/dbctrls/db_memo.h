// TDBMemo: a memo on one field, usually a memo blob. With AutoDisplay (the default) the blob's
// text is loaded as each record comes; without it the memo shows the field's display text in
// parentheses until LoadMemo (or Enter) loads it, and only loaded text can be edited. A typed
// change starts editing the record, Esc puts back the field's text, and leaving writes the text.
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/memo.h"

namespace fw {

class TDBMemo : public TCustomMemo, public TFieldControl {
    FW_CLASS(TDBMemo, TCustomMemo)

public:
    explicit TDBMemo(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBMemo>& P);

    // The link's: a read-only control still shows the caret and lets text be selected.
    using TFieldControl::ReadOnly;
    using TFieldControl::SetReadOnly;

    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool Value);
    // Loads the blob's text into the memo when it is not shown yet.
    void LoadMemo();

protected:
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    void DataChange();
    void UpdateData();
    void SetFocused(bool Value);

    bool FAutoDisplay = true;
    bool FFocused = false;
    bool FMemoLoaded = false;
};

} // namespace fw
