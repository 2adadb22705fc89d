// What the single-field data controls share: how a control joins its field link, and the exit
// rule every one of them follows.
#pragma once

#include "framework/controls/win_control.h"
#include "framework/data/data_link.h"

namespace fw {

// The data side of a single-field control: its field link and the properties that reach it. The
// control frees the link (ReleaseDataLink) as it is destroyed, before its own parts go.
class TFieldControl {
public:
    TFieldControl(const TFieldControl&) = delete;
    TFieldControl& operator=(const TFieldControl&) = delete;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    virtual void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    const String& DataField() const { return FDataLink->FieldName(); }
    virtual void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink; }

protected:
    // A link serving Control, with its notifications sent to the given handlers (any may be empty).
    TFieldControl(TComponent* Control, TNotifyEvent DataChange, TNotifyEvent EditingChange,
                  TNotifyEvent UpdateData);
    virtual ~TFieldControl() { delete FDataLink; }
    void ReleaseDataLink();
    // Answers CM_GETDATALINK with the link; false for any other message.
    bool AnswerDataLink(TMessage& Message) const;

    TFieldDataLink* FDataLink;
};

// Writes the control's pending edit into the record as focus leaves. When that fails the focus
// goes back to Refocus (the control, or the part of it that had it) and the error passes on, so
// it is shown once and focus stays where the edit is.
void UpdateRecordOnExit(TDataLink* Link, TWinControl* Refocus);

// Whether a typed character changes text (printable, backspace, paste, cut), so the link must be
// editing before it is taken.
bool ChangesText(Char Key);

} // namespace fw
