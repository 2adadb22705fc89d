// TCursor: one open table with a position, the current order, record locks and the blobs opened on
// its record buffers. The Dbi calls are thin wrappers over it.
//
// The cursor walks a view: natural order (the driver's positions, deleted dBASE records skipped
// unless shown) or one of the table's indexes (engine/index), optionally limited to a key range.
// Its position is a place in that view, so sequence numbers, fractions and relative moves follow
// the current order. The indexes of the table are kept in step with every change made through the
// cursor; a change a unique index refuses fails with DBIERR_KEYVIOL before the table is touched.
#pragma once

#include "engine/driver.h"
#include "engine/index/index.h"
#include "engine/value.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class TCursor {
public:
    TCursor(std::unique_ptr<TTableDriver> Table, std::string Path, TOpenOptions Options,
            io::TFileSystem& Files);
    ~TCursor();

    TTableDriver& Table() { return *FTable; }
    const TTableDesc& Desc() const { return FTable->Desc(); }
    const std::string& Path() const { return FPath; }
    const TOpenOptions& Options() const { return FOptions; }
    void Properties(CURProps& Props) const;

    void SetShowDeleted(bool Show) { FShowDeleted = Show; }
    // Records in the current view: the table's (deleted dBASE records included) in natural order,
    // the order's (within the range) under an index.
    std::uint32_t RecordCount();

    void ToBegin() { FState = sBOF; }
    void ToEnd() { FState = sEOF; }
    // Moves by Offset visible records (0 = stay); DBIERR_BOF/EOF when the move leaves the records.
    DBIResult Move(std::int32_t Offset);
    DBIResult ToSequenceNumber(std::int32_t Number);
    DBIResult ToRecordNumber(std::uint32_t Number);
    // The current record into Buffer (may be null) with its properties (may be null).
    DBIResult Current(DBILockType Lock, std::uint8_t* Buffer, RECProps* Props);
    // Move, then Current, reading the record once: the copy a step read on its way is handed out.
    DBIResult MoveAndRead(std::int32_t Offset, DBILockType Lock, std::uint8_t* Buffer, RECProps* Props);
    // Place of the current record in the view, 0.0 first to 1.0 last; going there from a fraction.
    DBIResult Fraction(double& Value);
    DBIResult ToFraction(double Value);

    std::uint16_t BookmarkSize() const { return 8; }
    DBIResult Bookmark(std::uint8_t* Out);
    DBIResult ToBookmark(const std::uint8_t* Bookmark);
    // Which of two bookmarks comes first in the current order (<0, 0, >0).
    DBIResult CompareBookmarks(const std::uint8_t* A, const std::uint8_t* B, std::int32_t& Result);

    DBIResult Insert(DBILockType Lock, std::uint8_t* Buffer);
    DBIResult Modify(std::uint8_t* Buffer, bool FreeLock);
    DBIResult Delete();
    DBIResult ReleaseLocks(bool All);

    DBIResult OpenBlob(std::uint8_t* Buffer, std::uint16_t Field, DBIOpenMode Mode);
    DBIResult BlobSize(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t& Size);
    DBIResult ReadBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Offset, std::uint32_t Length,
                       std::uint8_t* Dest, std::uint32_t& Read);
    DBIResult WriteBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Offset, std::uint32_t Length,
                        const std::uint8_t* Source);
    DBIResult TruncateBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Length);
    DBIResult FreeBlob(std::uint8_t* Buffer, std::uint16_t Field);

    // After a pack or empty: positions no longer mean what they did.
    void Reset();
    // The table's part in a transaction (TTableDriver); after a rollback the cursor is Reset.
    DBIResult JoinTransaction(TTransaction& Transaction) { return FTable->JoinTransaction(Transaction); }
    void LeaveTransaction(bool Committed);
    // Catches up with changes other cursors of this process made to the table: this cursor's
    // orders are rebuilt when next needed, and it stays on its record.
    void Refresh();

    // Indexes (cursor_index.cpp) ------------------------------------------------------------

    // Reads the definitions kept beside the table; Message tells what is wrong with a bad one.
    DBIResult LoadIndexes(std::string& Message);
    // Adds an index and builds its order, reporting progress; on any failure (a bad definition, a
    // duplicate key in a unique index, an abort) nothing of it stays.
    DBIResult AddIndex(const IDXDesc& Desc, TProgress* Progress, std::string& Message);
    DBIResult DeleteIndex(const std::string& Name);
    // Rebuilds every order from the table (after a pack, or on request).
    DBIResult Reindex(TProgress* Progress);
    // "" (or the name of a keyed Paradox table's primary key) switches to natural order. KeepRecord
    // stays on the current record when the new order holds it; otherwise the cursor is at BOF.
    DBIResult SwitchToIndex(const std::string& Name, bool KeepRecord);
    // The index descriptions, a keyed Paradox table's primary key first; Current receives the
    // place of the current index in them (or -1 for natural order without a primary key).
    void IndexDescs(std::vector<IDXDesc>& Descs, int& Current);

    DBIResult SetToKey(DBISearchCond Condition, const std::vector<TValue>& Values, bool Partial);
    // Limits the view to the keys from Low to High (an empty side is open); the cursor goes to BOF.
    DBIResult SetRange(const std::vector<TValue>& Low, bool LowIncluded, const std::vector<TValue>& High,
                       bool HighIncluded, bool Partial);
    DBIResult ResetRange();

private:
    enum TState {
        sBOF,
        sOn,
        sEOF
    };
    struct TBlobKey {
        const std::uint8_t* Buffer;
        std::uint16_t Field;
        auto operator<=>(const TBlobKey&) const = default;
    };
    struct TOpenBlob {
        DBIOpenMode Mode = dbiREADONLY;
        bool Changed = false;
        bool Loaded = false;
        bool Open = true;
        TBytes Data;
    };
    struct TRange {
        std::vector<TValue> Low, High;
        bool LowIncluded = true, HighIncluded = true, Partial = false;
    };
    struct TBounds {
        std::uint32_t First = 0, End = 0; // view places [First, End)
    };

    // The view: its bounds, the table position at a place, whether that record shows.
    TBounds Bounds();
    std::uint32_t RecordAt(std::uint32_t Place) const;
    // Whether the record at Place shows; natural order reads it into Buffer, Code tells how.
    bool Visible(std::uint32_t Place, std::uint8_t* Buffer, bool& Deleted, DBIResult& Code);
    // Natural order without a range trusts the driver's last count for a place below it and asks
    // the file only at or past it (the read itself tells when a record went); others give Bounds().
    TBounds BoundsAround(std::uint32_t Place);
    DBIResult Step(int Direction);
    // Current, with the record already in FScratch when Held (read by the step that got there).
    DBIResult Deliver(DBILockType Lock, std::uint8_t* Buffer, RECProps* Props, bool Held);
    std::uint32_t PrimaryBound(const std::string& Key, bool After);
    void PlaceOn(std::uint32_t Place) { FState = sOn, FPosition = Place, FCrack = false; }
    // The view place of a table position: itself in natural order, its entry under an index.
    std::optional<std::uint32_t> PlaceOfRecord(std::uint32_t Position, const std::uint8_t* Buffer);
    // The table position a bookmark names, and its place in the view (none when it is not there).
    DBIResult PlaceOfBookmark(const std::uint8_t* Bookmark, std::uint32_t& Position,
                              std::optional<std::uint32_t>& Place);

    DBIResult FieldOf(std::uint16_t Field, const FLDDesc*& Desc) const;
    DBIResult Loaded(std::uint8_t* Buffer, std::uint16_t Field, TOpenBlob*& Blob);
    TBlobChanges TakeBlobChanges(const std::uint8_t* Buffer);
    void ForgetBlobs(const std::uint8_t* Buffer);
    DBIResult LockForWrite(std::uint32_t Position, bool& TookLock);

    // Orders are built when a cursor first needs them: the current one to walk, unique ones to check.
    DBIResult Build(index::TIndex& Index, TProgress* Progress);
    DBIResult BuildForWrites();
    DBIResult BuildCurrent();
    // A driver that moves other records' positions (Paradox) invalidates every order's identifiers.
    void PositionsShifted();
    // Tells the other cursors on the table that it changed (Refresh).
    void Changed();
    // After a write through this cursor, with the stored record in FScratch: Changed, and the
    // record's place in the view.
    std::optional<std::uint32_t> Written(std::uint32_t Position);
    index::TFieldReader Reader(const std::uint8_t* Buffer) const;

    std::unique_ptr<TTableDriver> FTable;
    std::string FPath;
    TOpenOptions FOptions;
    index::TIndexSet FIndexes;
    index::TIndex* FIndex = nullptr; // null: natural order
    // A keyed Paradox table's primary key, compiled but never built: its natural order is key
    // order, so searches there bisect the table's positions.
    std::unique_ptr<index::TIndex> FPrimary;
    std::optional<TRange> FRange;
    TBounds FBounds; // of a range in natural order, which takes record reads to find
    bool FBoundsStale = true;
    TState FState = sBOF;
    std::uint32_t FPosition = 0; // place in the view
    bool FCrack = false;         // the record at FPosition went away; moves continue from its place
    bool FShowDeleted = false;
    std::set<std::uint32_t> FLocks; // table positions
    std::map<TBlobKey, TOpenBlob> FBlobs;
    std::vector<std::uint8_t> FScratch;
    // FScratch holds the record at FPosition, read by the last step of the current Move; valid
    // only until that Move's caller has delivered it (MoveAndRead), never across calls.
    bool FStepRead = false;
    bool FStepDeleted = false;
    std::vector<std::uint8_t> FOldRecord;
    std::shared_ptr<std::uint64_t> FChanges; // shared by the cursors of this process on the table
    std::uint64_t FSeenChanges = 0;
};

} // namespace engine
