// TDBMemo: a memo on one field, usually a memo blob. A blob's text is loaded by the rule of
// TBlobFieldControl (LoadMemo, Enter or a double click when AutoDisplay is off), and only loaded
// text can be edited. A typed change starts editing the record, Esc puts back the field's text,
// and leaving writes the text.
#pragma once

#include "framework/dbctrls/blob_field_control.h"
#include "framework/stdctrls/memo.h"

namespace fw {

class TDBMemo : public TCustomMemo, public TBlobFieldControl {
    FW_CLASS(TDBMemo, TCustomMemo)

public:
    explicit TDBMemo(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBMemo>& P);

    // The link's: a read-only control still shows the caret and lets text be selected.
    using TFieldControl::ReadOnly;
    using TFieldControl::SetReadOnly;

    // Loads the blob's text into the memo when it is not shown yet.
    void LoadMemo() { Load(); }

protected:
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

    void DataChange() override;
    void UpdateData() override;
    void LoadContent() override;
    void ShowPlaceholder() override;

private:
    void SetFocused(bool Value);

    bool FFocused = false;
};

} // namespace fw
