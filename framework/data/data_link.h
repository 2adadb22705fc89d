// TDataSource, TDataLink and TFieldDataLink: how controls reach a dataset. A data source joins one
// dataset to any number of links and passes the dataset's events on; a link turns them into the
// notifications of the contract in data.h; a field link follows one field for a single-field
// control.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/data/dataset.h"

#include <functional>
#include <vector>

namespace fw {

class TDataSource;
class TDataLink;

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
    FW_CLASS(TDataSource, TComponent)

public:
    explicit TDataSource(TComponent* AOwner);
    // Detaches every link (each sees ActiveChanged if it was active) before the source goes.
    void Destroy() override;
    static void Published(TPublisher<TDataSource>& P);

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    // The dataset's state; dsInactive without a dataset or while disabled.
    TDataSetState State() const { return FState; }
    // Starts editing when AutoEdit is set and the dataset is browsing.
    void Edit();
    bool IsLinkedTo(const TDataSet* DataSet) const;
    Integer LinkCount() const { return static_cast<Integer>(FDataLinks.size()); }

    TNotifyEvent OnStateChange;
    TDataChangeEvent OnDataChange;
    TNotifyEvent OnUpdateData;

protected:
    ~TDataSource() override = default;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent Event, std::intptr_t Info);
    void NotifyDataLinks(TDataEvent Event, std::intptr_t Info);
    void UpdateState();
    void AddDataLink(TDataLink* Link);
    void RemoveDataLink(TDataLink* Link);

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FDataLinks;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FState = dsInactive;
};

class TDataLink : public TObject {
    FW_CLASS(TDataLink, TObject)

public:
    TDataLink() = default;
    // Detaches from the data source.
    ~TDataLink() override;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // How many records this link wants buffered; the dataset keeps the largest of its links'.
    Integer BufferCount() const { return FBufferCount; }
    void SetBufferCount(Integer Value);
    // The current record's place in this link's window, 0 to RecordCount - 1. Setting it makes
    // field values come from that buffered row without moving the dataset; restore it after use.
    Integer ActiveRecord() const;
    void SetActiveRecord(Integer Value);
    // Records buffered in this link's window (at most BufferCount).
    Integer RecordCount() const;
    // Asks the data source to edit; true when the dataset is (now) in an edit state.
    bool Edit();
    // Calls UpdateData, guarding against the record-changed echo of the write.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    // The window moved by Distance records; by default the same as DataSetChanged.
    virtual void DataSetScrolled(Integer Distance) { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void FocusControl(TField*& Field) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* Field) {}
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    friend class TDataSet;

    void DataEvent(TDataEvent Event, std::intptr_t Info);
    void UpdateState();
    void SetActive(bool Value);
    void SetEditing(bool Value);
    void UpdateRange();

    TDataSource* FDataSource = nullptr;
    Integer FFirstRecord = 0;
    Integer FBufferCount = 1;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

// A link that follows one field of the dataset. Modified is the control's "I have an edit the
// record does not have yet"; it is cleared right after each OnDataChange returns, so a control
// that writes its own text from OnDataChange is not left modified by it.
class TFieldDataLink : public TDataLink {
    FW_CLASS(TFieldDataLink, TDataLink)

public:
    TFieldDataLink() = default;

    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    // The field of that name; null while the link is inactive or no field has the name.
    TField* Field() const { return FField; }
    TComponent* Control() const { return FControl; }
    void SetControl(TComponent* Value) { FControl = Value; }
    bool Modified() const { return FModified; }
    // Editing, and the field can be written.
    bool Editing() const { return FEditing; }
    // Marks the control's value as changed, so UpdateRecord writes it.
    void SetModified() { FModified = true; }
    bool CanModify() const;
    // True when already editing, false when the dataset cannot edit; starting an edit fires
    // OnEditingChange and then OnDataChange before it returns.
    bool Edit();
    // Sends OnDataChange again, dropping the control's change.
    void Reset() { RecordChanged(nullptr); }

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField*& Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* Value);
    void UpdateEditing();

    String FFieldName;
    TField* FField = nullptr;
    TComponent* FControl = nullptr;
    bool FModified = false;
    bool FEditing = false;
};

} // namespace fw
