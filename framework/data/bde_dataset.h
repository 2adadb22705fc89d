// TBDEDataSet: a dataset over an engine cursor (Handle), and TDBDataSet: one that opens its cursor
// in a database of a session (DatabaseName, SessionName, DBHandle).
//
// Records come straight from the cursor in its own order and range (an index order and a key
// range the kind sets on it), so opening a table reads only the first window of records and never
// counts. A kind that shows the records in an order or selection the cursor cannot give (a table
// sorted or linked by fields no index leads with, a live query) gives a view: the bookmarks of
// its records in order, built by BuildView by scanning the cursor and rebuilt after every change
// it may affect.
#pragma once

#include "engine/dbi.h"
#include "framework/data/dataset.h"
#include "framework/data/filter_condition.h"
#include "framework/data/update_cache.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace fw {

class TDatabase;
class TSession;
class TBDEDataSet;

using TUpdateRecordEvent =
    std::function<void(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)>;
using TUpdateErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind,
                                             TUpdateAction& UpdateAction)>;

class TBDEDataSet : public TDataSet {
    FW_CLASS(TBDEDataSet, TDataSet)

public:
    explicit TBDEDataSet(TComponent* AOwner);
    static void Published(TPublisher<TBDEDataSet>& P);

    // The cursor handle callers pass to the engine that shows the records: the engine cursor here,
    // a work-area number for the work-area tables; 0 while closed.
    virtual engine::hDBICur Handle() const { return FHandle; }
    // The engine cursor the records come from, whatever Handle names.
    engine::hDBICur CursorHandle() const { return FHandle; }
    const engine::CURProps& CursorProps() const { return FProps; }
    // The engine's description of a data field.
    const engine::FLDDesc& FieldDesc(const TField* Field) const;

    Integer RecordCount() override;
    Integer RecNo() override;
    void SetRecNo(Integer Value) override;
    // Unfiltered, and shown through a view, by Paradox sequence numbers, or by dBASE record
    // numbers in the table's natural order.
    bool IsSequenced() override;
    bool BookmarkValid(const TBookmark& Bookmark) override;
    Integer CompareBookmarks(const TBookmark& A, const TBookmark& B) override;

    // Cached updates. With CachedUpdates set, Post and Delete hold the change, and browsing shows
    // the held records (a held insert after the stored records, a held delete gone) as
    // UpdateRecordTypes selects. ApplyUpdates writes what is held, in the order it was made, through
    // OnUpdateRecord when set; a failure goes to OnUpdateError, whose action decides. CommitUpdates
    // then forgets what was applied; CancelUpdates and RevertRecord drop held changes unwritten.
    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    void RevertRecord();
    bool UpdatesPending() const override { return FUpdates.Pending(); }
    TUpdateStatus UpdateStatus() override;
    TUpdateRecordTypes UpdateRecordTypes() const { return FUpdateRecordTypes; }
    void SetUpdateRecordTypes(TUpdateRecordTypes Value);
    TUpdateRecordEvent OnUpdateRecord;
    TUpdateErrorEvent OnUpdateError;

protected:
    // Opens the engine cursor the dataset shows.
    virtual engine::hDBICur CreateHandle() = 0;
    virtual void DestroyHandle();
    // Gives back the cursor CreateHandle opened; DestroyHandle calls it.
    virtual void ReleaseCursor(engine::hDBICur Cursor) { engine::DbiCloseCursor(Cursor); }
    // Whether the records are shown through a view, and building it.
    virtual bool UsesView() const { return false; }
    virtual void BuildView(std::vector<TBookmark>& View) {}
    // Rebuilds the view after a change of order or range and re-reads the window.
    void ViewChanged();
    // Every record of the cursor in its own order, with its bookmark, for building views.
    void
    ScanRecords(const std::function<void(const std::vector<Byte>& Record, const TBookmark& Bookmark)>& Visit);
    const std::vector<engine::FLDDesc>& FieldDescs() const { return FDescs; }
    static TFieldType FieldTypeOf(const engine::FLDDesc& Desc, const char* TableType);

    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FHandle != 0; }
    void InternalInitFieldDefs() override;
    TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalSetToRecord(const TRecordBuffer& Buffer) override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void InternalInitRecord(TRecordBuffer& Buffer) override;
    void InternalEdit() override;
    void InternalCancel() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalRefresh() override;
    bool GetCanModify() const override;
    Integer GetRecordSize() const override { return FProps.iRecBufSize; }
    engine::TValue GetFieldData(const TField* Field, const TRecordBuffer& Buffer) const override;
    void SetFieldData(TField* Field, TRecordBuffer& Buffer, const engine::TValue& Value) override;
    engine::TBytes ReadBlobData(const TField* Field, TRecordBuffer& Buffer) override;
    bool FilterTextAccepts(const TRecordBuffer& Buffer) const override;
    void FilterTextChanged() override { FFilter.reset(); }
    engine::TValue GetOldFieldValue(const TField* Field) const override;

private:
    friend class TDatabase;
    bool ShowsView() const { return UsesView() || CachedUpdates(); }
    // Builds the view: the kind's, or the cursor's records in its order, with what is held.
    void MakeView();
    // Applies what is held; false when a handler aborted.
    bool ApplyHeld();
    // Applies one held change; false when a handler aborted.
    bool ApplyOne(TCachedUpdate& Entry);
    void WriteHeld(const TCachedUpdate& Entry, TUpdateKind Kind);
    // Held changes that were applied inside a rolled-back transaction are held again.
    void ForgetApplied();
    void HoldPost();
    void HoldDelete();
    std::vector<Byte> StoredRecord(const TBookmark& Bookmark);
    engine::DBIResult WriteRecord(const std::vector<Byte>& Data,
                                  const std::map<Integer, engine::TBytes>& Blobs, bool Modify);
    engine::DBIResult ReadFromView(TRecordBuffer& Buffer, TGetMode GetMode, engine::RECProps& Props);
    void SeatView(const TBookmark& Bookmark);
    void WriteBlobs(std::uint8_t* Record, const std::map<Integer, engine::TBytes>& Blobs);
    void RebuildViewAtCursor();

    engine::hDBICur FHandle = 0;
    engine::CURProps FProps;
    std::vector<engine::FLDDesc> FDescs;
    bool FViewActive = false;
    std::vector<TBookmark> FView;
    std::unordered_map<std::string, Integer> FViewIndex;
    Integer FViewPos = -1;
    // The record handed to the engine on post. One that failed to post may still carry blob
    // changes inside the cursor, so it is retired rather than reused while the cursor lives.
    std::unique_ptr<std::vector<Byte>> FPostRecord;
    std::vector<std::unique_ptr<std::vector<Byte>>> FRetiredRecords;
    mutable std::unique_ptr<TFilterCondition> FFilter; // compiled on first use
    TUpdateCache FUpdates;
    TUpdateRecordTypes FUpdateRecordTypes{rtModified, rtInserted, rtUnmodified};
    const TCachedUpdate* FApplying = nullptr; // the held change OnUpdateRecord and OnUpdateError see
};

class TDBDataSet : public TBDEDataSet {
    FW_CLASS(TDBDataSet, TBDEDataSet)

public:
    explicit TDBDataSet(TComponent* AOwner);
    static void Published(TPublisher<TDBDataSet>& P);

    // A directory (holding a path separator or ':'), an alias, or a TDatabase's name.
    const String& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const String& Value);
    const String& SessionName() const { return FSessionName; }
    void SetSessionName(const String& Value);
    TDatabase* Database() const { return FDatabase; }
    engine::hDBIDb DBHandle() const;
    TSession* DBSession() const;

protected:
    // Opens the database for the cursor; the kinds call it from CreateHandle.
    engine::hDBIDb OpenDatabase();
    // Runs an engine call on the database, open for just that call, and checks its result.
    void CheckOnDatabase(const std::function<engine::DBIResult(engine::hDBIDb Db)>& Call,
                         const std::string& Detail = std::string());
    void DestroyHandle() override;

private:
    String FDatabaseName;
    String FSessionName;
    TDatabase* FDatabase = nullptr;
};

} // namespace fw
