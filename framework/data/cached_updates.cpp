// TBDEDataSet's cached updates: holding posted changes, showing them, and applying them.
#include "framework/data/bde_dataset.h"

#include "engine/record.h"
#include "framework/data/session.h"

namespace fw {

using namespace engine;

namespace {

void CheckCached(const TBDEDataSet* DataSet) {
    if (!DataSet->CachedUpdates()) DatabaseError("Not in cached update mode");
}

TUpdateKind KindOf(const TCachedUpdate& Entry) {
    return Entry.Status == usInserted ? ukInsert : Entry.Status == usDeleted ? ukDelete : ukModify;
}

} // namespace

// Reads the record as the engine holds it, without a lock. It moves the cursor to get there, so
// callers must not count on the cursor staying on the current record.
std::vector<Byte> TBDEDataSet::StoredRecord(const TBookmark& Bookmark) {
    std::vector<Byte> Record(FProps.iRecBufSize);
    CursorPosChanged();
    Check(DbiSetToBookMark(FHandle, Bookmark.data()));
    Check(DbiGetRecord(FHandle, dbiNOLOCK, Record.data(), nullptr));
    return Record;
}

void TBDEDataSet::HoldPost() {
    TRecordBuffer& Active = Buffer(ActiveRecord());
    TCachedUpdate* Held = State() == dsEdit ? FUpdates.Find(Active.Bookmark) : nullptr;
    // A change applied and not yet committed is stored: a new change starts from the stored record.
    if (Held && Held->Applied) {
        FUpdates.Remove(Active.Bookmark);
        Held = nullptr;
    }
    // An edit of a record not yet held saves the stored record as Old; an insert gets an entry
    // without one. Editing a record that is already held keeps its entry, so a held insert stays
    // an insert and a held modification keeps its first Old.
    if (!Held && State() == dsEdit) {
        Held = &FUpdates.Add(usModified, Active.Bookmark);
        Held->Old = StoredRecord(Active.Bookmark);
    } else if (!Held) {
        Held = &FUpdates.AddInsert(FProps.iBookMarkSize);
    }
    Held->New = Active.Data;
    // Only the blobs edited this time are replaced; those held from an earlier post of the same
    // record stay.
    for (const auto& [FieldNo, Bytes] : EditedBlobs()) Held->Blobs[FieldNo] = Bytes;
    // A new insert is known by the bookmark of its entry, so the view is rebuilt first and then
    // seated on that bookmark.
    TBookmark Bookmark = Held->Bookmark;
    MakeView();
    SeatView(Bookmark);
    CursorPosChanged();
}

void TBDEDataSet::HoldDelete() {
    const TBookmark Bookmark = Buffer(ActiveRecord()).Bookmark;
    TCachedUpdate* Held = FUpdates.Find(Bookmark);
    if (Held && Held->Status == usInserted && !Held->Applied) {
        FUpdates.Remove(Bookmark); // never stored: nothing to delete
        return;
    }
    if (Held && Held->Applied) {
        FUpdates.Remove(Bookmark);
        Held = nullptr;
    }
    if (!Held) {
        Held = &FUpdates.Add(usDeleted, Bookmark);
        Held->Old = StoredRecord(Bookmark);
        Held->New = Held->Old;
    }
    // A held modification turns into a delete here and keeps the Old taken at its first post.
    Held->Status = usDeleted;
}

TUpdateStatus TBDEDataSet::UpdateStatus() {
    // While a change is being applied, the handlers get the status of that entry, wherever the
    // dataset stands.
    if (FApplying) return FApplying->Status;
    if (!CachedUpdates() || !Active() || BufferedRecordCount() == 0) return usUnmodified;
    if (State() == dsInsert) return usInserted;
    const TCachedUpdate* Held = FUpdates.Find(Buffer(ActiveRecord()).Bookmark);
    // An applied change is already stored, so it reads as unmodified even before CommitUpdates
    // removes it.
    return Held && !Held->Applied ? Held->Status : usUnmodified;
}

engine::TValue TBDEDataSet::GetOldFieldValue(const TField* Field) const {
    const TCachedUpdate* Held = FApplying;
    if (!Held && CachedUpdates() && Active() && BufferedRecordCount() > 0 && State() != dsInsert) {
        Held = FUpdates.Find(const_cast<TBDEDataSet*>(this)->Buffer(ActiveRecord()).Bookmark);
        if (Held && Held->Applied) Held = nullptr;
    }
    // Old is empty for a held insert, which has no stored record to read, so an empty value is
    // returned.
    if (Held) return Held->Old.empty() ? engine::TValue() : GetField(FieldDesc(Field), Held->Old.data());
    if (State() == dsEdit && !CachedUpdates()) {
        // The cursor stays on the record being edited; it holds what is stored.
        std::vector<Byte> Stored(FProps.iRecBufSize);
        if (DbiGetRecord(FHandle, dbiNOLOCK, Stored.data(), nullptr) == DBIERR_NONE)
            return GetField(FieldDesc(Field), Stored.data());
    }
    return TDataSet::GetOldFieldValue(Field);
}

void TBDEDataSet::SetUpdateRecordTypes(TUpdateRecordTypes Value) {
    if (Value == FUpdateRecordTypes) return;
    FUpdateRecordTypes = Value;
    if (Active() && CachedUpdates()) ViewChanged();
}

void TBDEDataSet::WriteHeld(const TCachedUpdate& Entry, TUpdateKind Kind) {
    CursorPosChanged();
    if (Kind != ukInsert) Check(DbiSetToBookMark(FHandle, Entry.Bookmark.data()));
    if (Kind == ukDelete) {
        Check(DbiDeleteRecord(FHandle, nullptr));
        return;
    }
    // Takes the write lock without fetching the data; the whole record comes from Entry.New. If
    // the write fails, the lock is released before the exception leaves.
    if (Kind == ukModify) Check(DbiGetRecord(FHandle, dbiWRITELOCK, nullptr, nullptr));
    if (DBIResult Code = WriteRecord(Entry.New, Entry.Blobs, Kind == ukModify)) {
        if (Kind == ukModify) DbiRelRecordLock(FHandle, false);
        throw EDBEngineError(Code);
    }
}

// Shows the held record through the fields, then lets OnUpdateRecord or WriteHeld deal with it,
// repeating only on uaRetry. With OnUpdateRecord set, nothing is written here: uaApplied is taken
// as the handler's word that it did the writing.
bool TBDEDataSet::ApplyOne(TCachedUpdate& Entry) {
    const TUpdateKind Kind = KindOf(Entry);
    // The handlers see the held record through the fields: Value and NewValue the change, OldValue
    // what is stored.
    TRecordBuffer Shown;
    Shown.Data = Entry.New;
    Shown.Bookmark = Entry.Bookmark;
    Shown.Calc.resize(Buffer(0).Calc.size());
    CalculateFields(Shown);
    // The destructor puts back the shown record and clears FApplying on each way out, including an
    // exception that leaves the loop.
    struct TShowing {
        TBDEDataSet* Set;
        const TRecordBuffer* Saved;
        ~TShowing() {
            Set->ShowRecord(Saved);
            Set->FApplying = nullptr;
        }
    } Showing{this, ShowRecord(&Shown)};
    FApplying = &Entry;
    for (;;) {
        // Starting from uaFail means a handler that sets no action counts as a failure. It is
        // reset on each retry.
        TUpdateAction Action = uaFail;
        try {
            if (OnUpdateRecord) {
                OnUpdateRecord(this, Kind, Action);
                if (Action == uaFail) DatabaseError("Update failed");
            } else {
                WriteHeld(Entry, Kind);
                Action = uaApplied;
            }
        } catch (EDatabaseError& E) {
            // OnUpdateError also starts from uaFail, so the exception goes on to the caller unless
            // the handler picks another action.
            Action = uaFail;
            if (OnUpdateError) OnUpdateError(this, E, Kind, Action);
            if (Action == uaFail) throw;
        }
        switch (Action) {
        case uaRetry:
            continue;
        case uaApplied:
            Entry.Applied = true;
            return true;
        case uaAbort:
            return false;
        default:
            return true; // skipped: the change stays held
        }
    }
}

bool TBDEDataSet::ApplyHeld() {
    CheckActive();
    CheckCached(this);
    // Settles an edit in progress before the entries are listed, since a post here can add one.
    CheckBrowseMode();
    bool Done = true;
    for (TCachedUpdate* Entry : FUpdates.InOrder())
        if (!Entry->Applied && !(Done = ApplyOne(*Entry))) break;
    CursorPosChanged();
    return Done;
}

void TBDEDataSet::ApplyUpdates() {
    ApplyHeld();
}

void TBDEDataSet::ForgetApplied() {
    // Applied entries stay in the cache until CommitUpdates, so clearing the flag is enough to
    // have them written again.
    for (TCachedUpdate* Entry : FUpdates.InOrder()) Entry->Applied = false;
}

void TBDEDataSet::CommitUpdates() {
    CheckCached(this);
    // Remove gets a copy of the bookmark, because the original lives in the entry being removed.
    for (TCachedUpdate* Entry : FUpdates.InOrder())
        if (Entry->Applied) FUpdates.Remove(TBookmark(Entry->Bookmark));
    if (Active()) ViewChanged();
}

void TBDEDataSet::CancelUpdates() {
    CheckCached(this);
    // Held changes can be dropped while the dataset is closed too; only the edit in progress and
    // the view need it open.
    if (Active()) Cancel();
    FUpdates.Clear();
    if (Active()) ViewChanged();
}

void TBDEDataSet::RevertRecord() {
    CheckActive();
    CheckCached(this);
    Cancel();
    if (BufferedRecordCount() > 0) FUpdates.Remove(Buffer(ActiveRecord()).Bookmark);
    ViewChanged();
}

} // namespace fw
