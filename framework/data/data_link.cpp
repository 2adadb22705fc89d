/*
 * Carries dataset events to data-aware controls in two steps: a data source passes them to its
 * links and then fires its own events, and each link turns them into virtual calls. State travels
 * the same way: the source mirrors the dataset's state in FState, and the links derive from it
 * whether they are active and editing. All links of a dataset share its buffers and active record,
 * but each keeps the first row of its own window. A field link adds one field, looked up by name
 * again when the link's activity or the layout changes.
 */
#include "framework/data/data_link.h"

#include "framework/core/class_impl.h"
#include "framework/core/component_focus.h"
#include "framework/data/attached.h"

#include <algorithm>

namespace fw {

// ---- TDataSource --------------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// Each SetDataSource(nullptr) takes the link out of FDataLinks, which ends the loop. The links go
// first, so they hear that they became inactive while the dataset is still attached.
void TDataSource::Destroy() {
    while (!FDataLinks.empty()) FDataLinks.back()->SetDataSource(nullptr);
    SetDataSet(nullptr);
    inherited::Destroy();
}

void TDataSource::Published(TPublisher<TDataSource>& P) {
    P.Bool("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true);
    P.Component("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    P.Bool("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true);
    P.Event("OnStateChange", &TDataSource::OnStateChange);
    P.Event("OnDataChange", &TDataSource::OnDataChange);
    P.Event("OnUpdateData", &TDataSource::OnUpdateData);
}

FW_IMPLEMENT_CLASS(TDataSource)

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    // The links let go of the old dataset even when the new one is in the same state.
    if (FState != dsInactive) {
        FState = dsInactive;
        // Sent straight to the links, so OnStateChange does not fire for this passing state;
        // UpdateState below fires it if the new dataset gives an active state.
        NotifyDataLinks(deUpdateState, 0);
    }
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = Value;
    if (FDataSet) {
        FDataSet->FreeNotification(this);
        FDataSet->AddDataSource(this);
    }
    UpdateState();
}

void TDataSource::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateState();
}

void TDataSource::Edit() {
    // FState is dsInactive without a dataset or while disabled, so dsBrowse also proves that
    // FDataSet is not null.
    if (FAutoEdit && FState == dsBrowse) FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* DataSet) const {
    return DataSet && FDataSet == DataSet;
}

void TDataSource::UpdateState() {
    TDataSetState Value = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    if (Value == FState) return;
    TDataSetState Prior = FState;
    FState = Value;
    NotifyDataLinks(deUpdateState, 0);
    // During destruction the links are still told of the change, but the source's own events stay
    // silent.
    if (ComponentState().Contains(csDestroying)) return;
    if (OnStateChange) OnStateChange(this);
    // Becoming active brings in a whole new record, so OnDataChange follows with no field named.
    if (Prior == dsInactive && OnDataChange) OnDataChange(this, nullptr);
}

void TDataSource::NotifyDataLinks(TDataEvent Event, std::intptr_t Info) {
    ForEachAttached(FDataLinks, [&](TDataLink* Link) { Link->DataEvent(Event, Info); });
}

void TDataSource::DataEvent(TDataEvent Event, std::intptr_t Info) {
    // Handled before the inactive test below, because this is the event that makes an inactive
    // source active.
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive) return;
    NotifyDataLinks(Event, Info);
    switch (Event) {
    case deFieldChange:
        if (OnDataChange) OnDataChange(this, reinterpret_cast<TField*>(Info));
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange) OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData) OnUpdateData(this);
        break;
    default:
        break;
    }
}

void TDataSource::AddDataLink(TDataLink* Link) {
    FDataLinks.push_back(Link);
    // The link is already in the list, so the dataset can take its BufferCount into account.
    if (FDataSet) FDataSet->UpdateBufferCount();
}

void TDataSource::RemoveDataLink(TDataLink* Link) {
    std::erase(FDataLinks, Link);
    if (FDataSet) FDataSet->UpdateBufferCount();
}

// ---- TDataLink ----------------------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TDataLink)
FW_IMPLEMENT_CLASS(TFieldDataLink)

TDataLink::~TDataLink() {
    // Leaves the source without going through SetDataSource, so no notification is sent from an
    // object whose derived part is already gone.
    if (FDataSource) FDataSource->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) {
        FDataSource->RemoveDataLink(this);
        // Cleared before UpdateState, which then finds no source and makes the link inactive
        // before it joins the next one.
        FDataSource = nullptr;
        UpdateState();
    }
    FDataSource = Value;
    if (FDataSource) {
        FDataSource->AddDataLink(this);
        UpdateState();
    }
}

void TDataLink::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    UpdateState();
}

void TDataLink::SetBufferCount(Integer Value) {
    Value = std::max<Integer>(Value, 1);
    if (Value == FBufferCount) return;
    FBufferCount = Value;
    if (TDataSet* Set = DataSet()) {
        // The dataset's buffer count must be brought up to date first, as UpdateRange reads it.
        Set->UpdateBufferCount();
        if (FActive) UpdateRange();
    }
}

// Moves the window as little as needed to keep the active record inside it and the window within
// the dataset's buffers. With active row 7, 5 link rows and 10 buffers, Min is 3 and Max is 5, so
// a window starting at 0 moves to 3 and the active record becomes its row 4. The inner max keeps
// the bounds in the order std::clamp requires.
void TDataLink::UpdateRange() {
    TDataSet* Set = DataSet();
    Integer Min = std::max<Integer>(0, Set->FActiveRecord - FBufferCount + 1);
    Integer Max = std::min(std::max<Integer>(0, Set->FBufferCount - FBufferCount), Set->FActiveRecord);
    FFirstRecord = std::clamp(FFirstRecord, Min, std::max(Min, Max));
}

Integer TDataLink::ActiveRecord() const {
    // In dsSetKey the link shows a single row, the key being entered, so the window does not
    // apply; RecordCount answers 1 to match.
    if (!FActive || FDataSource->State() == dsSetKey) return 0;
    return DataSet()->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(Integer Value) {
    if (!FActive || FDataSource->State() == dsSetKey) return;
    TDataSet* Set = DataSet();
    // Rows outside the buffered records land on the first or last of them. FActiveRecord belongs
    // to the dataset, so the other links see the change too.
    Set->FActiveRecord =
        std::clamp<Integer>(Value + FFirstRecord, 0, std::max<Integer>(0, Set->FRecordCount - 1));
}

Integer TDataLink::RecordCount() const {
    if (!FActive) return 0;
    if (FDataSource->State() == dsSetKey) return 1;
    // With 8 records buffered and a window of 5 rows starting at row 5, only 3 rows hold records.
    return std::min(std::max<Integer>(0, DataSet()->FRecordCount - FFirstRecord), FBufferCount);
}

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    // The source may decline, for example with AutoEdit off, so the answer is the state the
    // notifications left behind, not the fact of having asked.
    return FEditing;
}

// FUpdating makes DataEvent drop field and record changes caused by this link's own write. It is
// cleared on an exception as well, or the link would stay deaf to later changes.
void TDataLink::UpdateRecord() {
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::UpdateState() {
    SetActive(FDataSource && FDataSource->State() != dsInactive);
    // A read-only link never counts as editing, even while the dataset is.
    SetEditing(FDataSource && InEditMode(FDataSource->State()) && !FReadOnly);
}

void TDataLink::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    // The window is placed before ActiveChanged, so an override can already use ActiveRecord and
    // RecordCount.
    if (Value)
        UpdateRange();
    else
        FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value) {
    if (Value == FEditing) return;
    FEditing = Value;
    EditingChanged();
}

void TDataLink::DataEvent(TDataEvent Event, std::intptr_t Info) {
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive) return;
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        if (!FUpdating) RecordChanged(Event == deFieldChange ? reinterpret_cast<TField*>(Info) : nullptr);
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
        Integer Count = 0;
        // Info shifts the window start on a scroll, then Count is how far it must move to reach
        // the active record again. With FFirstRecord 2, 5 rows, Info -1 and active row 6, First is
        // 1, Last is 5 and Count is 1: FFirstRecord ends at 2 and DataSetScrolled gets 1. In
        // dsSetKey the window stays put.
        if (FDataSource->State() != dsSetKey) {
            Integer Active = DataSet()->FActiveRecord;
            Integer First = FFirstRecord + (Event == deDataSetScroll ? static_cast<Integer>(Info) : 0);
            Integer Last = First + FBufferCount - 1;
            if (Active > Last)
                Count = Active - Last;
            else if (Active < First)
                Count = Active - First;
            FFirstRecord = std::max<Integer>(0, First + Count);
        }
        if (Event == deDataSetChange)
            DataSetChanged();
        else if (Event == deDataSetScroll)
            DataSetScrolled(Count);
        else
            LayoutChanged();
        break;
    }
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl: {
        // Info points at the caller's field variable: the link that takes the focus clears it.
        auto* Field = reinterpret_cast<TField**>(Info);
        // Null once an earlier link has taken the focus, so later links leave it alone.
        if (*Field) FocusControl(*Field);
        break;
    }
    default:
        break;
    }
}

// ---- TFieldDataLink -----------------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const String& Value) {
    if (Value == FFieldName) return;
    FFieldName = Value;
    UpdateField();
}

bool TFieldDataLink::CanModify() const {
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit() {
    // A field that cannot be modified stops here, so the dataset is not put into edit state for
    // nothing.
    if (CanModify()) TDataLink::Edit();
    return FEditing;
}

void TFieldDataLink::UpdateField() {
    TField* Found = nullptr;
    if (Active() && !FFieldName.empty()) Found = DataSet()->FindField(FFieldName);
    SetField(Found);
}

void TFieldDataLink::SetField(TField* Value) {
    if (Value == FField) return;
    FField = Value;
    // The editing state is settled first, so OnDataChange already sees the one that fits the new
    // field.
    UpdateEditing();
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateEditing() {
    bool Value = TDataLink::Editing() && CanModify();
    if (Value == FEditing) return;
    FEditing = Value;
    // Entering or leaving the edit state starts with no pending change, so a mark left from before
    // is not written later.
    FModified = false;
    if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::ActiveChanged() {
    // The field is looked up first, so OnActiveChange finds it set; if it changed, OnDataChange
    // has fired by then.
    UpdateField();
    if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
    UpdateEditing();
}

void TFieldDataLink::LayoutChanged() {
    UpdateField();
}

void TFieldDataLink::FocusControl(TField*& Field) {
    if (Field && Field == FField && FocusComponent(FControl)) Field = nullptr;
}

void TFieldDataLink::RecordChanged(TField* Field) {
    // A null Field means the whole record changed and passes for every field link.
    if (Field && Field != FField) return;
    if (OnDataChange) OnDataChange(this);
    FModified = false;
}

void TFieldDataLink::UpdateData() {
    if (!FModified) return;
    if (FField && OnUpdateData) OnUpdateData(this);
    // Reached only if OnUpdateData returns; when it throws, the link stays modified and the
    // control's edit is still pending.
    FModified = false;
}

} // namespace fw
