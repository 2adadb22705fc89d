/*
 * Runs a dataset over an engine cursor, reading records either straight from the cursor or through
 * a view, a list of bookmarks in FView walked by FViewPos. Opening fetches the cursor's properties
 * and field descriptions first, since buffer sizes, bookmarks and field access depend on them.
 * GetRecord serves both ways of reading, and changes held in FUpdates are laid over the stored
 * records until they are applied. Scans and bookmark tests move the shared cursor, so they report
 * it with CursorPosChanged. TDBDataSet adds the database, opened through a session and let go
 * after the cursor.
 */
#include "framework/data/bde_dataset.h"

#include "engine/record.h"
#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/data/session.h"

#include <cstring>

namespace fw {

using namespace engine;

namespace {

// Copies the whole byte range, so zero bytes inside a bookmark count as part of the key.
std::string Key(const TBookmark& Bookmark) {
    return std::string(Bookmark.begin(), Bookmark.end());
}

} // namespace

TBDEDataSet::TBDEDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

void TBDEDataSet::Published(TPublisher<TBDEDataSet>& P) {
    P.Event("OnUpdateError", &TBDEDataSet::OnUpdateError);
    P.Event("OnUpdateRecord", &TBDEDataSet::OnUpdateRecord);
}

FW_IMPLEMENT_CLASS(TBDEDataSet)

TFieldType TBDEDataSet::FieldTypeOf(const FLDDesc& Desc, const char* TableType) {
    switch (Desc.iFldType) {
    case fldZSTRING:
        return ftString;
    case fldDATE:
        return ftDate;
    case fldBOOL:
        return ftBoolean;
    case fldINT16:
        return ftSmallint;
    case fldUINT16:
        return ftWord;
    case fldINT32:
        return Desc.iSubType == fldstAUTOINC ? ftAutoInc : ftInteger;
    case fldUINT32:
        // An unsigned 32-bit value can reach 4294967295, beyond the 2147483647 a signed Integer
        // holds, so the field is a floating-point one.
        return ftFloat;
    case fldFLOAT:
        return Desc.iSubType == fldstMONEY ? ftCurrency : ftFloat;
    case fldBCD:
        return ftBCD;
    case fldBYTES:
        return ftBytes;
    case fldTIME:
        return ftTime;
    case fldTIMESTAMP:
        return ftDateTime;
    case fldBLOB:
        switch (Desc.iSubType) {
        case fldstMEMO:
            return ftMemo;
        case fldstFMTMEMO:
            return ftFmtMemo;
        case fldstGRAPHIC:
            return ftGraphic;
        case fldstOLEOBJ:
            // The engine has one OLE subtype for both table formats; the table type decides, and
            // everything that is not dBASE counts as Paradox.
            return SameText(TableType, szDBASE) ? ftDBaseOle : ftParadoxOle;
        default:
            return ftBlob;
        }
    default:
        return ftUnknown;
    }
}

const FLDDesc& TBDEDataSet::FieldDesc(const TField* Field) const {
    // Field numbers start at 1 and the descriptions at 0, so field 1 reads element 0. A field
    // number of 0 wraps to a huge index, for which at() throws std::out_of_range.
    return FDescs.at(static_cast<std::size_t>(Field->FieldNo() - 1));
}

// ---- open and close ----------------------------------------------------------------------------------

void TBDEDataSet::InternalOpen() {
    try {
        // A handle that fails half-made still lets go of its database.
        FHandle = CreateHandle();
        // This call must come first: iFields sizes the description array, and iRecBufSize sizes
        // the buffer that posts are written from.
        Check(DbiGetCursorProps(FHandle, FProps));
        FDescs.assign(FProps.iFields, FLDDesc());
        Check(DbiGetFieldDescs(FHandle, FDescs.data()));
        FPostRecord = std::make_unique<std::vector<Byte>>(FProps.iRecBufSize);
        FViewActive = ShowsView();
        FView.clear();
        FViewIndex.clear();
        FViewPos = -1;
        if (FViewActive) MakeView();
    } catch (...) {
        DestroyHandle();
        throw;
    }
}

// Held changes that were never applied are dropped here with everything else. The filter condition
// was built from FDescs, so it goes when they do.
void TBDEDataSet::InternalClose() {
    DestroyHandle();
    FDescs.clear();
    FView.clear();
    FViewIndex.clear();
    FViewActive = false;
    FRetiredRecords.clear();
    FPostRecord.reset();
    FFilter.reset();
    FUpdates.Clear();
}

void TBDEDataSet::DestroyHandle() {
    if (FHandle) ReleaseCursor(FHandle);
    // With the handle at 0, a second call does nothing, which lets both a failed open and a normal
    // close come through here.
    FHandle = 0;
}

void TBDEDataSet::InternalInitFieldDefs() {
    for (const FLDDesc& Desc : FDescs) {
        TFieldType Type = FieldTypeOf(Desc, FProps.szTableType);
        Integer Size = 0;
        if (Type == ftString || Type == ftBytes) Size = Desc.iUnits1;
        // For BCD the two units trade places compared with strings: iUnits1 becomes the precision
        // and iUnits2 the size. Units of 10 and 4 give Precision 10 and Size 4.
        if (Type == ftBCD) Size = Desc.iUnits2;
        TFieldDef& Def = FieldDefs()->Add(Desc.szName, Type, Size);
        Def.FieldNo = Desc.iFldNum;
        Def.Precision = Type == ftBCD ? Desc.iUnits1 : 0;
        Def.ReadOnly = Type == ftAutoInc;
    }
}

// ---- views -------------------------------------------------------------------------------------------

void TBDEDataSet::ScanRecords(const std::function<void(const std::vector<Byte>&, const TBookmark&)>& Visit) {
    std::vector<Byte> Record(FProps.iRecBufSize);
    TBookmark Bookmark(FProps.iBookMarkSize);
    // Every scan starts from the beginning, wherever the cursor stood, so a caller that needs the
    // old position has to take a bookmark beforehand.
    Check(DbiSetToBegin(FHandle));
    DBIResult Code;
    while ((Code = DbiGetNextRecord(FHandle, dbiNOLOCK, Record.data(), nullptr)) == DBIERR_NONE) {
        Check(DbiGetBookMark(FHandle, Bookmark.data()));
        Visit(Record, Bookmark);
    }
    // The loop stops at any code other than success. Reaching the end is the normal way out, and
    // anything else is raised.
    if (Code != DBIERR_EOF) Check(Code);
    CursorPosChanged();
}

void TBDEDataSet::ViewChanged() {
    if (!IsCursorOpen()) return;
    CheckBrowseMode();
    FViewActive = ShowsView();
    FView.clear();
    FViewIndex.clear();
    if (FViewActive) MakeView();
    // MakeView leaves FViewPos alone, and an old position could point at a different record in the
    // new list, so it goes back to before the first.
    FViewPos = -1;
    ReorderRecords();
}

void TBDEDataSet::RebuildViewAtCursor() {
    if (!FViewActive) return;
    TBookmark Current(FProps.iBookMarkSize);
    // The bookmark is taken before MakeView, whose scan may move the cursor. If the cursor is on
    // no record, the view is left before its first entry.
    bool OnRecord = DbiGetBookMark(FHandle, Current.data()) == DBIERR_NONE;
    MakeView();
    FViewPos = -1;
    if (OnRecord) SeatView(Current);
}

void TBDEDataSet::SeatView(const TBookmark& Bookmark) {
    auto Found = FViewIndex.find(Key(Bookmark));
    // A bookmark the view does not list puts the position past the end: reading the current record
    // then gives EOF, and stepping back gives the last entry.
    FViewPos = Found == FViewIndex.end() ? static_cast<Integer>(FView.size()) : Found->second;
    // The engine cursor follows the view except for held inserts, which are known from FUpdates
    // and not looked up in the table.
    const TCachedUpdate* Held = FUpdates.Find(Bookmark);
    if (Found != FViewIndex.end() && !(Held && Held->Status == usInserted))
        Check(DbiSetToBookMark(FHandle, Bookmark.data()));
}

namespace {

TUpdateRecordType RecordTypeOf(TUpdateStatus Status) {
    switch (Status) {
    case usModified:
        return rtModified;
    case usInserted:
        return rtInserted;
    case usDeleted:
        return rtDeleted;
    default:
        return rtUnmodified;
    }
}

} // namespace

// Works in three steps: list the bookmarks in order, adjust the list for held changes, then index
// it. FViewPos is not touched, so callers must set it afterwards.
void TBDEDataSet::MakeView() {
    FView.clear();
    FViewIndex.clear();
    if (UsesView())
        BuildView(FView);
    else
        ScanRecords(
            [this](const std::vector<Byte>&, const TBookmark& Bookmark) { FView.push_back(Bookmark); });
    // Records stay only if their kind is in FUpdateRecordTypes; one without a pending change
    // counts as unmodified. With only rtModified in the set, untouched and deleted records both
    // drop out.
    if (CachedUpdates()) {
        // What was applied is stored now, and the scan shows it as it is.
        std::erase_if(FView, [this](const TBookmark& Bookmark) {
            const TCachedUpdate* Held = FUpdates.Find(Bookmark);
            return !FUpdateRecordTypes.Contains(
                RecordTypeOf(Held && !Held->Applied ? Held->Status : usUnmodified));
        });
        // Pending inserts are not in the table, so they are added separately. They follow all
        // other entries, in the order FUpdates gives, whatever order the view has.
        if (FUpdateRecordTypes.Contains(rtInserted))
            for (const TCachedUpdate* Held : FUpdates.InOrder())
                if (Held->Status == usInserted && !Held->Applied) FView.push_back(Held->Bookmark);
    }
    // Built last, because removing and adding entries shifts the positions that the index records.
    for (std::size_t I = 0; I < FView.size(); ++I) FViewIndex[Key(FView[I])] = static_cast<Integer>(I);
}

DBIResult TBDEDataSet::ReadFromView(TRecordBuffer& Buffer, TGetMode GetMode, RECProps& Props) {
    auto Count = static_cast<Integer>(FView.size());
    // The position ranges from -1 to Count, and both ends are resting places. With 3 entries, a
    // step on from 2 gives 3 and EOF, a further step stays at 3, and a step back returns to entry
    // 2.
    if (GetMode == gmNext && FViewPos < Count) ++FViewPos;
    if (GetMode == gmPrior && FViewPos >= 0) --FViewPos;
    if (FViewPos < 0) return DBIERR_BOF;
    if (FViewPos >= Count) return DBIERR_EOF;
    const TBookmark& Bookmark = FView[static_cast<std::size_t>(FViewPos)];
    // A pending change is served from its held copy, without moving the cursor or filling Props;
    // GetRecord takes the record number from FViewPos instead.
    if (const TCachedUpdate* Held = FUpdates.Find(Bookmark); Held && !Held->Applied) {
        Buffer.Data = Held->New;
        return DBIERR_NONE;
    }
    if (DBIResult Code = DbiSetToBookMark(FHandle, Bookmark.data())) return Code;
    return DbiGetRecord(FHandle, dbiNOLOCK, Buffer.Data.data(), &Props);
}

// ---- records -----------------------------------------------------------------------------------------

TGetResult TBDEDataSet::GetRecord(TRecordBuffer& Buffer, TGetMode GetMode) {
    Buffer.Data.resize(FProps.iRecBufSize);
    // Goes round until a record is accepted or an end is reached. Each round moves one step in the
    // asked direction, so gmCurrent must never repeat: it would read the same record again.
    for (;;) {
        RECProps Props;
        DBIResult Code;
        if (FViewActive)
            Code = ReadFromView(Buffer, GetMode, Props);
        else if (GetMode == gmCurrent)
            Code = DbiGetRecord(FHandle, dbiNOLOCK, Buffer.Data.data(), &Props);
        else if (GetMode == gmNext)
            Code = DbiGetNextRecord(FHandle, dbiNOLOCK, Buffer.Data.data(), &Props);
        else
            Code = DbiGetPriorRecord(FHandle, dbiNOLOCK, Buffer.Data.data(), &Props);
        if (Code == DBIERR_BOF) return grBOF;
        if (Code == DBIERR_EOF) return grEOF;
        if (Code != DBIERR_NONE) {
            if (GetMode == gmCurrent) return grError;
            // A record that went away under a view is passed over.
            if (FViewActive && (Code == DBIERR_RECDELETED || Code == DBIERR_NOCURRREC)) continue;
            Check(Code);
        }
        if (FViewActive) {
            // The bookmark comes from the view, since the cursor may be elsewhere when the record
            // was a held copy.
            Buffer.Bookmark = FView[static_cast<std::size_t>(FViewPos)];
        } else {
            Buffer.Bookmark.resize(FProps.iBookMarkSize);
            Check(DbiGetBookMark(FHandle, Buffer.Bookmark.data()));
        }
        Buffer.Flag = bfCurrent;
        // A view numbers its entries from 1, so position 0 is record 1. Without a view the number
        // is the sequence number if the cursor keeps them, otherwise the physical one.
        if (FViewActive)
            Buffer.RecNo = FViewPos + 1;
        else
            Buffer.RecNo = static_cast<Integer>(FProps.iSeqNums == 1 ? Props.iSeqNum : Props.iPhyRecNum);
        // Calculated first, so that RecordAccepted gets a buffer whose calculated values belong to
        // this record and not to one read earlier.
        if (AutoCalcFields()) CalculateFields(Buffer);
        if (RecordAccepted(Buffer)) return grOK;
        if (GetMode == gmCurrent) return grError;
    }
}

// Stands before the first record, not on it, so the next gmNext read delivers the first one.
// InternalLast mirrors this for gmPrior.
void TBDEDataSet::InternalFirst() {
    if (FViewActive)
        FViewPos = -1;
    else
        Check(DbiSetToBegin(FHandle));
}

void TBDEDataSet::InternalLast() {
    if (FViewActive)
        FViewPos = static_cast<Integer>(FView.size());
    else
        Check(DbiSetToEnd(FHandle));
}

void TBDEDataSet::InternalSetToRecord(const TRecordBuffer& Buffer) {
    InternalGotoBookmark(Buffer.Bookmark);
}

void TBDEDataSet::InternalGotoBookmark(const TBookmark& Bookmark) {
    // The engine call gets only a pointer, without a length, so a bookmark of the wrong size has
    // to be refused here.
    if (Bookmark.size() != FProps.iBookMarkSize) DatabaseError("Invalid bookmark");
    if (FViewActive)
        SeatView(Bookmark);
    else
        Check(DbiSetToBookMark(FHandle, Bookmark.data()));
}

void TBDEDataSet::InternalInitRecord(TRecordBuffer& Buffer) {
    Buffer.Data.resize(FProps.iRecBufSize);
    Check(DbiInitRecord(FHandle, Buffer.Data.data()));
    std::fill(Buffer.Calc.begin(), Buffer.Calc.end(), engine::TValue());
    // A new record has no place in the order yet, hence -1. Calculated values are emptied because
    // the buffer may have held another record.
    Buffer.RecNo = -1;
}

void TBDEDataSet::InternalEdit() {
    // The record is locked for the edit, so another cursor or process cannot change it meanwhile;
    // a held change locks nothing until it is applied.
    if (CachedUpdates()) return;
    // No buffer is passed, as the call is made for the lock alone; the data is already in the
    // dataset's buffer.
    Check(DbiGetRecord(FHandle, dbiWRITELOCK, nullptr, nullptr));
}

void TBDEDataSet::InternalCancel() {
    // Under cached updates InternalEdit took no lock, so there is none to release.
    if (!CachedUpdates()) DbiRelRecordLock(FHandle, false);
}

void TBDEDataSet::WriteBlobs(std::uint8_t* Record, const std::map<Integer, engine::TBytes>& Blobs) {
    for (const auto& [FieldNo, Bytes] : Blobs) {
        auto Field = static_cast<std::uint16_t>(FieldNo);
        Check(DbiOpenBlob(FHandle, Record, Field, dbiREADWRITE));
        // Cut to nothing first, or a shorter value would keep the old tail: writing 40 bytes over
        // 100 would leave the last 60. An empty value stops here and leaves an empty blob.
        DBIResult Code = DbiTruncateBlob(FHandle, Record, Field, 0);
        if (!Code && !Bytes.empty())
            Code =
                DbiPutBlob(FHandle, Record, Field, 0, static_cast<std::uint32_t>(Bytes.size()), Bytes.data());
        // Freed before the code is checked, so a failed write does not leave the blob open.
        DbiFreeBlob(FHandle, Record, Field);
        Check(Code);
    }
}

DBIResult TBDEDataSet::WriteRecord(const std::vector<Byte>& Data,
                                   const std::map<Integer, engine::TBytes>& Blobs, bool Modify) {
    std::vector<Byte>& Record = *FPostRecord;
    // Blobs and record are written from this copy, not from the dataset's own buffer. Data must
    // hold at least iRecBufSize bytes, which GetRecord and InternalInitRecord see to by resizing.
    std::memcpy(Record.data(), Data.data(), Record.size());
    DBIResult Code = DBIERR_NONE;
    try {
        WriteBlobs(Record.data(), Blobs);
    } catch (const EDBEngineError& E) {
        // Engine errors from the blobs become a plain code, so the caller handles them like a
        // failed record write. Other exceptions pass through.
        Code = E.ErrorCode();
    }
    if (!Code)
        Code = Modify ? DbiModifyRecord(FHandle, Record.data(), true)
                      : DbiInsertRecord(FHandle, dbiNOLOCK, Record.data());
    if (Code) {
        // A buffer whose write failed is not used again. It stays alive in FRetiredRecords until
        // InternalClose, which empties that list after the cursor is released.
        FRetiredRecords.push_back(std::move(FPostRecord));
        FPostRecord = std::make_unique<std::vector<Byte>>(FProps.iRecBufSize);
    }
    return Code;
}

void TBDEDataSet::InternalPost() {
    // The modify call works on the cursor's current record, so the cursor must first be brought
    // back to the record being edited.
    if (State() == dsEdit) UpdateCursorPos();
    if (CachedUpdates()) {
        HoldPost();
        return;
    }
    DBIResult Code = WriteRecord(Buffer(ActiveRecord()).Data, EditedBlobs(), State() == dsEdit);
    // Called before the error is raised, since the cursor may have moved whether or not the write
    // succeeded. The view is rebuilt only after success.
    CursorPosChanged();
    if (Code) throw EDBEngineError(Code);
    RebuildViewAtCursor();
}

void TBDEDataSet::InternalDelete() {
    if (CachedUpdates())
        HoldDelete();
    else
        Check(DbiDeleteRecord(FHandle, nullptr));
    if (!FViewActive) return;
    // The view closes over the deleted record; the cursor stays where it was in the order.
    Integer Pos = FViewPos;
    MakeView();
    // Keeping the index moves to the record that followed: deleting entry 2 of 5 leaves 4, and
    // index 2 is now the former entry 3. After deleting the last entry, index 4 equals the new
    // size and means past the end.
    FViewPos = std::min(Pos, static_cast<Integer>(FView.size()));
}

void TBDEDataSet::InternalRefresh() {
    // The order may have changed outside the dataset (an engine running it backwards), so whether
    // a view shows the records is asked again.
    if (ShowsView() != FViewActive) {
        FViewActive = !FViewActive;
        FView.clear();
        FViewIndex.clear();
        FViewPos = -1;
    }
    // Returns at once if the view has just been switched off; if it was switched on, this fills it
    // for the first time.
    RebuildViewAtCursor();
}

bool TBDEDataSet::GetCanModify() const {
    return FHandle && FProps.eOpenMode == dbiREADWRITE;
}

engine::TValue TBDEDataSet::GetFieldData(const TField* Field, const TRecordBuffer& Buffer) const {
    return GetField(FieldDesc(Field), Buffer.Data.data());
}

void TBDEDataSet::SetFieldData(TField* Field, TRecordBuffer& Buffer, const engine::TValue& Value) {
    DBIResult Code = SetField(FieldDesc(Field), Buffer.Data.data(), Value);
    // These two codes mean that the value does not suit the field, so the message names the field.
    // Other failures are raised as engine errors.
    if (Code == DBIERR_OUTOFRANGE || Code == DBIERR_INVALIDFLDTYPE)
        DatabaseError("Invalid value for field '" + Field->DisplayName() + "'");
    Check(Code);
}

engine::TBytes TBDEDataSet::ReadBlobData(const TField* Field, TRecordBuffer& Buffer) {
    // A pending change is asked first. A blob it does not hold is empty for an insert, which has
    // no stored record to read, while for a modified record the stored blob still applies.
    if (const TCachedUpdate* Held = FUpdates.Find(Buffer.Bookmark); Held && !Held->Applied) {
        auto Blob = Held->Blobs.find(Field->FieldNo());
        if (Blob != Held->Blobs.end()) return Blob->second;
        if (Held->Status == usInserted) return {};
    }
    auto FieldNo = static_cast<std::uint16_t>(Field->FieldNo());
    std::uint8_t* Record = Buffer.Data.data();
    Check(DbiOpenBlob(FHandle, Record, FieldNo, dbiREADONLY));
    std::uint32_t Size = 0, Read = 0;
    DBIResult Code = DbiGetBlobSize(FHandle, Record, FieldNo, Size);
    engine::TBytes Bytes(Size);
    if (!Code && Size > 0) Code = DbiGetBlob(FHandle, Record, FieldNo, 0, Size, Bytes.data(), Read);
    // Freed after a failed size or read too, so the blob does not stay open.
    DbiFreeBlob(FHandle, Record, FieldNo);
    Check(Code);
    // Shortened to what was actually read, which may be less than the size reported. A blob of
    // size 0 skips the read and comes back empty.
    Bytes.resize(Read);
    return Bytes;
}

// ---- filters -----------------------------------------------------------------------------------------

bool TBDEDataSet::FilterTextAccepts(const TRecordBuffer& Buffer) const {
    if (Trim(Filter()).empty()) return true;
    // The condition is built at the first record tested and then reused, so the text is not parsed
    // again for each record.
    if (!FFilter) FFilter = std::make_unique<TFilterCondition>(Filter(), FDescs, FilterOptions());
    return FFilter->Accepts(Buffer.Data.data());
}

// ---- counts, numbers, bookmarks ---------------------------------------------------------------------

Integer TBDEDataSet::RecordCount() {
    CheckActive();
    // Counts the view's entries, including those GetRecord would pass over because RecordAccepted
    // refuses them.
    if (FViewActive) return static_cast<Integer>(FView.size());
    std::uint32_t Count = 0;
    DbiGetRecordCount(FHandle, Count);
    return static_cast<Integer>(Count);
}

Integer TBDEDataSet::RecNo() {
    // -1 stands for no number: a closed dataset, a record still being inserted, or no buffered
    // records.
    if (!Active() || State() == dsInsert || BufferedRecordCount() == 0) return -1;
    return Buffer(ActiveRecord()).RecNo;
}

void TBDEDataSet::SetRecNo(Integer Value) {
    CheckBrowseMode();
    if (Value == RecNo()) return;
    if (FViewActive) {
        // Turns a number from 1 into a position from 0 and keeps it within the resting places.
        // With 10 entries, 3 gives 2, 0 gives -1 and 50 gives 10.
        FViewPos = std::clamp<Integer>(Value - 1, -1, static_cast<Integer>(FView.size()));
        if (FViewPos >= 0 && FViewPos < static_cast<Integer>(FView.size()))
            Check(DbiSetToBookMark(FHandle, FView[static_cast<std::size_t>(FViewPos)].data()));
    } else if (FProps.iSeqNums == 1) {
        Check(DbiSetToSeqNo(FHandle, Value));
    } else {
        // Negative numbers become 0 before the cast, which would otherwise make them huge. Landing
        // before the first or after the last record is accepted, and Resync takes it from there.
        DBIResult Code = DbiSetToRecordNo(FHandle, static_cast<std::uint32_t>(std::max<Integer>(Value, 0)));
        if (Code != DBIERR_BOF && Code != DBIERR_EOF) Check(Code);
    }
    Resync({rmCenter});
}

bool TBDEDataSet::IsSequenced() {
    // A filter leaves gaps in the numbers, so they no longer tell a record's place among those
    // shown.
    if (!FHandle || Filtered()) return false;
    if (FViewActive || FProps.iSeqNums == 1) return true;
    // Asked afresh, because FProps dates from the opening. Without an index, physical numbers
    // serve as the sequence.
    CURProps Props;
    return DbiGetCursorProps(FHandle, Props) == DBIERR_NONE && !Props.bIndexed;
}

bool TBDEDataSet::BookmarkValid(const TBookmark& Bookmark) {
    if (!FHandle || Bookmark.size() != FProps.iBookMarkSize) return false;
    if (FViewActive && !FViewIndex.contains(Key(Bookmark))) return false;
    // A held insert counts as valid without asking the engine. For other bookmarks the test moves
    // the cursor, so CursorPosChanged comes first, and the read without a buffer checks that the
    // record is still there.
    if (const TCachedUpdate* Held = FUpdates.Find(Bookmark); Held && Held->Status == usInserted) return true;
    CursorPosChanged();
    return DbiSetToBookMark(FHandle, Bookmark.data()) == DBIERR_NONE &&
           DbiGetRecord(FHandle, dbiNOLOCK, nullptr, nullptr) == DBIERR_NONE;
}

Integer TBDEDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) {
    if (A.empty() || B.empty() || !FHandle) return TDataSet::CompareBookmarks(A, B);
    if (FViewActive) {
        auto I = FViewIndex.find(Key(A)), J = FViewIndex.find(Key(B));
        if (I != FViewIndex.end() && J != FViewIndex.end())
            return (I->second > J->second) - (I->second < J->second);
    }
    std::int32_t Result = 0;
    Check(DbiCompareBookMarks(FHandle, A.data(), B.data(), Result));
    return Result;
}

// ---- TDBDataSet --------------------------------------------------------------------------------------

TDBDataSet::TDBDataSet(TComponent* AOwner) : TBDEDataSet(AOwner) {}

void TDBDataSet::Published(TPublisher<TDBDataSet>& P) {
    P.String("DatabaseName", &TDBDataSet::DatabaseName, &TDBDataSet::SetDatabaseName, "");
    P.String("SessionName", &TDBDataSet::SessionName, &TDBDataSet::SetSessionName, "");
}

FW_IMPLEMENT_CLASS(TDBDataSet)

void TDBDataSet::SetDatabaseName(const String& Value) {
    // Tested before CheckInactive, so setting the same name again is allowed while the dataset is
    // open.
    if (Value == FDatabaseName) return;
    CheckInactive();
    FDatabaseName = Value;
}

void TDBDataSet::SetSessionName(const String& Value) {
    if (Value == FSessionName) return;
    CheckInactive();
    FSessionName = Value;
}

TSession* TDBDataSet::DBSession() const {
    return Sessions().FindSession(FSessionName.empty() ? String("Default") : FSessionName);
}

engine::hDBIDb TDBDataSet::DBHandle() const {
    return FDatabase ? FDatabase->Handle() : 0;
}

engine::hDBIDb TDBDataSet::OpenDatabase() {
    TSession* Owner = DBSession();
    if (!Owner) DatabaseError("Session '" + FSessionName + "' not found");
    FDatabase = Owner->OpenDatabase(FDatabaseName);
    // DestroyHandle undoes both steps, detaching the dataset and closing the database through its
    // session. FDatabase is set first, so that a failure from here on can still be undone.
    FDatabase->AttachDataSet(this);
    return FDatabase->Handle();
}

// Opens the database for a single call and closes it again, leaving FDatabase as it was. An error
// code is raised only after closing, so every way out of the call gives the database back.
void TDBDataSet::CheckOnDatabase(const std::function<DBIResult(hDBIDb Db)>& Call, const std::string& Detail) {
    TSession* Owner = DBSession();
    TDatabase* Database = Owner->OpenDatabase(FDatabaseName);
    DBIResult Code = DBIERR_NONE;
    try {
        Code = Call(Database->Handle());
    } catch (...) {
        Owner->CloseDatabase(Database);
        throw;
    }
    Owner->CloseDatabase(Database);
    if (Code) throw EDBEngineError(Code, Detail);
}

void TDBDataSet::DestroyHandle() {
    // The cursor belongs to the database's handle, so it is released first.
    TBDEDataSet::DestroyHandle();
    if (!FDatabase) return;
    TDatabase* Database = FDatabase;
    // Cleared before detaching and closing, so a DestroyHandle reached again during those calls
    // finds no database and returns.
    FDatabase = nullptr;
    Database->DetachDataSet(this);
    Database->Session()->CloseDatabase(Database);
}

} // namespace fw
