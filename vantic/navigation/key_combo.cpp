/*
 * Lists a table's indexes in a combo box and makes the picked one active. The nested link reports
 * table changes to TableChanged, which marks the list stale through FPopulated and calls
 * PopulateList; painting, Refresh and SetDataSource call it too. EntryText puts the index name
 * first in each entry, and the other direction relies on that: Change cuts the name back out of
 * the picked text, and CurrentIndexEntry finds the active index by comparing the start of the
 * entries. While Change sets the index, the SwitchingIndex flag keeps the links quiet.
 */
#include "vantic/navigation/key_combo.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/dialogs/dialogs.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/table_helpers.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBKeyCombo)

namespace {

const bool Registered = (fw::RegisterClasses({TxkDBKeyCombo::StaticClass()}), true);

const TxkLayoutOptions KeyComboLayout{};
// More than decoration: Change cuts an entry at the first separator, and CurrentIndexEntry
// searches for the index name followed by it. All three uses have to share this constant.
const std::string DetailSeparator = " : ";
const std::string NoIndexEntry = "(None)";
const std::string PrimaryIndexEntry = "Primary Index";

// Set while a selector switches its table's index: no selector rebuilds its list meanwhile.
bool SwitchingIndex = false;

bool StartsWith(const std::string& Text, const std::string& Prefix) {
    // A text shorter than the prefix compares unequal and does not throw, because compare clamps
    // the length and position 0 is valid even in an empty string.
    return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// With both details on, a unique, descending index ByName on Last;First reads "ByName : Last;First
// : [Unique][Descend]". An index without a name reads "Primary Index" in place of the name.
std::string EntryText(const fw::TIndexDef& Def, TShowDetails Details) {
    std::string text = Def.Name.empty() ? PrimaryIndexEntry : Def.Name;
    if (Details.Contains(Expression))
        text += DetailSeparator + (Def.Options.Contains(fw::ixExpression) ? Def.Expression : Def.Fields);
    const bool caseless = Def.Options.Contains(fw::ixCaseInsensitive);
    const bool unique = Def.Options.Contains(fw::ixUnique);
    const bool descending = Def.Options.Contains(fw::ixDescending);
    // The flags are tested before the separator goes in, so an index with none of them gets no
    // dangling " : ".
    if (Details.Contains(Options) && (caseless || unique || descending)) {
        text += DetailSeparator;
        if (caseless) text += "[Case]";
        if (unique) text += "[Unique]";
        if (descending) text += "[Descend]";
    }
    return text;
}

} // namespace

class TxkDBKeyCombo::TxkDataLink : public fw::TDataLink {
public:
    explicit TxkDataLink(TxkDBKeyCombo* Combo) : FCombo(Combo) {}

protected:
    void DataSetChanged() override {
        // Returns before the base handler as well, so neither it nor the rebuild runs during a
        // switch.
        if (SwitchingIndex) return;
        fw::TDataLink::DataSetChanged();
        FCombo->TableChanged();
    }

private:
    TxkDBKeyCombo* FCombo;
};

// The layout base receives the addresses of OnResize and OnSizeChanged before those members are
// constructed, so it must not use them until the members exist.
TxkDBKeyCombo::TxkDBKeyCombo(fw::TComponent* AOwner)
    : fw::TCustomComboBox(AOwner), TxkRunTimeLayout(*this, KeyComboLayout, &OnResize, &OnSizeChanged),
      FDataLink(new TxkDataLink(this)) {
    SwitchingIndex = false;
    SetAlwaysOnTopDuringDrag(true);
    SetStyle(fw::csDropDownList);
    // Goes straight to the link, which bypasses the table check with its message box and the list
    // fill in SetDataSource.
    if (ComponentState().Contains(fw::csDesigning)) FDataLink->SetDataSource(xkFirstDataSource(AOwner));
}

void TxkDBKeyCombo::Destroy() {
    LayoutDestroying();
    delete FDataLink;
    // Notification can still arrive during the inherited Destroy. It tests this pointer before
    // calling DataSource(), which would otherwise go through a deleted link.
    FDataLink = nullptr;
    inherited::Destroy();
}

void TxkDBKeyCombo::Published(fw::TPublisher<TxkDBKeyCombo>& P) {
    fw::PublishWinControl(P, fw::clWindow, true);
    fw::PublishDragEvents(P);
    P.Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8);
    P.Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 13);
    P.Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0);
    P.Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false);
    P.String("Text", &fw::TControl::Text, &fw::TControl::SetText, "");
    P.Event("OnChange", &TCustomComboBox::OnChange);
    P.Event("OnDrawItem", &TCustomComboBox::OnDrawItem);
    P.Event("OnDropDown", &TCustomComboBox::OnDropDown);
    P.Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
    P.Bool("AllowDrag", &TxkDBKeyCombo::AllowDrag, &TxkDBKeyCombo::SetAllowDrag, false);
    P.Bool("AllowResize", &TxkDBKeyCombo::AllowResize, &TxkDBKeyCombo::SetAllowResize, false);
    P.Bool("AlwaysOnTopDuringDrag", &TxkDBKeyCombo::AlwaysOnTopDuringDrag,
           &TxkDBKeyCombo::SetAlwaysOnTopDuringDrag, true);
    P.Bool("Avoidance", &TxkDBKeyCombo::Avoidance, &TxkDBKeyCombo::SetAvoidance, false);
    P.Bool("IniAutoLoad", &TxkDBKeyCombo::GetIniAutoLoad, &TxkDBKeyCombo::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &TxkDBKeyCombo::GetIniAutoSave, &TxkDBKeyCombo::SetIniAutoSave, false);
    P.String("IniFileName", &TxkDBKeyCombo::GetIniFileName, &TxkDBKeyCombo::SetIniFileName, "");
    P.Event("OnComponentDragging", &TxkDBKeyCombo::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &TxkDBKeyCombo::OnComponentPositionChanged);
    P.Event("OnResize", &TxkDBKeyCombo::OnResize);
    P.Event("OnSizeChanged", &TxkDBKeyCombo::OnSizeChanged);
    P.Component("DataSource", &TxkDBKeyCombo::DataSource, &TxkDBKeyCombo::SetDataSource);
    // The default repeats the initialiser of FShowDetails; change the two together.
    P.Set("ShowDetails", &TxkDBKeyCombo::ShowDetails, &TxkDBKeyCombo::SetShowDetails,
          TShowDetails{Expression, Options});
    P.Enum("About", &TxkDBKeyCombo::About, &TxkDBKeyCombo::SetAbout, aiVEVavadaComponents).NeverStored();
}

fw::TDataSource* TxkDBKeyCombo::DataSource() const {
    return FDataLink->DataSource();
}

fw::TDataLink* TxkDBKeyCombo::DataLink() const {
    return FDataLink;
}

// Null when there is no dataset or it is not a table. Callers have to test for that even after
// SetDataSource accepted the source, since a source may be accepted while it has no dataset.
fw::TTable* TxkDBKeyCombo::Table() const {
    return dynamic_cast<fw::TTable*>(FDataLink->DataSet());
}

void TxkDBKeyCombo::SetDataSource(fw::TDataSource* Value) {
    if (Value && Value->DataSet() && !fw::Is<fw::TTable>(Value->DataSet())) {
        fw::MessageDlg("Can only be used with TTable objects.", fw::mtWarning, {fw::mbOK}, 0);
        return;
    }
    FDataLink->SetDataSource(Value);
    // Asks the source to announce its destruction, which is what brings Notification here with
    // opRemove.
    if (Value) Value->FreeNotification(this);
    if (!Value) {
        Items()->Clear();
        SetItemIndex(-1);
        FPopulated = false;
        Invalidate();
        return;
    }
    PopulateList();
}

void TxkDBKeyCombo::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // A source going away has detached the link already.
    if (Operation == fw::opRemove && FDataLink && fw::Is<fw::TDataSource>(AComponent) &&
        (AComponent == DataSource() || !DataSource()))
        SetDataSource(nullptr);
}

void TxkDBKeyCombo::SetText(const fw::TCaption& Value) {
    inherited::SetText(Value);
    // Runs after the inherited call because only then is it known whether the text selected an
    // entry; if not, the base control keeps the text.
    if (ItemIndex() < 0) fw::TControl::SetText(Value);
}

void TxkDBKeyCombo::PopulateList() {
    fw::TTable* table = Table();
    // An inactive table leaves FPopulated false, so a later paint or table change tries again.
    if (FPopulated || !table || !table->Active()) return;
    Items()->BeginUpdate();
    Items()->Clear();
    // This entry shifts the rest by one: indexes A and B give "(None)", A, B at 0, 1, 2, while a
    // Paradox table has A at 0.
    if (!xkIsParadox(table)) Items()->Add(NoIndexEntry);
    fw::TIndexDefs* defs = table->IndexDefs();
    // The definitions are brought up to date before Count is read.
    defs->Update();
    for (int i = 0; i < defs->Count(); ++i) Items()->Add(EntryText(defs->Items(i), FShowDetails));
    Items()->EndUpdate();
    FPopulated = true;
    SetItemIndex(CurrentIndexEntry());
}

int TxkDBKeyCombo::CurrentIndexEntry() const {
    fw::TTable* table = Table();
    if (!table) return 0;
    // The separator ends the name, so "City" does not match "CityZip : City;Zip". An empty index
    // name leaves only " : ", and the search then normally falls through to entry 0.
    const std::string prefix = table->IndexName() + DetailSeparator;
    for (int i = 1; i < Items()->Count(); ++i)
        if (StartsWith(Items()->Strings(i), prefix)) return i;
    return 0;
}

void TxkDBKeyCombo::Refresh() {
    inherited::Refresh();
    // Without this PopulateList would return at once. SetShowDetails only stores its value, so a
    // filled list takes on new details here or at the next table change.
    FPopulated = false;
    PopulateList();
}

void TxkDBKeyCombo::TableChanged() {
    FPopulated = false;
    PopulateList();
    const int current = CurrentIndexEntry();
    if (FPopulated && current != ItemIndex()) SetItemIndex(current);
}

void TxkDBKeyCombo::Change() {
    inherited::Change();
    // Read after the inherited Change, because the OnChange handler may have closed the table or
    // changed the source.
    fw::TTable* table = Table();
    if (!table || !table->Active() || ItemIndex() < 0) return;
    SwitchingIndex = true;
    try {
        std::string text = Items()->Strings(ItemIndex());
        // The primary index is matched by prefix since details may follow it; "(None)" never
        // carries any. Both become an empty index name.
        if (StartsWith(text, PrimaryIndexEntry) || text == NoIndexEntry) text.clear();
        // "ByName : Last;First : [Unique]" gives "ByName". Without a separator find returns npos,
        // and substr then takes the whole text.
        table->SetIndexName(text.substr(0, text.find(DetailSeparator)));
    } catch (...) {
        // The flag is shared by all selectors, so leaving it set after a failure would stop their
        // lists from following their tables.
        SwitchingIndex = false;
        throw;
    }
    SwitchingIndex = false;
}

void TxkDBKeyCombo::WMPaint(fw::TMessage& Message) {
    inherited::WMPaint(Message);
    // The list is not filled by painting at design time. At run time FPopulated makes repeated
    // paints cheap.
    if (!ComponentState().Contains(fw::csDesigning)) PopulateList();
}

void TxkDBKeyCombo::Dispatch(fw::TMessage& Message) {
    if (Message.Msg != fw::CM_GETDATALINK) return inherited::Dispatch(Message);
    // Answers with the link's address as a number. The link stays the combo's property and is gone
    // after Destroy.
    Message.Result = reinterpret_cast<fw::LRESULT>(FDataLink);
}

void TxkDBKeyCombo::Loaded() {
    inherited::Loaded();
    LayoutLoaded();
}

void TxkDBKeyCombo::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // The inherited handler goes in as a callback that captures the arguments by reference, so it
    // has to run before this call returns. MouseMove and MouseUp follow the same pattern.
    LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
}

void TxkDBKeyCombo::MouseMove(fw::TShiftState Shift, int X, int Y) {
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkDBKeyCombo::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

} // namespace vantic
