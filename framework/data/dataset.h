// TDataSet: a cursor over records seen through a window of record buffers, with the state machine
// (browse, edit, insert, ...), fields, filters, bookmarks and the notifications that data sources
// pass on to their links (data.h states the contract).
//
// The window holds BufferCount buffers (the largest BufferCount of the attached links, at least
// one); RecordCount of the window is how many hold records now; ActiveRecord is the buffer of the
// current record. Moving inside the window reads nothing; moving past its edge reads one record
// and shifts the window. The kind underneath (TBDEDataSet) supplies records through the protected
// record interface: GetRecord, InternalFirst/Last, InternalSetToRecord, InternalPost, ...
//
// Sections: buffers and records; states and editing; navigation; fields; filters and searches;
// bookmarks; blobs; events; the record interface for kinds.
#pragma once

#include "engine/value.h"
#include "framework/core/component.h"
#include "framework/data/db_errors.h"
#include "framework/data/db_types.h"
#include "framework/data/field.h"
#include "framework/data/field_defs.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

class TDataSource;
class TDataLink;
class TStrings;
class TBlobStream;

enum TGetMode : Byte {
    gmCurrent,
    gmNext,
    gmPrior,
};

enum TGetResult : Byte {
    grOK,
    grBOF,
    grEOF,
    grError,
};

enum TBookmarkFlag : Byte {
    bfCurrent,
    bfBOF,
    bfEOF,
    bfInserted,
};

enum TResyncModeMember : Byte {
    rmExact,  // the current record must still be there
    rmCenter, // put it in the middle of the window
};
using TResyncMode = TSet<TResyncModeMember>;

// A bookmark: the kind's bytes for one record; empty means none.
using TBookmark = std::vector<Byte>;

struct TRecordBuffer {
    std::vector<Byte> Data;           // the record as the kind holds it (RecordSize bytes)
    std::vector<engine::TValue> Calc; // calculated and lookup values, by the field's slot
    TBookmark Bookmark;
    TBookmarkFlag Flag = bfCurrent;
    Integer RecNo = -1;
};

class TDataSet;
using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;

class TDataSet : public TComponent {
    FW_CLASS(TDataSet, TComponent)

public:
    explicit TDataSet(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDataSet>& P);

    // Open and close -----------------------------------------------------------------------------
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    // Closing drops an unposted edit, as Cancel would.
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }

    // Buffers and records --------------------------------------------------------------------------
    Integer BufferCount() const { return FBufferCount; }
    Integer ActiveRecord() const { return FActiveRecord; }
    // Buffers that hold records now.
    Integer BufferedRecordCount() const { return FRecordCount; }
    // Bytes of a record buffer (the kind's record).
    Integer RecordSize() const { return FRecordSize; }
    // The current record's buffer, or null when the dataset has none.
    Byte* ActiveBuffer();
    // Copies the current record's RecordSize bytes into Buffer; false when there is none.
    bool GetCurrentRecord(Byte* Buffer);
    // Puts the kind's cursor on the current record.
    void UpdateCursorPos();
    // The kind's cursor was moved by someone else: the next UpdateCursorPos re-seats it.
    void CursorPosChanged() { FCurrentRecord = -1; }
    // Rebuilds the window around the kind's cursor.
    void Resync(TResyncMode Mode);

    // Navigation ------------------------------------------------------------------------------------
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to Distance records; stops at either end without an error. Returns the distance moved.
    Integer MoveBy(Integer Distance);
    bool Bof() const { return FBOF; }
    bool Eof() const { return FEOF; }
    bool IsEmpty() const { return FRecordCount == 0; }
    // Records in the dataset; kinds that cannot count cheaply still count here, never at open.
    virtual Integer RecordCount();
    // 1-based number of the current record, -1 where the kind has none.
    virtual Integer RecNo();
    virtual void SetRecNo(Integer Value);
    // Whether RecNo is the record's place among the RecordCount records in the order shown.
    virtual bool IsSequenced() { return false; }
    // True when the last Locate or FindFirst/FindNext found a record.
    bool Found() const { return FFound; }

    // States and editing ----------------------------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    // Leaves edit or insert state: posts a modified record, cancels an unmodified one.
    void CheckBrowseMode();
    // Asks the links to write pending control edits into the record.
    void UpdateRecord();
    bool Modified() const { return FModified; }
    bool CanModify() const { return GetCanModify(); }
    void ClearFields();

    // Controls --------------------------------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Fields ----------------------------------------------------------------------------------------
    Integer FieldCount() const { return static_cast<Integer>(FFields.size()); }
    TField* Fields(Integer Index) const;
    TField* FindField(const String& FieldName) const;
    // Raises "Field 'X' not found" when there is none.
    TField* FieldByName(const String& FieldName) const;
    // The fields of a semicolon-separated list, in its order; raises for an unknown name.
    std::vector<TField*> GetFieldList(const String& FieldNames) const;
    void GetFieldNames(TStrings* List) const;
    TFieldDefs* FieldDefs() { return &FFieldDefs; }
    // True when the fields were made from the field definitions at open (none were persistent).
    bool DefaultFields() const { return FDefaultFields; }
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }

    // Filters and searches -------------------------------------------------------------------------
    // The Filter text is a condition the kind evaluates; FilterOptions apply to its text comparisons.
    const String& Filter() const { return FFilterText; }
    void SetFilter(const String& Value);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions Value);
    // Makes the first record whose KeyFields equal KeyValues current; false (not moving) when none.
    bool Locate(const String& KeyFields, const std::vector<engine::TValue>& KeyValues,
                TLocateOptions Options);
    // The ResultField of the first record whose KeyFields equal KeyValues, without moving; null
    // when none.
    engine::TValue Lookup(const String& KeyFields, const std::vector<engine::TValue>& KeyValues,
                          const String& ResultField);

    // Bookmarks -------------------------------------------------------------------------------------
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& Bookmark);
    void FreeBookmark(TBookmark& Bookmark) { Bookmark.clear(); }
    virtual bool BookmarkValid(const TBookmark& Bookmark);
    // <0, 0, >0; an empty bookmark comes first.
    virtual Integer CompareBookmarks(const TBookmark& A, const TBookmark& B);

    // Blobs -----------------------------------------------------------------------------------------
    // A stream on Field of the current record buffer: reading shows an unposted edit, writing
    // (in edit or insert state) changes the record being edited when the stream is freed.
    TBlobStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode);

    // Updates ---------------------------------------------------------------------------------------
    // Whether posted changes are held for ApplyUpdates rather than written; settable while closed.
    // The kinds that hold them (TBDEDataSet) say what is held.
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool Value);
    virtual bool UpdatesPending() const { return false; }
    // What is held for the current record.
    virtual TUpdateStatus UpdateStatus() { return usUnmodified; }
    TUpdateMode UpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TUpdateMode Value) { FUpdateMode = Value; }

    // Events ----------------------------------------------------------------------------------------
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TFilterRecordEvent OnFilterRecord;

protected:
    ~TDataSet() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A dataset streamed as active opens once the whole form is read.
    void Loaded() override;

    // The record interface for kinds ---------------------------------------------------------------
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalInitFieldDefs() = 0;
    // Reads the record at, after or before the cursor into Buffer (data and bookmark) and leaves
    // the cursor there. Records the filter rejects are passed over.
    virtual TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode) = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalSetToRecord(const TRecordBuffer& Buffer) = 0;
    virtual void InternalGotoBookmark(const TBookmark& Bookmark) = 0;
    virtual void InternalInitRecord(TRecordBuffer& Buffer) = 0;
    virtual void InternalEdit() {}
    virtual void InternalCancel() {}
    // Writes the active buffer (Append: at the end); the cursor is left on the written record.
    virtual void InternalPost() = 0;
    virtual void InternalDelete() = 0;
    virtual void InternalRefresh() {}
    virtual bool GetCanModify() const { return true; }
    virtual Integer GetRecordSize() const = 0;
    // The value of a data field in a buffer, and writing it.
    virtual engine::TValue GetFieldData(const TField* Field, const TRecordBuffer& Buffer) const = 0;
    virtual void SetFieldData(TField* Field, TRecordBuffer& Buffer, const engine::TValue& Value) = 0;
    virtual engine::TBytes ReadBlobData(const TField* Field, TRecordBuffer& Buffer) = 0;
    // Whether the kind's own filter (the Filter text) accepts the record in Buffer.
    virtual bool FilterTextAccepts(const TRecordBuffer& Buffer) const = 0;
    // A filter of the cursor itself (a work area's), in force whatever Filtered says.
    virtual bool CursorAccepts(const TRecordBuffer& Buffer) const { return true; }
    virtual void FilterTextChanged() {}
    virtual bool IsFieldIndexed(const TField* Field) const { return false; }
    // The field's value before the change being made or held; here, the value it shows.
    virtual engine::TValue GetOldFieldValue(const TField* Field) const { return GetFieldValue(Field); }

    // For kinds ------------------------------------------------------------------------------------
    bool RecordAccepted(const TRecordBuffer& Buffer);
    void CalculateFields(TRecordBuffer& Buffer);
    void CheckActive() const;
    void CheckInactive() const;
    // Modified blobs of the record being edited, by field number; written by InternalPost.
    const std::map<Integer, engine::TBytes>& EditedBlobs() const { return FEditedBlobs; }
    TRecordBuffer& Buffer(Integer Index) { return *FBuffers[Index]; }
    // Fields read Buffer (null: the current record again) until the next call; returns the one before.
    const TRecordBuffer* ShowRecord(const TRecordBuffer* Buffer) {
        return std::exchange(FScanBuffer, Buffer);
    }
    void DataEvent(TDataEvent Event, std::intptr_t Info);
    // Re-reads the records after a change of order or range, keeping the current record if it is
    // still there, and tells the links.
    void ReorderRecords();

private:
    friend class TField;
    friend class TBlobField;
    friend class TDataSource;
    friend class TDataLink;
    friend class TBlobStream;

    void OpenCursor();
    void CreateFields();
    void DestroyFields();
    void BindFields();
    void SetState(TDataSetState Value);
    void SetBufferCount(Integer Value);
    void UpdateBufferCount();
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    void ClearBuffers();
    void ActivateBuffers();
    void MoveBuffer(Integer From, Integer To);
    bool GetNextRecord();
    bool GetPriorRecord();
    Integer GetNextRecords();
    Integer GetPriorRecords();
    void SetCurrentRecord(Integer Index);
    // Resync without telling the links.
    void ResyncWindow(TResyncMode Mode);
    void RememberEnds();
    void BeginInsertAppend();
    void EndInsertAppend();
    void FinishEdit();
    bool FindRecord(const std::vector<TField*>& Keys, const std::vector<engine::TValue>& Values,
                    TLocateOptions Options, TRecordBuffer& Found);
    void RefreshLookupSources();

    // What fields read and write.
    const TRecordBuffer& ValueBuffer() const;
    engine::TValue GetFieldValue(const TField* Field) const;
    void SetFieldValue(TField* Field, const engine::TValue& Value);
    engine::TBytes GetBlobValue(const TField* Field);
    void SetBlobValue(TField* Field, engine::TBytes Value);
    void AddField(TField* Field);
    void RemoveField(TField* Field);
    void MoveField(TField* Field, Integer Index);

    TDataSetState FState = dsInactive;
    std::vector<std::unique_ptr<TRecordBuffer>> FBuffers; // BufferCount + 1: the last is the spare
    Integer FBufferCount = 0;
    Integer FRecordCount = 0;
    Integer FActiveRecord = 0;
    Integer FCurrentRecord = -1;
    Integer FRecordSize = 0;
    bool FBOF = true;
    bool FEOF = true;
    bool FModified = false;
    // The ends and the record when the edit or insert began.
    struct TEditEnds {
        bool Bof = false, Eof = false;
        TBookmark Bookmark;
    } FEditEnds;
    bool FFound = false;
    Integer FDisableCount = 0;
    TDataSetState FDisableState = dsInactive;
    TDataEvent FEnableEvent = deDataSetChange;
    std::vector<TDataSource*> FDataSources;
    std::vector<TField*> FFields;
    TFieldDefs FFieldDefs;
    bool FDefaultFields = false;
    bool FAutoCalcFields = true;
    Integer FCalcSlots = 0;
    TRecordBuffer* FCalcBuffer = nullptr;
    const TRecordBuffer* FScanBuffer = nullptr;
    std::map<Integer, engine::TBytes> FEditedBlobs;
    String FFilterText;
    bool FFiltered = false;
    TFilterOptions FFilterOptions;
    bool FCachedUpdates = false;
    TUpdateMode FUpdateMode = upWhereAll;
    bool FStreamedActive = false;
};

} // namespace fw
