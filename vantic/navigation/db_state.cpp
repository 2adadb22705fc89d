/*
 * Shows a data source's state as words in a panel's caption. The link's notices of opening,
 * closing and editing reach DataChange, which takes the state from the source, turns its ordinal
 * into a line of the state list and updates the caption if the text is new. The list starts as a
 * copy of the built-in names and is owned by the panel, as is the link.
 */
#include "vantic/navigation/db_state.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/navigation/navigation_published.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBStateDataLink)
FW_IMPLEMENT_CLASS(TxkDBState)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBState::StaticClass()}), true);
}

const std::array<const char*, 9> aStates = {
    "Inactive",           "Browse",     "Edit",       "Insert", "Set Key",
    "Calculating Fields", "Update New", "Update Old", "Filter",
};

// Count, order and spelling must all match; one changed line makes the whole list count as custom,
// and it is then stored with the form.
bool IsDefaultStateStrings(const fw::TStrings* List) {
    if (List->Count() != static_cast<int>(aStates.size())) return false;
    for (int i = 0; i < List->Count(); ++i)
        if (List->Strings(i) != aStates[i]) return false;
    return true;
}

// Moves between records need no override here, since the text depends on the state alone.
void TxkDBStateDataLink::ActiveChanged() {
    if (FDisplay) FDisplay->DataChange();
}

void TxkDBStateDataLink::EditingChanged() {
    if (FDisplay) FDisplay->DataChange();
}

void TxkDBState::Published(fw::TPublisher<TxkDBState>& P) {
    PublishDisplay(P);
    P.Enum("About", &TxkDBState::About, &TxkDBState::SetAbout, aiVEVavadaComponents).NeverStored();
    P.Component("DataSource", &TxkDBState::GetDataSource, &TxkDBState::SetDataSource);
    P.Object("StateStrings", &TxkDBState::GetStateStrings, &TxkDBState::SetStateStrings)
        .StoredIf([](const TxkDBState& c) { return !IsDefaultStateStrings(c.GetStateStrings()); });
    P.Event("OnChange", &TxkDBState::OnChange);
}

TxkDBState::TxkDBState(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), FDataLink(new TxkDBStateDataLink(this)), FStateStrings(new fw::TStringList) {
    InitStateStrings();
    SetBevelInner(fw::bvLowered);
    SetTextStyle(tsRecessed);
    SetWidth(100);
    SetHeight(25);
    fw::TControlStyle style = ControlStyle();
    style.Exclude(fw::csAcceptsControls);
    SetControlStyle(style);
    // On a form being designed, the panel starts out with the source found for its owner; at run
    // time it stays unconnected until one is set.
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
    DataChange();
}

void TxkDBState::Destroy() {
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
}

TxkDBState::~TxkDBState() {
    delete FDataLink;
    delete FStateStrings;
}

void TxkDBState::Loaded() {
    inherited::Loaded();
    DataChange();
}

void TxkDBState::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && FDataLink && AComponent == GetDataSource()) SetDataSource(nullptr);
}

void TxkDBState::SetDataSource(fw::TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    // Loaded makes up for the refresh skipped here, once the custom state lines are in as well.
    if (!ComponentState().Contains(fw::csLoading)) DataChange();
}

void TxkDBState::InitStateStrings() {
    FStateStrings->Clear();
    for (const char* text : aStates) FStateStrings->Add(text);
}

std::string TxkDBState::StateText(fw::TDataSetState State) const {
    const int line = static_cast<int>(State);
    // With a list of three lines, ordinal 1 gives the list's second line, while ordinal 3 is past
    // its end and gives the built-in "Insert". The fallback needs an ordinal below 9, the size of
    // the built-in table.
    return line < FStateStrings->Count() ? FStateStrings->Strings(line) : std::string(aStates[line]);
}

fw::TDataSetState TxkDBState::ShownState() const {
    return GetDataSource() ? GetDataSource()->State() : fw::dsInactive;
}

void TxkDBState::DataChange() {
    // A list emptied through its pointer is filled again with the built-in names before it is
    // used.
    if (FStateStrings->Count() == 0) InitStateStrings();
    const std::string text = StateText(ShownState());
    if (text == FLastText) return;
    FLastText = text;
    SetCaption(text);
    if (OnChange) OnChange(this);
}

void TxkDBState::SetStateStrings(fw::TStrings* Value) {
    if (!Value)
        InitStateStrings();
    else if (Value != FStateStrings)
        FStateStrings->Assign(Value);
    if (GetDataSource()) SetCaption(StateText(ShownState()));
}

} // namespace vantic
