/*
 * Keeps a panel's caption in step with the position in a dataset. Notices from the data link, a
 * new data source and the end of loading all lead to DataChange, which has RefreshRecordCount read
 * count and number, then RefreshCaption build the text. The two numbers are cached, so a change of
 * separator or count display rebuilds the caption without touching the dataset. The last text
 * shown is kept too, and OnChange fires just when the text differs from it.
 */
#include "vantic/navigation/db_record_pos.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/jnv_binding.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/navigation/navigation_published.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkRecPosDataLink)
FW_IMPLEMENT_CLASS(TxkDBRecordPos)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBRecordPos::StaticClass()}), true);
}

void TxkRecPosDataLink::ActiveChanged() {
    if (FDisplay) FDisplay->DataChange();
}

void TxkRecPosDataLink::DataSetChanged() {
    if (FDisplay) FDisplay->DataChange();
}

void TxkRecPosDataLink::EditingChanged() {
    if (FDisplay) FDisplay->DataChange();
}

void TxkDBRecordPos::Published(fw::TPublisher<TxkDBRecordPos>& P) {
    PublishDisplay(P);
    P.Component("DataSource", &TxkDBRecordPos::GetDataSource, &TxkDBRecordPos::SetDataSource);
    P.Bool("ShowRecCount", &TxkDBRecordPos::ShowRecCount, &TxkDBRecordPos::SetShowRecCount, true);
    P.Char("Separator", &TxkDBRecordPos::Separator, &TxkDBRecordPos::SetSeparator, '/').AlwaysStored();
    P.Event("OnChange", &TxkDBRecordPos::OnChange);
}

TxkDBRecordPos::TxkDBRecordPos(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), FDataLink(new TxkRecPosDataLink(this)) {
    SetAlignment(ptaCenter);
    SetTextStyle(tsRecessed);
    SetBevelInner(fw::bvLowered);
    SetWidth(100);
    SetHeight(25);
    fw::TControlStyle style = ControlStyle();
    style.Exclude(fw::csAcceptsControls);
    SetControlStyle(style);
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
    DataChange();
}

// The source is detached while the panel is still whole; the link object itself lives until the
// destructor deletes it.
void TxkDBRecordPos::Destroy() {
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
}

TxkDBRecordPos::~TxkDBRecordPos() {
    delete FDataLink;
}

void TxkDBRecordPos::Loaded() {
    inherited::Loaded();
    DataChange();
}

void TxkDBRecordPos::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // A data source being freed must be let go here, or the link would keep a dangling pointer;
    // the panel then falls back to zeros.
    if (Operation == fw::opRemove && FDataLink && AComponent == GetDataSource()) SetDataSource(nullptr);
}

void TxkDBRecordPos::SetDataSource(fw::TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    // While loading, the refresh is left to Loaded, when the other properties have been read as
    // well.
    if (!ComponentState().Contains(fw::csLoading)) DataChange();
}

void TxkDBRecordPos::SetShowRecCount(bool Value) {
    if (Value == FShowRecCount) return;
    FShowRecCount = Value;
    RefreshCaption();
}

void TxkDBRecordPos::SetSeparator(fw::Char Value) {
    FSeparator = Value;
    RefreshCaption();
}

void TxkDBRecordPos::DataChange() {
    if (FDataLink->DataSet())
        RefreshRecordCount();
    else
        FRecNo = FRecCount = 0;
    RefreshCaption();
}

void TxkDBRecordPos::RefreshRecordCount() {
    fw::TDataSet* data = FDataLink->DataSet();
    if (data->Active()) {
        FRecCount = data->RecordCount();
        // An empty dataset has no current record, so the number is 0 and the engine isn't asked.
        FRecNo = FRecCount == 0 ? 0 : ThisRecNo();
    } else {
        FRecNo = FRecCount = 0;
    }
    RefreshCaption();
}

// A table of the extended engine counts in its work area; the others on their engine cursor.
int TxkDBRecordPos::ThisRecNo() {
    fw::TDataSet* data = FDataLink->DataSet();
    // This case must come before the general engine one, which would also take such a table if it
    // is an engine dataset.
    if (auto* table = dynamic_cast<fw::TTable*>(data); table && xkIsBrimex(table)) {
        TJNVWorkArea area(table);
        // The engine cursor may stand elsewhere than the dataset's current record, so it is
        // aligned before the number is read; afterwards the dataset is told that its cursor may
        // have moved.
        table->UpdateCursorPos();
        const int number = xkRecNo();
        table->CursorPosChanged();
        return number;
    }
    if (auto* engineData = dynamic_cast<fw::TBDEDataSet*>(data)) return xkGetRecNo(engineData);
    return data->RecNo();
}

void TxkDBRecordPos::RefreshCaption() {
    std::string text = std::to_string(FRecNo);
    if (FShowRecCount) text += std::string(" ") + FSeparator + " " + std::to_string(FRecCount);
    // DataChange gets here twice when there is a dataset; this test makes the second pass do
    // nothing, so OnChange fires once.
    if (text == FLastText) return;
    FLastText = text;
    SetCaption(text);
    if (OnChange) OnChange(this);
}

} // namespace vantic
