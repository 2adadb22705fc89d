/*
 * Moves a cursor through a table view and carries out reads, writes, bookmarks, locks and blob
 * edits on it. FState, FPosition and FCrack form the position: moves set them, Deliver reads the
 * record they name, and writes place the cursor again through Written. View places are turned into
 * table positions by RecordAt and back by PlaceOfRecord, while index entries carry the table
 * position plus one. Blob edits wait in FBlobs, keyed by record buffer and field, until Insert or
 * Modify takes them. A change count shared per table path tells the other cursors that their
 * orders and bounds are out of date, which each finds out when its Refresh runs.
 */
#include "engine/cursor.h"

#include "engine/record.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// One change count per table path, for as long as some cursor has the table open.
std::shared_ptr<std::uint64_t> ChangeCount(const std::string& Path) {
    static std::mutex Lock;
    // The map holds weak pointers, so a count lives only as long as the cursors that share it. An
    // expired entry is replaced by a fresh count starting at 0.
    static std::map<std::string, std::weak_ptr<std::uint64_t>> Counts;
    std::lock_guard<std::mutex> Guard(Lock);
    std::shared_ptr<std::uint64_t> Count = Counts[Path].lock();
    if (!Count) Counts[Path] = Count = std::make_shared<std::uint64_t>(0);
    return Count;
}

} // namespace

// Table and Path are moved from here, so the later initialisers read FTable and FPath instead.
// That relies on both being declared before FIndexes, FChanges and FSeenChanges in the class.
// Table must not be null, since its description is read at once.
TCursor::TCursor(std::unique_ptr<TTableDriver> Table, std::string Path, TOpenOptions Options,
                 io::TFileSystem& Files)
    : FTable(std::move(Table)), FPath(std::move(Path)), FOptions(Options),
      FIndexes(Files, FPath, FTable->Desc().Fields), FChanges(ChangeCount(FPath)), FSeenChanges(*FChanges) {}

void TCursor::Changed() {
    // The new count is taken as seen at the same time, so this cursor's own write does not make
    // its next Refresh drop the orders it has just kept up to date.
    FSeenChanges = ++*FChanges;
}

void TCursor::Refresh() {
    if (*FChanges == FSeenChanges) return;
    FSeenChanges = *FChanges;
    FBoundsStale = true;
    if (!FIndex) return PositionsShifted(); // natural places are table positions: they hold
    std::optional<std::uint32_t> Record;
    // The table position has to be read from the old order before PositionsShifted invalidates it.
    // A cursor at either end or on a crack has no record to keep.
    if (FState == sOn && !FCrack) Record = RecordAt(FPosition);
    PositionsShifted();
    // BOF is the fallback: the cursor stays there if it had no record, or if the record is now
    // unreadable, deleted or missing from the rebuilt order.
    FState = sBOF, FCrack = false;
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    if (Record && FTable->ReadRecord(*Record, FScratch.data(), Deleted) == DBIERR_NONE && !Deleted)
        if (std::optional<std::uint32_t> Place = PlaceOfRecord(*Record, FScratch.data())) PlaceOn(*Place);
}

TCursor::~TCursor() {
    // Record locks are given back while FTable still exists, as members are destroyed only after
    // this body.
    ReleaseLocks(true);
}

void TCursor::Properties(CURProps& Props) const {
    const TTableDesc& D = Desc();
    Props = CURProps();
    std::snprintf(Props.szName, sizeof Props.szName, "%s", FPath.c_str());
    std::snprintf(Props.szTableType, sizeof Props.szTableType, "%s", D.Kind.c_str());
    std::snprintf(Props.szLangDriver, sizeof Props.szLangDriver, "%s", D.LanguageDriver.c_str());
    Props.iFields = std::uint16_t(D.Fields.size());
    Props.iRecSize = D.PhysicalRecordSize;
    Props.iRecBufSize = D.RecordBufferSize;
    Props.iBookMarkSize = BookmarkSize();
    // A bookmark stores a table position, and that keeps its meaning only where deleting a record
    // does not move the ones after it.
    Props.bBookMarkStable = D.SoftDeletes;
    Props.eOpenMode = D.ReadOnly ? dbiREADONLY : dbiREADWRITE;
    Props.eShareMode = FOptions.ShareMode;
    Props.iSeqNums = D.SeqNums;
    Props.bSoftDeletes = D.SoftDeletes;
    Props.iCodePage = D.CodePage;
    Props.iTblLevel = D.Level;
    Props.iBlockSize = D.BlockSize;
    // The primary key is held in FPrimary and not in FIndexes, so it is counted separately.
    Props.iIndexes = std::uint16_t(FIndexes.Count() + (FPrimary ? 1 : 0));
    Props.bIndexed = FIndex != nullptr || D.KeyFieldCount > 0;
}

std::uint32_t TCursor::RecordCount() {
    if (!FIndex && !FRange) return FTable->RecordCount();
    TBounds B = Bounds();
    return B.End - B.First;
}

// Drops everything tied to the old positions: locks, opened blobs with their unsaved edits, index
// orders and the current place. Changed then makes the other cursors on the table refresh too.
void TCursor::Reset() {
    ReleaseLocks(true);
    FBlobs.clear();
    PositionsShifted(); // a read failure here leaves the order empty until the next reindex
    Changed();
    FState = sBOF;
    FCrack = false;
}

void TCursor::LeaveTransaction(bool Committed) {
    // The driver leaves the transaction first, so whatever is read or announced afterwards
    // reflects the committed or rolled back table.
    FTable->LeaveTransaction(Committed);
    if (Committed)
        Changed(); // the other cursors see the changes now
    else
        Reset();
}

std::uint32_t TCursor::RecordAt(std::uint32_t Place) const {
    // Index entries number records from 1 and table positions start at 0, so an entry with Record
    // 7 names position 6. In natural order the place already is the position, also inside a range.
    return FIndex ? std::uint32_t(FIndex->Order().At(Place).Record - 1) : Place;
}

// On false, Code tells the two cases apart: DBIERR_NONE means a deleted record that is not being
// shown, anything else is the driver's read error.
bool TCursor::Visible(std::uint32_t Place, std::uint8_t* Buffer, bool& Deleted, DBIResult& Code) {
    Code = DBIERR_NONE;
    if (FIndex) return true; // orders hold live records only
    if ((Code = FTable->ReadRecord(Place, Buffer, Deleted))) return false;
    return !Deleted || FShowDeleted;
}

TCursor::TBounds TCursor::BoundsAround(std::uint32_t Place) {
    if (FIndex || FRange) return Bounds();
    // With a cached count of 100, place 40 is answered from the cache, while place 100 makes the
    // driver count again in case records were added.
    std::uint32_t Known = FTable->CachedRecordCount();
    return {0, Place < Known ? Known : FTable->RecordCount()};
}

DBIResult TCursor::Step(int Direction) {
    // In natural order a step trusts the count the driver last read and asks the file again only
    // on reaching it (or when stepping back from the end), so a step costs one record read.
    const bool Natural = !FIndex && !FRange;
    TBounds B =
        Natural && !(Direction < 0 && FState == sEOF) ? TBounds{0, FTable->CachedRecordCount()} : Bounds();
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    DBIResult Code = DBIERR_NONE;
    auto Found = [&](std::uint32_t Place) {
        FStepRead = !FIndex, FStepDeleted = Deleted; // natural order read the record to test it
        PlaceOn(Place);
        return DBIERR_NONE;
    };
    if (Direction > 0) {
        if (FState == sEOF) return DBIERR_EOF;
        // From BOF the walk starts at the first place. On a crack it tests FPosition itself,
        // because the following record may have moved into it; otherwise it starts one further on.
        std::uint32_t P = FState == sBOF ? B.First : FCrack ? FPosition : FPosition + 1;
        // The position may lie before a range that was set or changed since, so the walk never
        // starts below its first place.
        for (P = std::max(P, B.First);; ++P) {
            if (P >= B.End) {
                if (!Natural) break;
                B.End = FTable->RecordCount(); // the file may have grown since
                if (P >= B.End) break;
            }
            if (Visible(P, FScratch.data(), Deleted, Code)) return Found(P);
            // Ending the bounds just after P makes the next pass reach them, which in natural
            // order triggers the recount above. In a range it ends the walk.
            if (Code == DBIERR_EOF) B.End = P + 1; // fewer records than last counted: count again
        }
        FState = sEOF, FCrack = false;
        return DBIERR_EOF;
    }
    if (FState == sBOF) return DBIERR_BOF;
    // Signed 64-bit arithmetic lets the place run down to -1. With an unsigned place, stepping
    // back from 0 would wrap to a huge number and the loop would not end at BOF.
    std::int64_t P = FState == sEOF ? std::int64_t(B.End) - 1 : std::int64_t(FPosition) - 1;
    // Starting no higher than the last place covers a position left beyond the end. An empty view
    // gives P = -1, so the loop is skipped and the result is BOF.
    for (P = std::min(P, std::int64_t(B.End) - 1); P >= std::int64_t(B.First); --P)
        if (Visible(std::uint32_t(P), FScratch.data(), Deleted, Code)) return Found(std::uint32_t(P));
    FState = sBOF, FCrack = false;
    return DBIERR_BOF;
}

DBIResult TCursor::Move(std::int32_t Offset) {
    // Other callers of Step, such as ToFraction, can leave this flag set. Clearing it here keeps
    // MoveAndRead from handing out a record that this move did not read.
    FStepRead = false;
    if (Offset == 0) return FState == sOn && !FCrack ? DBIERR_NONE : DBIERR_NOCURRREC;
    if (FIndex) { // every place shows: jump
        TBounds B = Bounds();
        // BOF counts as one place before the first and EOF as one past the last. On a crack the
        // removed entry's successor has taken its place, so after a delete at place 4, moving +1
        // lands on 4 and moving -1 lands on 3.
        std::int64_t From = FState == sBOF   ? std::int64_t(B.First) - 1
                            : FState == sEOF ? std::int64_t(B.End)
                                             : std::int64_t(FPosition) - (FCrack && Offset > 0 ? 1 : 0);
        std::int64_t To = From + Offset;
        if (To < std::int64_t(B.First)) return FState = sBOF, FCrack = false, DBIERR_BOF;
        if (To >= std::int64_t(B.End)) return FState = sEOF, FCrack = false, DBIERR_EOF;
        return PlaceOn(std::uint32_t(To)), DBIERR_NONE;
    }
    // Natural order can contain hidden records, so the distance cannot be computed and each
    // visible record is stepped to in turn. A step that meets an end stops the move and leaves the
    // cursor at that end.
    for (std::int32_t I = 0; I < (Offset > 0 ? Offset : -std::int64_t(Offset)); ++I)
        if (DBIResult Code = Step(Offset > 0 ? 1 : -1)) return Code;
    return DBIERR_NONE;
}

DBIResult TCursor::ToSequenceNumber(std::int32_t Number) {
    TBounds B = Bounds();
    if (Number < 1) return FState = sBOF, DBIERR_BOF;
    if (std::uint32_t(Number) > B.End - B.First) return FState = sEOF, DBIERR_EOF;
    // Marking the place as a crack makes Step(1) test that very place first. Number 5 in a view
    // starting at 0 gives place 4, and if that record is hidden the next visible one is taken.
    // Under an index no record is hidden, so the crack is simply cleared.
    FState = sOn, FPosition = B.First + std::uint32_t(Number - 1), FCrack = true;
    return FIndex ? (FCrack = false, DBIERR_NONE) : Step(1);
}

DBIResult TCursor::ToRecordNumber(std::uint32_t Number) {
    if (!Desc().SoftDeletes) return DBIERR_NOTSUPPORTED;
    // In plain natural order record numbers and sequence numbers agree. The clamp keeps large
    // unsigned numbers from turning negative in the signed parameter.
    if (!FIndex && !FRange) return ToSequenceNumber(Number > 0x7FFFFFFFu ? 0x7FFFFFFF : std::int32_t(Number));
    if (Number < 1) return FState = sBOF, DBIERR_BOF;
    if (Number > FTable->RecordCount()) return FState = sEOF, DBIERR_EOF;
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    if (DBIResult Code = FTable->ReadRecord(Number - 1, FScratch.data(), Deleted)) return Code;
    // Under an index or a range the record is looked up by position and content. A deleted record,
    // or one outside the view, is reported as not found and the cursor does not move.
    std::optional<std::uint32_t> Place = Deleted ? std::nullopt : PlaceOfRecord(Number - 1, FScratch.data());
    if (!Place) return DBIERR_RECNOTFOUND;
    PlaceOn(*Place);
    return DBIERR_NONE;
}

DBIResult TCursor::Current(DBILockType Lock, std::uint8_t* Buffer, RECProps* Props) {
    return Deliver(Lock, Buffer, Props, false);
}

DBIResult TCursor::MoveAndRead(std::int32_t Offset, DBILockType Lock, std::uint8_t* Buffer, RECProps* Props) {
    if (DBIResult Code = Move(Offset)) return Code;
    // Held is true only when Move ended in a natural-order step, which left the record in
    // FScratch. Index jumps read nothing, and neither does an offset of 0, so Deliver reads the
    // record itself then.
    bool Held = FStepRead;
    FStepRead = false;
    return Deliver(Lock, Buffer, Props, Held);
}

DBIResult TCursor::Deliver(DBILockType Lock, std::uint8_t* Buffer, RECProps* Props, bool Held) {
    if (FState == sBOF) return DBIERR_BOF;
    if (FState == sEOF) return DBIERR_EOF;
    if (FCrack) return DBIERR_RECDELETED;
    // A record the step just read is there; otherwise the view must still hold the place.
    TBounds B = Held && !FRange ? TBounds{0, FPosition + 1} : BoundsAround(FPosition);
    if (FPosition < B.First || FPosition >= B.End) return DBIERR_RECDELETED;
    FScratch.resize(Desc().RecordBufferSize);
    std::uint8_t* Target = Buffer ? Buffer : FScratch.data();
    std::uint32_t Position = RecordAt(FPosition);
    bool Deleted = Held && FStepDeleted;
    if (!Held) {
        // A read past the end of the file means that the record went away after the cursor was
        // placed, so it is reported as deleted and not as EOF.
        if (DBIResult Code = FTable->ReadRecord(Position, Target, Deleted))
            return Code == DBIERR_EOF ? DBIERR_RECDELETED : Code;
    } else if (Buffer) {
        std::memcpy(Buffer, FScratch.data(), FScratch.size());
    }
    // Blobs opened on this buffer belonged to the record it held before. Their entries go, unsaved
    // edits included, so that they cannot be mixed with the new record.
    if (Buffer) ForgetBlobs(Buffer);
    if (Lock != dbiNOLOCK) {
        if (DBIResult Code = FTable->LockRecord(Position)) return Code;
        FLocks.insert(Position);
    }
    if (Props) {
        *Props = RECProps();
        // Sequence numbers count from 1 within the view: place 12 in bounds that start at 10 is
        // number 3.
        Props->iSeqNum = FPosition - B.First + 1;
        Props->iPhyRecNum = Desc().SoftDeletes ? Position + 1 : 0;
        Props->bDeleteFlag = Deleted;
    }
    return DBIERR_NONE;
}

DBIResult TCursor::Fraction(double& Value) {
    Value = 0;
    if (FState != sOn) return DBIERR_NOCURRREC;
    TBounds B = Bounds();
    if (FPosition < B.First || FPosition >= B.End) return DBIERR_NOCURRREC;
    std::uint32_t Count = B.End - B.First;
    // The first record gives 0.0 and the last 1.0, so place 2 of 5 gives 2/4 = 0.5. A single
    // record gives 0.0, which avoids dividing by zero.
    Value = Count > 1 ? double(FPosition - B.First) / double(Count - 1) : 0.0;
    return DBIERR_NONE;
}

DBIResult TCursor::ToFraction(double Value) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(Value >= 0.0 && Value <= 1.0)) return DBIERR_OUTOFRANGE;
    TBounds B = Bounds();
    if (B.End == B.First) return FState = sEOF, DBIERR_EOF;
    // Adding 0.5 rounds to the nearest place: 0.5 over 5 records is 0.5 * 4 + 0.5 = 2.5, cut to
    // place 2, which matches what Fraction returns there.
    std::uint32_t Place = B.First + std::uint32_t(Value * double(B.End - B.First - 1) + 0.5);
    FState = sOn, FPosition = Place, FCrack = !FIndex;
    if (!FCrack) return DBIERR_NONE;
    // Natural order may land on a hidden record: the next visible one, else the last visible one.
    if (DBIResult Code = Step(1); Code != DBIERR_EOF) return Code;
    return Step(-1);
}

DBIResult TCursor::Bookmark(std::uint8_t* Out) {
    if (FState != sOn || FCrack) return DBIERR_NOCURRREC;
    // The table position is stored and not the view place, so a bookmark can still be resolved
    // after a switch to another order. The second word is a fixed mark that PlaceOfBookmark
    // checks. Together they fill the 8 bytes BookmarkSize reports.
    std::uint32_t Marks[2] = {RecordAt(FPosition), 0x4B4D4B42u};
    std::memcpy(Out, Marks, sizeof Marks);
    return DBIERR_NONE;
}

DBIResult TCursor::PlaceOfBookmark(const std::uint8_t* Bookmark, std::uint32_t& Position,
                                   std::optional<std::uint32_t>& Place) {
    std::uint32_t Marks[2];
    std::memcpy(Marks, Bookmark, sizeof Marks);
    if (Marks[1] != 0x4B4D4B42u) return DBIERR_INVALIDPARAM;
    Position = Marks[0];
    if (Position >= FTable->RecordCount()) return DBIERR_RECDELETED;
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    // Only an index needs the record's content, to find its entry by key. Natural order works from
    // the position alone and saves the read.
    if (FIndex) {
        if (DBIResult Code = FTable->ReadRecord(Position, FScratch.data(), Deleted)) return Code;
        if (Deleted) return DBIERR_RECDELETED;
    }
    Place = PlaceOfRecord(Position, FScratch.data());
    return DBIERR_NONE;
}

DBIResult TCursor::ToBookmark(const std::uint8_t* Bookmark) {
    std::uint32_t Position;
    std::optional<std::uint32_t> Place;
    if (DBIResult Code = PlaceOfBookmark(Bookmark, Position, Place)) return Code;
    if (!Place) return DBIERR_RECNOTFOUND;
    PlaceOn(*Place);
    return DBIERR_NONE;
}

DBIResult TCursor::CompareBookmarks(const std::uint8_t* A, const std::uint8_t* B, std::int32_t& Result) {
    std::uint32_t Positions[2];
    std::optional<std::uint32_t> Places[2];
    // A deleted record is tolerated because Positions[I] is already set by the time that code is
    // returned, and it then ranks by position. An invalid bookmark or another read error ends the
    // comparison.
    for (int I = 0; I < 2; ++I)
        if (DBIResult Code = PlaceOfBookmark(I ? B : A, Positions[I], Places[I]))
            if (Code != DBIERR_RECDELETED) return Code;
    // Records the order does not hold compare by table position, after those it holds.
    auto Rank = [&](int I) { return std::pair(Places[I] ? 0 : 1, Places[I] ? *Places[I] : Positions[I]); };
    Result = Rank(0) < Rank(1) ? -1 : Rank(1) < Rank(0) ? 1 : 0;
    return DBIERR_NONE;
}

// TookLock tells the caller whether the lock was taken just for this write. Such a lock is not
// entered in FLocks, so the caller has to release it; one already held by the cursor is not
// requested again.
DBIResult TCursor::LockForWrite(std::uint32_t Position, bool& TookLock) {
    TookLock = !FLocks.count(Position);
    if (!TookLock) return DBIERR_NONE;
    return FTable->LockRecord(Position);
}

DBIResult TCursor::Insert(DBILockType Lock, std::uint8_t* Buffer) {
    if (DBIResult Code = BuildForWrites()) return Code;
    // A unique index refuses the key before the table is touched.
    constexpr index::TRecordId Trial = ~index::TRecordId(0);
    if (DBIResult Code = FIndexes.Insert(Reader(Buffer), Trial)) return Code;
    // The trial entry only served to test the key. It has to go before the real insert, since the
    // record's position is not known until the driver has stored it.
    FIndexes.Remove(Reader(Buffer), Trial);
    std::uint32_t Count = FTable->RecordCount(), Position = 0;
    if (DBIResult Code = FTable->InsertRecord(Buffer, TakeBlobChanges(Buffer), Position)) return Code;
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    // The stored record is read back because the orders must hold what the table really contains,
    // and Written expects that record in FScratch.
    DBIResult Code = FTable->ReadRecord(Position, FScratch.data(), Deleted);
    // A position equal to the old count means the record was appended and a single index entry is
    // enough. Any other position may have moved existing records, so all orders are invalidated.
    if (Position != Count)
        PositionsShifted();
    else if (Code == DBIERR_NONE)
        Code = FIndexes.Insert(Reader(FScratch.data()), Position + 1);
    if (Code) PositionsShifted(); // the stored record differs from what was checked: start over
    if (std::optional<std::uint32_t> Place = Written(Position))
        PlaceOn(*Place);
    else
        FState = sBOF, FCrack = false;
    // The record is already stored at this point, so a refused lock does not turn the insert into
    // a failure.
    if (Lock != dbiNOLOCK && FTable->LockRecord(Position) == DBIERR_NONE) FLocks.insert(Position);
    return DBIERR_NONE;
}

DBIResult TCursor::Modify(std::uint8_t* Buffer, bool FreeLock) {
    if (FState != sOn || FCrack) return DBIERR_NOCURRREC;
    if (DBIResult Code = BuildForWrites()) return Code;
    std::uint32_t Old = RecordAt(FPosition), Position = Old;
    bool TookLock = false;
    if (DBIResult Code = LockForWrite(Old, TookLock)) return Code;
    auto Unlock = [&] {
        // A lock the caller held before is kept unless FreeLock asks for its release; one taken
        // only for this write is released either way.
        if (TookLock || FreeLock) FTable->UnlockRecord(Old), FLocks.erase(Old);
    };
    FOldRecord.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    if (DBIResult Code = FTable->ReadRecord(Old, FOldRecord.data(), Deleted)) return Unlock(), Code;
    // The orders are updated before the table, so a refused key stops the change early. FOldRecord
    // keeps the previous content for undoing this if the driver then fails.
    if (DBIResult Code = FIndexes.Update(Reader(FOldRecord.data()), Reader(Buffer), Old + 1))
        return Unlock(), Code;
    // Position goes in as the old position and may come back changed when the driver stores the
    // record elsewhere. That case invalidates the orders below.
    DBIResult Code = FTable->ModifyRecord(Position, Buffer, TakeBlobChanges(Buffer));
    Unlock();
    if (Code) {
        FIndexes.Update(Reader(Buffer), Reader(FOldRecord.data()), Old + 1);
        return Code;
    }
    FScratch.resize(Desc().RecordBufferSize);
    bool Reread = FTable->ReadRecord(Position, FScratch.data(), Deleted) == DBIERR_NONE;
    // Orders hold what was written; the table may store it slightly otherwise (widths, rounding).
    if (Position != Old || !Reread || FIndexes.Update(Reader(Buffer), Reader(FScratch.data()), Old + 1))
        PositionsShifted();
    if (std::optional<std::uint32_t> Place = Written(Position))
        PlaceOn(*Place);
    else
        FCrack = true; // the record left the order or the range
    return DBIERR_NONE;
}

// FScratch must already hold the record as stored, because PlaceOfRecord looks it up from there.
// Bounds are marked stale first, since the write may have changed which places a range covers.
std::optional<std::uint32_t> TCursor::Written(std::uint32_t Position) {
    FBoundsStale = true;
    Changed();
    return PlaceOfRecord(Position, FScratch.data());
}

DBIResult TCursor::Delete() {
    if (FState != sOn || FCrack) return DBIERR_NOCURRREC;
    std::uint32_t Position = RecordAt(FPosition), Count = FTable->RecordCount();
    bool TookLock = false;
    if (DBIResult Code = LockForWrite(Position, TookLock)) return Code;
    FOldRecord.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    // The old content is needed after the delete, as the index entries are found by the keys in
    // it.
    DBIResult Code = FTable->ReadRecord(Position, FOldRecord.data(), Deleted);
    if (Code == DBIERR_NONE) Code = FTable->DeleteRecord(Position);
    FTable->UnlockRecord(Position), FLocks.erase(Position);
    if (Code) return Code;
    // Entries are removed only once the driver has deleted the record, so a failed delete leaves
    // the orders matching the table.
    FIndexes.Remove(Reader(FOldRecord.data()), Position + 1);
    // Without soft deletes the records behind the deleted one move up. With 10 records, deleting
    // position 9 shifts nothing, while deleting position 3 changes the positions of all later
    // ones.
    if (!Desc().SoftDeletes && Position + 1 != Count) PositionsShifted();
    FBoundsStale = true;
    Changed();
    // The place is kept as a crack, so reading it reports a deleted record while the next move
    // carries on from there.
    FCrack = true;
    return DBIERR_NONE;
}

DBIResult TCursor::ReleaseLocks(bool All) {
    if (!All) {
        if (FState != sOn || !FLocks.count(FPosition)) return DBIERR_NONE;
        FLocks.erase(FPosition);
        return FTable->UnlockRecord(FPosition);
    }
    for (std::uint32_t Position : FLocks) FTable->UnlockRecord(Position);
    FLocks.clear();
    return DBIERR_NONE;
}

// Fields are numbered from 1, so field 3 is Fields[2], and 0 or a number past the last field is
// out of range. A valid field that is not a blob gets a different error.
DBIResult TCursor::FieldOf(std::uint16_t Field, const FLDDesc*& Desc) const {
    const std::vector<FLDDesc>& Fields = this->Desc().Fields;
    if (Field < 1 || Field > Fields.size()) return DBIERR_OUTOFRANGE;
    Desc = &Fields[Field - 1];
    return Desc->iFldType == fldBLOB ? DBIERR_NONE : DBIERR_INVALIDFLDTYPE;
}

DBIResult TCursor::OpenBlob(std::uint8_t* Buffer, std::uint16_t Field, DBIOpenMode Mode) {
    const FLDDesc* Desc;
    if (!Buffer) return DBIERR_INVALIDPARAM;
    if (DBIResult Code = FieldOf(Field, Desc)) return Code;
    if (Mode == dbiREADWRITE && this->Desc().ReadOnly) return DBIERR_TABLEREADONLY;
    // Opening the same buffer and field again reuses the entry with its loaded data and unsaved
    // edits. The mode can go up to read-write but is not lowered by a later read-only open.
    TOpenBlob& Blob = FBlobs[{Buffer, Field}];
    Blob.Open = true;
    if (Mode == dbiREADWRITE) Blob.Mode = dbiREADWRITE;
    return DBIERR_NONE;
}

// Fetches the whole blob on first use, so later reads and edits work on memory. Changed data is
// never reloaded, as that would overwrite unsaved edits. Field needs no check here because an
// entry exists only after OpenBlob has validated it.
DBIResult TCursor::Loaded(std::uint8_t* Buffer, std::uint16_t Field, TOpenBlob*& Blob) {
    auto Found = FBlobs.find({Buffer, Field});
    if (Found == FBlobs.end() || !Found->second.Open) return DBIERR_BLOBNOTOPENED;
    Blob = &Found->second;
    if (Blob->Loaded || Blob->Changed) return DBIERR_NONE;
    const FLDDesc& Desc = this->Desc().Fields[Field - 1];
    std::uint32_t Size = 0, Read = 0;
    if (DBIResult Code = FTable->BlobSize(Desc, Buffer, Size)) return Code;
    Blob->Data.resize(Size);
    if (Size)
        if (DBIResult Code = FTable->ReadBlob(Desc, Buffer, 0, Size, Blob->Data.data(), Read)) return Code;
    // Keeps only the bytes the driver really delivered, which may be fewer than the size it
    // announced.
    Blob->Data.resize(Read);
    Blob->Loaded = true;
    return DBIERR_NONE;
}

DBIResult TCursor::BlobSize(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t& Size) {
    Size = 0;
    auto Found = FBlobs.find({Buffer, Field});
    if (Found == FBlobs.end() || !Found->second.Open) return DBIERR_BLOBNOTOPENED;
    // Once loaded or edited, the copy in memory decides the size; before that the driver is asked
    // without loading the data.
    if (Found->second.Loaded || Found->second.Changed)
        return Size = std::uint32_t(Found->second.Data.size()), 0;
    return FTable->BlobSize(Desc().Fields[Field - 1], Buffer, Size);
}

DBIResult TCursor::ReadBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Offset,
                            std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) {
    Read = 0;
    TOpenBlob* Blob;
    if (DBIResult Code = Loaded(Buffer, Field, Blob)) return Code;
    if (Offset > Blob->Data.size()) return DBIERR_ENDOFBLOB;
    // A read that runs past the end is shortened: offset 90 and length 20 in a blob of 100 bytes
    // give 10. An offset exactly at the end succeeds with 0 bytes.
    Read = std::min<std::uint32_t>(Length, std::uint32_t(Blob->Data.size() - Offset));
    if (Read) std::memcpy(Dest, Blob->Data.data() + Offset, Read);
    return DBIERR_NONE;
}

DBIResult TCursor::WriteBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Offset,
                             std::uint32_t Length, const std::uint8_t* Source) {
    TOpenBlob* Blob;
    if (DBIResult Code = Loaded(Buffer, Field, Blob)) return Code;
    if (Blob->Mode != dbiREADWRITE) return DBIERR_TABLEREADONLY;
    if (Offset > Blob->Data.size()) return DBIERR_ENDOFBLOB;
    if (Offset + std::uint64_t(Length) > Blob->Data.size()) Blob->Data.resize(Offset + Length);
    if (Length) std::memcpy(Blob->Data.data() + Offset, Source, Length);
    Blob->Changed = true;
    return DBIERR_NONE;
}

DBIResult TCursor::TruncateBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Length) {
    TOpenBlob* Blob;
    if (DBIResult Code = Loaded(Buffer, Field, Blob)) return Code;
    if (Blob->Mode != dbiREADWRITE) return DBIERR_TABLEREADONLY;
    // Only shortens: a length at or beyond the current size leaves the data as it is, though the
    // blob still counts as changed.
    if (Length < Blob->Data.size()) Blob->Data.resize(Length);
    Blob->Changed = true;
    return DBIERR_NONE;
}

DBIResult TCursor::FreeBlob(std::uint8_t* Buffer, std::uint16_t Field) {
    auto Found = FBlobs.find({Buffer, Field});
    if (Found == FBlobs.end() || !Found->second.Open) return DBIERR_BLOBNOTOPENED;
    if (Found->second.Changed)
        Found->second.Open = false;
    else
        FBlobs.erase(Found);
    return DBIERR_NONE;
}

TBlobChanges TCursor::TakeBlobChanges(const std::uint8_t* Buffer) {
    TBlobChanges Changes;
    for (auto I = FBlobs.begin(); I != FBlobs.end();)
        if (I->first.Buffer == Buffer) {
            if (I->second.Changed) Changes.push_back({I->first.Field, std::move(I->second.Data)});
            // Entries without edits are removed too, so after a write the blobs of this buffer
            // must be opened again.
            I = FBlobs.erase(I);
        } else
            ++I;
    return Changes;
}

void TCursor::ForgetBlobs(const std::uint8_t* Buffer) {
    for (auto I = FBlobs.begin(); I != FBlobs.end();)
        I = I->first.Buffer == Buffer ? FBlobs.erase(I) : std::next(I);
}

} // namespace engine
