/*
 * Connects a spin edit to a numeric field. The link calls DataChange to show the field as a number
 * and UpdateData to write the text back, and leaving the control asks for that write. Steps, keys
 * and entry ask the link to start editing, while Change marks the record as modified. Mouse events
 * pass through the run-time layout, which receives the inherited handling as a callback.
 */
#include "vantic/controls/db_spin_edit.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/sysutils.h"
#include "framework/dbctrls/field_control.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBSpinEdit)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBSpinEdit::StaticClass()}), true);

bool IsNumeric(fw::TFieldType Type) {
    return Type == fw::ftSmallint || Type == fw::ftInteger || Type == fw::ftFloat;
}
} // namespace

// A press on the grip only resizes, and the framework's own press and move handling come last.
const TxkLayoutOptions TxkDBSpinEdit::LayoutOptions{.GripStartsDrag = false, .FrameworkHandlingFirst = false};

void TxkDBSpinEdit::Published(fw::TPublisher<TxkDBSpinEdit>& P) {
    P.Component("DataSource", &TxkDBSpinEdit::DataSource, &TxkDBSpinEdit::SetDataSource);
    P.String("DataField", &TxkDBSpinEdit::DataField, &TxkDBSpinEdit::SetDataField, "");
    P.Bool("ReadOnly", &TxkDBSpinEdit::ReadOnly, &TxkDBSpinEdit::SetReadOnly, false).AlwaysStored();
    P.Enum("About", &TxkDBSpinEdit::About, &TxkDBSpinEdit::SetAbout, aiVEVavadaComponents).NeverStored();
    // The flags stored always are written to the form even when False, so a form file states them
    // explicitly.
    P.Bool("AllowDrag", &TxkDBSpinEdit::AllowDrag, &TxkDBSpinEdit::SetAllowDrag, false).AlwaysStored();
    P.Bool("AllowResize", &TxkDBSpinEdit::AllowResize, &TxkDBSpinEdit::SetAllowResize, false).AlwaysStored();
    P.Bool("Avoidance", &TxkDBSpinEdit::Avoidance, &TxkDBSpinEdit::SetAvoidance, false).AlwaysStored();
    P.Bool("AlwaysOnTopDuringDrag", &TxkDBSpinEdit::AlwaysOnTopDuringDrag,
           &TxkDBSpinEdit::SetAlwaysOnTopDuringDrag, true);
    P.Bool("IniAutoLoad", &TxkDBSpinEdit::GetIniAutoLoad, &TxkDBSpinEdit::SetIniAutoLoad, false)
        .AlwaysStored();
    P.Bool("IniAutoSave", &TxkDBSpinEdit::GetIniAutoSave, &TxkDBSpinEdit::SetIniAutoSave, false)
        .AlwaysStored();
    P.String("IniFileName", &TxkDBSpinEdit::GetIniFileName, &TxkDBSpinEdit::SetIniFileName, "");
    P.Event("OnComponentDragging", &TxkDBSpinEdit::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &TxkDBSpinEdit::OnComponentPositionChanged);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &TxkDBSpinEdit::OnSizeChanged);
}

TxkDBSpinEdit::TxkDBSpinEdit(fw::TComponent* AOwner)
    : TxkSpinEdit(AOwner), TxkFieldBinding(this),
      TxkRunTimeLayout(*this, LayoutOptions, &OnResize, &OnSizeChanged) {
    // This matches the default published above; otherwise a value left out of a form file would
    // come back different.
    SetAlwaysOnTopDuringDrag(true);
    SetWidth(60);
    BindAtDesignTime(AOwner);
    // The field search needs the data source that the line before may have bound.
    BindFirstNumericField();
}

// Takes the first match in the dataset's field order: with a string, a float and an integer field,
// the float is bound. Outside the designer, or without a dataset, nothing changes.
void TxkDBSpinEdit::BindFirstNumericField() {
    if (!ComponentState().Contains(fw::csDesigning) || !DataSource() || !DataSource()->DataSet()) return;
    fw::TDataSet* data = DataSource()->DataSet();
    for (int i = 0; i < data->FieldCount(); ++i)
        if (IsNumeric(data->Fields(i)->DataType())) {
            SetDataField(data->Fields(i)->FieldName());
            return;
        }
}

void TxkDBSpinEdit::Destroy() {
    // The layout and the link let go while the control is still whole; the inherited destruction
    // comes last.
    LayoutDestroying();
    ReleaseDataLink();
    inherited::Destroy();
}

void TxkDBSpinEdit::Loaded() {
    inherited::Loaded();
    BindingLoaded();
    LayoutLoaded();
}

void TxkDBSpinEdit::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    BindingNotification(AComponent, Operation);
}

void TxkDBSpinEdit::Dispatch(fw::TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TxkDBSpinEdit::DataChange(fw::TObject*) {
    fw::TField* field = Field();
    // With no field bound, the control shows 0.
    SetValue(field ? field->AsInteger() : 0);
}

// The text itself is written, so a text that is not an integer raises the conversion error.
void TxkDBSpinEdit::UpdateData(fw::TObject*) {
    Field()->SetAsInteger(fw::StrToInt(Text()));
}

void TxkDBSpinEdit::Change() {
    DataLink()->SetModified();
    inherited::Change();
}

void TxkDBSpinEdit::CMEnter(fw::TMessage& Message) {
    inherited::CMEnter(Message);
    if (!FReadOnly) DataLink()->Edit();
}

void TxkDBSpinEdit::CMExit(fw::TMessage& Message) {
    // The write comes before the inherited exit handling, so an error raised by it skips the rest
    // of the exit.
    fw::UpdateRecordOnExit(DataLink(), this);
    inherited::CMExit(Message);
}

// The edit starts before the step: starting it shows the field's value again.
void TxkDBSpinEdit::UpClick(fw::TObject* Sender) {
    DataLink()->Edit();
    inherited::UpClick(Sender);
}

void TxkDBSpinEdit::DownClick(fw::TObject* Sender) {
    DataLink()->Edit();
    inherited::DownClick(Sender);
}

void TxkDBSpinEdit::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // Delete and Shift+Insert produce no character, so KeyPress cannot start the edit for them.
    // The test follows the inherited handling, so a key set to 0 there starts none.
    if (Key == fw::VK_DELETE || (Key == fw::VK_INSERT && Shift.Contains(fw::ssShift))) DataLink()->Edit();
}

void TxkDBSpinEdit::KeyPress(fw::Char& Key) {
    inherited::KeyPress(Key);
    // The cast matters where char is signed: a byte of 0xE9 would be negative and miss the test,
    // but as unsigned it counts as 233.
    const auto code = static_cast<unsigned char>(Key);
    if (code >= 32 && Field() && !Field()->IsValidChar(Key)) {
        // A refused character becomes 0, which matches no case below and is under 32, so it starts
        // no edit. This is why the switch reads Key again instead of using code.
        Key = 0;
        fw::MessageBeep(0);
    }
    switch (static_cast<unsigned char>(Key)) {
    // Backspace, Ctrl+V and Ctrl+X arrive as control codes below 32, which the default branch
    // would pass over although they change the text.
    case 8:
    case 22:
    case 24:
        DataLink()->Edit();
        break;
    case 27:
        // Esc brings back the field's value, selects it and is used up here.
        DataLink()->Reset();
        SelectAll();
        Key = 0;
        break;
    default:
        if (static_cast<unsigned char>(Key) >= 32) DataLink()->Edit();
    }
}

void TxkDBSpinEdit::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // The callback captures the arguments by reference, so it must run before this call returns,
    // as it may not outlive them.
    LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
}

void TxkDBSpinEdit::MouseMove(fw::TShiftState Shift, int X, int Y) {
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkDBSpinEdit::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

} // namespace vantic
