/*
 * Shows a data source's table name, state and record position in one bar. SetDataSource hands the
 * source to the panel's own link and to both inner displays; UpdateCaption then turns the table's
 * full name into the middle text through TableCaption and the three Show flags. SetCaption keeps
 * that text in FTableCaption and passes only changes on to the base panel. The link works the
 * other way: it empties the text when its dataset is missing or is a query.
 */
#include "vantic/navigation/db_status_panel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/table_helpers.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDataLink)
FW_IMPLEMENT_CLASS(TxkDBStatusPanel)

namespace {
// The comma operator turns the registration call into an initialiser, so it runs during static
// initialisation; the bool only gives it a place to happen.
const bool Registered = (fw::RegisterClasses({TxkDBStatusPanel::StaticClass()}), true);
}

// For /data/orders.db the name alone gives "orders", name and extension "orders.db", path alone
// "/data", path and name "/data/orders". The extension flag has no effect without the name, and
// with all three flags off the result is empty.
std::string TableCaption(const std::string& FullName, bool ShowPath, bool ShowName, bool ShowExt) {
    if (ShowPath && ShowName && ShowExt) return FullName;
    std::string path;
    if (ShowPath) {
        path = fw::ExtractFilePath(FullName);
        // Without the name the directory loses its trailing separators, but the root stays.
        if (!ShowName)
            while (path.size() > 1 && path.back() == '/') path.pop_back();
    }
    std::string name;
    if (ShowName) {
        name = fw::ExtractFileName(FullName);
        if (!ShowExt) name = name.substr(0, name.size() - fw::ExtractFileExt(name).size());
    }
    return path + name;
}

void TxkDataLink::ActiveChanged() {
    if (!FPanel) return;
    if (!DataSet() || fw::Is<fw::TQuery>(DataSet())) FPanel->SetCaption("");
}

void TxkDBStatusPanel::Published(fw::TPublisher<TxkDBStatusPanel>& P) {
    PublishPanel(P);
    P.Bool("Locked", &fw::TCustomPanel::Locked, &fw::TCustomPanel::SetLocked, false);
    P.Int("DragCursor", &fw::TControl::DragCursor, &fw::TControl::SetDragCursor, fw::crDrag)
        .IntegerConsts("TCursor");
    P.Enum("DragMode", &fw::TControl::DragMode, &fw::TControl::SetDragMode, fw::dmManual);
    P.Enum("Align", &TxkDBStatusPanel::GetAlign, &TxkDBStatusPanel::SetAlign, fw::alBottom);
    P.String("Caption", &TxkDBStatusPanel::GetCaption, &TxkDBStatusPanel::SetCaption, "");
    P.Component("DataSource", &TxkDBStatusPanel::GetDataSource, &TxkDBStatusPanel::SetDataSource);
    P.Bool("ShowTableName", &TxkDBStatusPanel::ShowTableName, &TxkDBStatusPanel::SetShowTableName, true);
    P.Bool("ShowTablePath", &TxkDBStatusPanel::ShowTablePath, &TxkDBStatusPanel::SetShowTablePath, false);
    P.Bool("ShowTableExt", &TxkDBStatusPanel::ShowTableExt, &TxkDBStatusPanel::SetShowTableExt, false);
    P.String("StateCaption", &TxkDBStatusPanel::GetStateCaption, &TxkDBStatusPanel::SetStateCaption, "")
        .NoDefault();
    P.String("RecPosCaption", &TxkDBStatusPanel::GetRecPosCaption, &TxkDBStatusPanel::SetRecPosCaption, "")
        .NoDefault();
    // Stored only when the strings differ from the default ones.
    P.Object("StateStrings", &TxkDBStatusPanel::GetStateStrings, &TxkDBStatusPanel::SetStateStrings)
        .StoredIf([](const TxkDBStatusPanel& c) { return !IsDefaultStateStrings(c.GetStateStrings()); });
    P.Enum("StateTextStyle", &TxkDBStatusPanel::GetStateTextStyle, &TxkDBStatusPanel::SetStateTextStyle,
           tsRecessed);
    P.Enum("RecPosTextStyle", &TxkDBStatusPanel::GetRecPosTextStyle, &TxkDBStatusPanel::SetRecPosTextStyle,
           tsRecessed);
    P.Char("Separator", &TxkDBStatusPanel::GetSeparator, &TxkDBStatusPanel::SetSeparator, '/');
    P.Bool("ShowRecCount", &TxkDBStatusPanel::GetShowRecCount, &TxkDBStatusPanel::SetShowRecCount, true);
}

TxkDBStatusPanel::TxkDBStatusPanel(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), FDataLink(new TxkDataLink(this)) {
    SetBevelInner(fw::bvLowered);
    SetWidth(427);
    SetHeight(29);
    SetAlign(fw::alBottom);
    // Called on the base class because this class's SetCaption would compare "" with the still
    // empty FTableCaption and return without reaching the base caption.
    fw::TCustomPanel::SetCaption("");
    FState = new TxkDBState(this);
    FState->SetParent(this);
    FStateStrings = new fw::TStringList;
    FStateStrings->Assign(FState->GetStateStrings());
    FRecPos = new TxkDBRecordPos(this);
    FRecPos->SetParent(this);
    fw::TControlStyle style = ControlStyle();
    style.Exclude(fw::csAcceptsControls);
    SetControlStyle(style);
    // Comes last because SetDataSource uses FDataLink, FState and FRecPos, which have to be built
    // by then.
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
}

void TxkDBStatusPanel::Destroy() {
    // The link can call back into SetCaption through ActiveChanged, so it lets go of its source
    // before the inherited Destroy takes the panel apart.
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
}

TxkDBStatusPanel::~TxkDBStatusPanel() {
    // Only the link and the string list are deleted by hand; the two displays were created with
    // this panel as their owner.
    delete FDataLink;
    delete FStateStrings;
}

void TxkDBStatusPanel::CreateWindowHandle(const fw::TCreateParams& Params) {
    inherited::CreateWindowHandle(Params);
    // The numbers fit the constructor's 427 by 29 size with a margin of 2: the left display spans
    // 2 to 102, the right one 325 to 425, and both end at 27 of 29 in height. That leaves 223
    // between them for the table text.
    FState->SetBounds(2, 2, 100, 25);
    FState->SetAlign(fw::alLeft);
    FRecPos->SetBounds(325, 2, 100, 25);
    FRecPos->SetAlign(fw::alRight);
}

void TxkDBStatusPanel::SetDataSource(fw::TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    FState->SetDataSource(Value);
    FRecPos->SetDataSource(Value);
    UpdateCaption();
}

void TxkDBStatusPanel::SetAlign(fw::TAlign Value) {
    // GetAlign reads this copy, so it has to be set together with the base class's value.
    FAlign = Value;
    fw::TControl::SetAlign(Value);
    Invalidate();
}

void TxkDBStatusPanel::UpdateCaption() {
    // The cast gives null for a query or a missing dataset. The early return leaves the present
    // text alone; clearing it is the link's task.
    auto* table = dynamic_cast<fw::TTable*>(FDataLink->DataSet());
    if (!table || table->TableName().empty()) return;
    SetCaption(TableCaption(GetFullTableName(table), FShowTablePath, FShowTableName, FShowTableExt));
    Invalidate();
}

void TxkDBStatusPanel::SetCaption(const std::string& Value) {
    if (Value == FTableCaption) return;
    FTableCaption = Value;
    fw::TCustomPanel::SetCaption(Value);
}

void TxkDBStatusPanel::SetStateCaption(const std::string& Value) {
    FState->SetCaption(Value);
    // This also rebuilds the middle text, so with a named table connected a caption set by hand is
    // replaced.
    UpdateCaption();
}

void TxkDBStatusPanel::SetRecPosCaption(const std::string& Value) {
    FRecPos->SetCaption(Value);
}

void TxkDBStatusPanel::SetShowTableName(bool Value) {
    if (Value == FShowTableName) return;
    FShowTableName = Value;
    UpdateCaption();
}

void TxkDBStatusPanel::SetShowTablePath(bool Value) {
    if (Value == FShowTablePath) return;
    FShowTablePath = Value;
    UpdateCaption();
}

void TxkDBStatusPanel::SetShowTableExt(bool Value) {
    if (Value == FShowTableExt) return;
    FShowTableExt = Value;
    UpdateCaption();
}

void TxkDBStatusPanel::SetStateStrings(fw::TStrings* Value) {
    // GetStateStrings hands out this very list, so a caller may pass it back; copying a list onto
    // itself is avoided.
    if (Value == FStateStrings) return;
    FStateStrings->Assign(Value);
    FState->SetStateStrings(Value);
    // The new strings may word the current state differently, so the state text is looked up
    // again. A source without a dataset counts as dsInactive, as does no source.
    const fw::TDataSource* source = GetDataSource();
    const bool shown = source && source->DataSet();
    SetStateCaption(FState->StateText(shown ? source->State() : fw::dsInactive));
    Invalidate();
}

void TxkDBStatusPanel::SetTextOffset(int Value) {
    inherited::SetTextOffset(Value);
    FState->SetTextOffset(Value);
    FRecPos->SetTextOffset(Value);
}

} // namespace vantic
