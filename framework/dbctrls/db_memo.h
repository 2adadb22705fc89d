// TDBMemo: a memo on one field, usually a memo blob. With AutoDisplay (the default) the blob's
// text is loaded as each record comes; without it the memo shows the field's display text in
// parentheses until LoadMemo (or Enter) loads it, and only loaded text can be edited. A typed
// change starts editing the record, Esc puts back the field's text, and leaving writes the text.
#pragma once

#include "framework/data/data_link.h"
#include "framework/stdctrls/memo.h"

namespace fw {

class TDBMemo : public TCustomMemo {
    FW_CLASS(TDBMemo, TCustomMemo)

public:
    explicit TDBMemo(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBMemo>& P);

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    const String& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink; }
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

    TFieldDataLink* FDataLink;
    bool FAutoDisplay = true;
    bool FFocused = false;
    bool FMemoLoaded = false;
};

} // namespace fw
