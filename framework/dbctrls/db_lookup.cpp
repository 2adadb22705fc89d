/*
 * Lets a user pick a record from one data set and stores its key, either in a field of another
 * data set or in the control alone. The data link reports the field's value, which becomes the
 * key; the list link reports the list source, whose fields are resolved anew when it opens, closes
 * or changes layout. A choice runs the other way: the list source is moved to a record, the key is
 * read there and SelectKeyValue stores it. The combo and its popup share that current record, so a
 * cancelled drop-down has to move it back.
 */
#include "framework/dbctrls/db_lookup.h"

#include "framework/controls/messages.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/strings.h"
#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TLookupListLink)
FW_IMPLEMENT_CLASS(TDBLookupControl)
FW_IMPLEMENT_CLASS(TDBLookupListBox)
FW_IMPLEMENT_CLASS(TPopupDataList)
FW_IMPLEMENT_CLASS(TDBLookupComboBox)

namespace {
const bool Registered =
    (RegisterClasses({TDBLookupListBox::StaticClass(), TDBLookupComboBox::StaticClass()}), true);

// Published by both controls.
template <class C> void PublishLookup(TPublisher<C>& P) {
    P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    P.Color("Color", &TControl::Color, &TControl::SetColor, clWindow);
    P.String("DataField", &TDBLookupControl::DataField, &TDBLookupControl::SetDataField, "");
    P.Component("DataSource", &TDBLookupControl::DataSource, &TDBLookupControl::SetDataSource);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Object("Font", &TControl::Font, &TControl::SetFont).StoredIf(&TControl::IsFontStored);
    P.String("KeyField", &TDBLookupControl::KeyField, &TDBLookupControl::SetKeyField, "");
    P.String("ListField", &TDBLookupControl::ListField, &TDBLookupControl::SetListField, "");
    P.Int("ListFieldIndex", &TDBLookupControl::ListFieldIndex, &TDBLookupControl::SetListFieldIndex, 0);
    P.Component("ListSource", &TDBLookupControl::ListSource, &TDBLookupControl::SetListSource);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("ReadOnly", &TDBLookupControl::ReadOnly, &TDBLookupControl::SetReadOnly, false);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnEnter", &TWinControl::OnEnter);
    P.Event("OnExit", &TWinControl::OnExit);
    P.Event("OnKeyDown", &TWinControl::OnKeyDown);
}

constexpr int ComboButtonWidth = 17;

// Keys match by meaning: a dBASE number and a Paradox integer of the same value are one key.
bool SameKey(const engine::TValue& A, const engine::TValue& B) {
    // Null is settled before Compare: two nulls are the same key, a null and a value are not.
    // LocateKey, however, refuses to search for a null key.
    if (A.IsNull() || B.IsNull()) return A.IsNull() && B.IsNull();
    return engine::Compare(A, B) == 0;
}
} // namespace

// ---- TLookupListLink --------------------------------------------------------------------------

void TLookupListLink::ActiveChanged() {
    // The control keeps pointers to the fields of the list's data set, so a layout change resolves
    // them again just as opening or closing does.
    FControl->ListActiveChanged();
}
void TLookupListLink::DataSetChanged() {
    FControl->ListLinkDataChanged();
}
void TLookupListLink::LayoutChanged() {
    FControl->ListActiveChanged();
}

// ---- TDBLookupControl -------------------------------------------------------------------------

TDBLookupControl::TDBLookupControl(TComponent* AOwner)
    : TCustomControl(AOwner), FListLink(new TLookupListLink(this)), FDataLink(new TFieldDataLink),
      FLookupSource(new TDataSource(this)) {
    FControlStyle -= csAcceptsControls;
    FControlStyle -= csSetCaption;
    FControlStyle -= csClickEvents; // OnClick reports a choice, not a press
    SetTabStop(true);
    SetColor(clWindow);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject*) { DataChanged(); };
    FDataLink->OnActiveChange = [this](TObject*) { DataFieldChanged(); };
}

void TDBLookupControl::Destroy() {
    // The data link goes first: its change of activity runs DataFieldChanged, which points the
    // list link at a source, so a list link released earlier could be attached once more.
    FDataLink->SetDataSource(nullptr);
    FListLink->SetDataSource(nullptr);
    inherited::Destroy();
}

TDBLookupControl::~TDBLookupControl() {
    delete FDataLink;
    delete FListLink;
}

void TDBLookupControl::SetDataSource(TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TDBLookupControl::SetDataField(const String& Value) {
    if (Value == FDataFieldName) return;
    FDataFieldName = Value;
    DataFieldChanged();
}

TField* TDBLookupControl::Field() const {
    if (!FDataLink->Active() || FDataFieldName.empty()) return nullptr;
    // The name is looked up in the data set instead of taking the link's field, because for a
    // lookup DataField the link is set to the KeyFields and its field is the key.
    return FDataLink->DataSet()->FindField(FDataFieldName);
}

void TDBLookupControl::DataFieldChanged() {
    // Nothing is worked out while the component loads, as the properties it depends on may not all
    // be set yet; Loaded runs this once at the end. Afterwards the private FLookupSource stands in
    // for FListSource whenever the DataField is a lookup field.
    if (ComponentState().Contains(csLoading)) return;
    TField* field = Field();
    FLookupMode = field && field->Lookup();
    FLookupSource->SetDataSet(FLookupMode ? field->LookupDataSet() : nullptr);
    FDataLink->SetFieldName(FLookupMode ? field->KeyFields() : FDataFieldName);
    FListLink->SetDataSource(FLookupMode ? FLookupSource : FListSource);
    // Needed even when the list link stays where it is: going from one lookup field to another
    // keeps FLookupSource, but the key and list field names differ.
    ListActiveChanged();
}

void TDBLookupControl::SetListSource(TDataSource* Value) {
    if (Value == FListSource) return;
    FListSource = Value;
    if (Value) Value->FreeNotification(this);
    if (FLookupMode) return;
    FListLink->SetDataSource(Value);
    ListActiveChanged();
}

void TDBLookupControl::SetKeyField(const String& Value) {
    if (Value == FKeyFieldName) return;
    FKeyFieldName = Value;
    ListActiveChanged();
}

void TDBLookupControl::SetListField(const String& Value) {
    if (Value == FListFieldName) return;
    FListFieldName = Value;
    ListActiveChanged();
}

void TDBLookupControl::SetListFieldIndex(int Value) {
    if (Value == FListFieldIndex) return;
    FListFieldIndex = Value;
    ListActiveChanged();
}

void TDBLookupControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == DataSource()) SetDataSource(nullptr);
    if (AComponent == ListSource()) SetListSource(nullptr);
}

void TDBLookupControl::Loaded() {
    inherited::Loaded();
    DataFieldChanged();
}

void TDBLookupControl::SetKeyValue(const engine::TValue& Value) {
    if (SameKey(Value, FKeyValue)) return;
    FKeyValue = Value;
    KeyValueChanged();
}

void TDBLookupControl::DataChanged() {
    const TField* keyField = FDataLink->Field();
    SetKeyValue(keyField ? keyField->Value() : engine::TValue());
}

// The list is usable only once its source is open and names both fields; without ListField the
// key field is shown.
void TDBLookupControl::ListActiveChanged() {
    if (ComponentState().Contains(csLoading)) return;
    // What was resolved earlier is dropped first, so a closed list leaves no field pointers
    // behind, and FListActive turns true only once the new fields are known.
    FListActive = false;
    FKeyFieldOfList = nullptr;
    FListFieldOfList = nullptr;
    FListFields.clear();
    const TField* lookup = FLookupMode ? Field() : nullptr;
    FEffectiveKeyField = lookup ? lookup->LookupKeyFields() : FKeyFieldName;
    FEffectiveListField = lookup ? lookup->LookupResultField() : FListFieldName;
    if (FListLink->Active() && !FEffectiveKeyField.empty()) {
        TDataSet* list = FListLink->DataSet();
        FKeyFieldOfList = list->FieldByName(FEffectiveKeyField);
        FListFields =
            list->GetFieldList(FEffectiveListField.empty() ? FEffectiveKeyField : FEffectiveListField);
        // An index out of range picks the nearest field: with three list fields, 5 becomes 2 and
        // -1 becomes 0.
        const int index = std::clamp(FListFieldIndex, 0, static_cast<int>(FListFields.size()) - 1);
        FListFieldOfList = FListFields[index];
        FListActive = true;
    }
    UpdateListFields();
}

void TDBLookupControl::UpdateListFields() {
    KeyValueChanged();
}

bool TDBLookupControl::CanSelect() const {
    // With a DataSource set, the link must allow changes; without one, an open list that is not
    // ReadOnly is enough, as the choice stays in KeyValue.
    return FListActive && !FReadOnly && (!FDataLink->DataSource() || FDataLink->CanModify());
}

void TDBLookupControl::SelectKeyValue(const engine::TValue& Value) {
    // With a field, FKeyValue is not set here: DataChanged copies it from the field, so the
    // control keeps showing the record's own key when Edit refuses. Without a field the key is set
    // directly.
    if (TField* keyField = FDataLink->Field()) {
        if (FDataLink->Edit()) keyField->SetValue(Value);
    } else {
        SetKeyValue(Value);
    }
    Invalidate();
    Click();
}

void TDBLookupControl::ProcessSearchKey(Char Key) {
    if (!FListFieldOfList || FListFieldOfList->FieldKind() != fkData ||
        FListFieldOfList->DataType() != ftString)
        return;
    const auto code = static_cast<unsigned char>(Key);
    if (code == '\b' || code == 27) {
        FSearch.Clear();
        return;
    }
    if (code < ' ' || !CanSelect()) return;
    // The longer text is tried before it is kept: if "ab" matched and "abx" finds nothing, the
    // method returns before SetText and the mistyped x does not join the search text.
    const std::string text = FSearch.Extended(Key);
    if (!FListLink->DataSet()->Locate(FListFieldOfList->FieldName(), {text},
                                      {loCaseInsensitive, loPartialKey}))
        return;
    FSearch.SetText(text);
    SelectKeyValue(CurrentKey());
}

bool TDBLookupControl::LocateKey() {
    if (!FListActive || FKeyValue.IsNull()) return false;
    if (SameKey(FKeyFieldOfList->Value(), FKeyValue)) return true;
    return FListLink->DataSet()->Locate(FEffectiveKeyField, {FKeyValue}, {});
}

void TDBLookupControl::MoveSelection(int Distance) {
    if (!CanSelect()) return;
    // With key 7 chosen and the list still on 7, Down goes one record on; if something else has
    // moved the list to 9, Down chooses 9 itself.
    if (!SameKey(CurrentKey(), FKeyValue)) Distance = 0; // nothing chosen yet: choose the record shown
    FListLink->DataSet()->MoveBy(Distance);
    SelectKeyValue(CurrentKey());
}

engine::TValue TDBLookupControl::CurrentKey() const {
    return FKeyFieldOfList ? FKeyFieldOfList->Value() : engine::TValue();
}

// ---- TDBLookupListBox -------------------------------------------------------------------------

void TDBLookupListBox::Published(TPublisher<TDBLookupListBox>& P) {
    PublishLookup(P);
}

TDBLookupListBox::TDBLookupListBox(TComponent* AOwner) : TDBLookupControl(AOwner) {
    SetBounds(0, 0, 121, 97);
}

int TDBLookupListBox::ItemHeight() const {
    return Canvas()->TextHeight("Wg") + 2;
}

int TDBLookupListBox::RowCount() const {
    // The edge takes 2 pixels above and below: a client height of 97 with rows of 15 gives 93 / 15
    // = 6 whole rows. A control too low for one row still counts as 1.
    return std::max(1, (ClientHeight() - 4) / std::max(1, ItemHeight()));
}

int TDBLookupListBox::RowAt(int Y) const {
    const int row = (Y - 2) / ItemHeight();
    // Y >= 2 has to be tested because integer division rounds toward zero: with rows of 15, Y = 1
    // gives -1 / 15 = 0 and would pass for the first row.
    return Y >= 2 && row < FListLink->RecordCount() ? row : -1;
}

void TDBLookupListBox::Resize() {
    // The link buffers as many records as rows fit, which makes a buffered record's index its row
    // on the screen; Paint, RowAt and ChooseRow rest on that.
    FListLink->SetBufferCount(RowCount());
    inherited::Resize();
}

void TDBLookupListBox::UpdateListFields() {
    FListLink->SetBufferCount(RowCount());
    inherited::UpdateListFields();
}

void TDBLookupListBox::KeyValueChanged() {
    if (ListActive() && !LocateKey()) FListLink->DataSet()->First();
    Invalidate();
}

String TDBLookupListBox::RowText(int Row, int Column) const {
    // The fields read from the link's active record, so it is pointed at Row and put back
    // afterwards. Row must be buffered and Column an index into ListFields; neither is checked.
    const int saved = FListLink->ActiveRecord();
    FListLink->SetActiveRecord(Row);
    String text = ListFields()[Column]->DisplayText();
    FListLink->SetActiveRecord(saved);
    return text;
}

void TDBLookupListBox::Paint() {
    TCanvas* canvas = Canvas();
    TRect client = GetClientRect();
    DrawEdge(canvas, client, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    if (!ListActive()) return;
    const int height = ItemHeight();
    const int charWidth = canvas->TextWidth("0");
    // Drawing a row makes it the link's active record. The saved one is restored after the loop,
    // or ChooseRow would measure its step from the wrong row.
    const int saved = FListLink->ActiveRecord();
    for (int row = 0; row < FListLink->RecordCount(); ++row) {
        FListLink->SetActiveRecord(row);
        const TRect line =
            Rect(client.Left, client.Top + row * height, client.Right, client.Top + (row + 1) * height);
        // Rows are highlighted by key, not by position, so the chosen record keeps its highlight
        // when something else moves the list within the buffered rows.
        const bool selected = SameKey(CurrentKey(), KeyValue());
        canvas->Font()->Assign(Font());
        canvas->Brush()->SetColor(selected ? clHighlight : Color());
        if (selected) canvas->Font()->SetColor(clHighlightText);
        canvas->FillRect(line);
        int x = line.Left + 2;
        const auto& fields = ListFields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bool last = i + 1 == fields.size();
            // From x = 4, a field 10 characters wide at 6 pixels each ends at 4 + 60 + 4 = 68,
            // with the separating line at 66 and the next column at 68. The last field takes the
            // rest of the row.
            const int right =
                last ? line.Right : std::min(line.Right, x + fields[i]->DisplayWidth() * charWidth + 4);
            canvas->TextRect(Rect(x, line.Top, right, line.Bottom), x, line.Top + 1,
                             fields[i]->DisplayText());
            if (!last) {
                canvas->Pen()->SetColor(clBtnFace);
                canvas->MoveTo(right - 2, line.Top);
                canvas->LineTo(right - 2, line.Bottom);
            }
            x = right;
        }
        if (selected && Focused()) canvas->DrawFocusRect(line);
    }
    FListLink->SetActiveRecord(saved);
}

void TDBLookupListBox::ChooseRow(int Row) {
    if (!CanSelect() || Row < 0) return;
    // The step is relative to the active record: with that at 2, a click on row 5 moves 3 forward.
    FListLink->DataSet()->MoveBy(Row - FListLink->ActiveRecord());
    SelectKeyValue(CurrentKey());
}

void TDBLookupListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (FTakesFocus && CanFocus() && !Focused()) SetFocus();
        ChooseRow(RowAt(Y));
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TDBLookupListBox::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited handling comes first and may zero Key, which then falls to the default branch.
    // Keys used here are zeroed at the end; others go on unchanged.
    inherited::KeyDown(Key, Shift);
    if (!CanSelect()) return;
    const int page = RowCount();
    TDataSet* list = FListLink->DataSet();
    switch (Key) {
    case VK_UP:
        MoveSelection(-1);
        break;
    case VK_DOWN:
        MoveSelection(1);
        break;
    case VK_PRIOR:
        MoveSelection(-page);
        break;
    case VK_NEXT:
        MoveSelection(page);
        break;
    case VK_HOME:
        list->First();
        SelectKeyValue(CurrentKey());
        break;
    case VK_END:
        list->Last();
        SelectKeyValue(CurrentKey());
        break;
    default:
        return;
    }
    Key = 0;
}

void TDBLookupListBox::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    ProcessSearchKey(Key);
}

void TDBLookupListBox::WMGetDlgCode(TMessage& Message) {
    // Without these flags a dialog would use the arrow keys to move between its controls. Tab is
    // not asked for.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ---- TPopupDataList ---------------------------------------------------------------------------

void TPopupDataList::HostGone() {
    FHost = nullptr;
    SetVisible(false);
    SetParent(nullptr);
}

void TPopupDataList::HostLostFocus() {
    RequestCloseUp(false);
}

void TPopupDataList::RequestCloseUp(bool Accept) {
    // A handler has to close the list itself, as the combo does in CloseUp. Without one the list
    // just closes, and the choice stays in its own KeyValue.
    if (OnCloseUp)
        OnCloseUp(this, Accept);
    else
        ClosePopup();
}

TPopupDataList::TPopupDataList(TComponent* AOwner) : TDBLookupListBox(AOwner) {
    FTakesFocus = false; // the control that dropped it keeps the focus, or it would close the list
    SetTabStop(false);
    SetVisible(false);
}

void TPopupDataList::Destroy() {
    ClosePopup();
    inherited::Destroy();
}

void TPopupDataList::Popup(TPoint ScreenPos, int AWidth, int Rows) {
    PopupAt(Rect(ScreenPos.X, ScreenPos.Y, ScreenPos.X + AWidth, ScreenPos.Y + HeightForRows(Rows)));
}

void TPopupDataList::PopupAt(const TRect& ScreenBounds) {
    ClosePopup();
    FHost = new THost(this);
    FHost->SetBoundsRect(ScreenBounds);
    SetParent(FHost);
    SetBounds(0, 0, ScreenBounds.Width(), ScreenBounds.Height());
    SetVisible(true);
    // Shown without activation: the keyboard stays with the control that dropped it.
    FHost->SetVisible(true);
}

void TPopupDataList::ClosePopup() {
    if (!FHost) return;
    THost* host = FHost;
    // Cleared before the teardown so that PoppedUp is already false: a loss of focus reported
    // meanwhile leads back to CloseUp or here and finds nothing to close. The list leaves the host
    // before Dismiss, so that it can be dropped again.
    FHost = nullptr;
    host->Detach();
    SetVisible(false);
    SetParent(nullptr);
    host->Dismiss();
}

void TPopupDataList::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    const int row = RowAt(Y);
    if (!PoppedUp() || row < 0) return;
    // Moves within the chosen row are ignored, which avoids a Click for each of them. The key test
    // covers a pointer on the current record while that record is not chosen yet, as after
    // dropping with a null key.
    if (row != FListLink->ActiveRecord() || !SameKey(CurrentKey(), KeyValue())) ChooseRow(row);
}

void TPopupDataList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft && PoppedUp()) RequestCloseUp(RowAt(Y) >= 0);
}

// ---- TDBLookupComboBox ------------------------------------------------------------------------

void TDBLookupComboBox::Published(TPublisher<TDBLookupComboBox>& P) {
    PublishLookup(P);
    P.Int("DropDownRows", &TDBLookupComboBox::DropDownRows, &TDBLookupComboBox::SetDropDownRows, 7);
    P.Int("DropDownWidth", &TDBLookupComboBox::DropDownWidth, &TDBLookupComboBox::SetDropDownWidth, 0);
    P.Event("OnCloseUp", &TDBLookupComboBox::OnCloseUp);
    P.Event("OnDropDown", &TDBLookupComboBox::OnDropDown);
}

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner)
    : TDBLookupControl(AOwner), FDataList(new TPopupDataList(this)) {
    FDataList->OnCloseUp = [this](TObject*, bool Accept) { CloseUp(Accept); };
    SetBounds(0, 0, 145, Canvas()->TextHeight("Wg") + 8);
}

void TDBLookupComboBox::UpdateListFields() {
    // The popup gets the list side in use, not the properties, so it needs no lookup mode of its
    // own. Its link reads the same source, so moving through the popup moves the combo's list
    // record too.
    FDataList->SetListSource(EffectiveListSource());
    FDataList->SetKeyField(EffectiveKeyField());
    FDataList->SetListField(EffectiveListField());
    FDataList->SetListFieldIndex(ListFieldIndex());
    inherited::UpdateListFields();
}

void TDBLookupComboBox::KeyValueChanged() {
    // LocateKey has to run first because DisplayText reads the list's current record; a null or
    // unknown key gives an empty text.
    FText = ListActive() && LocateKey() ? FListFieldOfList->DisplayText() : String();
    Invalidate();
}

void TDBLookupComboBox::ListLinkDataChanged() {
    // For a record other than the key's the text stays, so running the pointer over the open list
    // leaves the combo's text alone.
    if (ListActive() && SameKey(CurrentKey(), KeyValue())) FText = FListFieldOfList->DisplayText();
    Invalidate();
}

void TDBLookupComboBox::DropDown() {
    if (ListVisible() || !ListActive()) return;
    // The handler runs before font, colour, key and sizes are read, so what it sets counts for
    // this drop.
    if (OnDropDown) OnDropDown(this);
    FDataList->Font()->Assign(Font());
    FDataList->SetColor(Color());
    FDataList->SetKeyValue(KeyValue());
    const int width = FDropDownWidth > 0 ? FDropDownWidth : Width();
    FDataList->Popup(ClientToScreen({0, Height()}), width, FDropDownRows);
    Invalidate();
}

void TDBLookupComboBox::CloseUp(bool Accept) {
    if (!ListVisible()) return;
    // The key is copied while the list is up, and the popup is closed before the selection, so a
    // Click handler finds ListVisible false.
    const engine::TValue chosen = FDataList->KeyValue();
    FDataList->ClosePopup();
    if (Accept && CanSelect())
        SelectKeyValue(chosen);
    else
        KeyValueChanged(); // the list moved the list source; go back to the record of the key
    if (OnCloseUp) OnCloseUp(this);
    Invalidate();
}

TRect TDBLookupComboBox::ButtonRect() const {
    const TRect client = GetClientRect();
    // The 2 pixels are the sunken edge: a client area 145 wide puts the button from 126 to 143.
    // MouseDown does not use this; a press anywhere on the combo drops the list.
    return Rect(client.Right - ComboButtonWidth - 2, client.Top + 2, client.Right - 2, client.Bottom - 2);
}

void TDBLookupComboBox::Paint() {
    TCanvas* canvas = Canvas();
    TRect client = GetClientRect();
    DrawEdge(canvas, client, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const bool highlight = Focused() && !ListVisible();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(highlight ? clHighlight : Color());
    if (highlight) canvas->Font()->SetColor(clHighlightText);
    TRect text = client;
    text.Right = ButtonRect().Left;
    canvas->FillRect(text);
    canvas->TextRect(text, text.Left + 1, text.Top + 1, FText);
    if (highlight) canvas->DrawFocusRect(text);
    TRect button = ButtonRect();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(button);
    DrawEdge(canvas, button, ListVisible() ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The drop-down arrow.
    const int cx = (button.Left + button.Right) / 2;
    const int cy = (button.Top + button.Bottom) / 2 - 1;
    canvas->Pen()->SetColor(Enabled() ? clBtnText : clGrayText);
    // LineTo leaves out its end point, so the four lines are 7, 5, 3 and 1 pixels long, narrowing
    // to cx alone.
    for (int i = 0; i < 4; ++i) {
        canvas->MoveTo(cx - 3 + i, cy + i);
        canvas->LineTo(cx + 4 - i, cy + i);
    }
}

void TDBLookupComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        if (ListVisible())
            CloseUp(false);
        else
            DropDown();
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TDBLookupComboBox::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    const bool toggle = Key == VK_F4 || ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt));
    if (toggle) {
        if (ListVisible())
            CloseUp(true);
        else
            DropDown();
        Key = 0;
        return;
    }
    if (ListVisible()) {
        if (Key == VK_RETURN || Key == VK_ESCAPE) {
            CloseUp(Key == VK_RETURN);
            Key = 0;
        } else {
            FDataList->ForwardKey(Key, Shift);
        }
        return;
    }
    switch (Key) {
    case VK_UP:
        MoveSelection(-1);
        break;
    case VK_DOWN:
        MoveSelection(1);
        break;
    default:
        return;
    }
    Key = 0;
}

void TDBLookupComboBox::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (ListVisible())
        FDataList->ForwardChar(Key);
    else
        ProcessSearchKey(Key);
}

void TDBLookupComboBox::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // With the list down, Enter and Esc must reach KeyDown; a dialog would otherwise use them for
    // its default and cancel buttons.
    if (ListVisible()) Message.Result |= DLGC_WANTALLKEYS;
}

void TDBLookupComboBox::CMExit(TMessage& Message) {
    // The popup leaves the focus with the combo, so leaving the combo has to take it down; the
    // list's row is not chosen.
    CloseUp(false);
    inherited::CMExit(Message);
}

} // namespace fw
