// TCursor: one open table with a position, the current order, record locks and the blobs opened on
// its record buffers. The Dbi calls are thin wrappers over it.
#pragma once

#include "engine/driver.h"
#include "engine/value.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class TCursor {
public:
    TCursor(std::unique_ptr<TTableDriver> Table, std::string Path, TOpenOptions Options)
        : FTable(std::move(Table)), FPath(std::move(Path)), FOptions(Options) {}
    ~TCursor();

    TTableDriver& Table() { return *FTable; }
    const TTableDesc& Desc() const { return FTable->Desc(); }
    const std::string& Path() const { return FPath; }
    const TOpenOptions& Options() const { return FOptions; }
    void Properties(CURProps& Props) const;

    void SetShowDeleted(bool Show) { FShowDeleted = Show; }
    std::uint32_t RecordCount();

    void ToBegin() { FState = sBOF; }
    void ToEnd() { FState = sEOF; }
    // Moves by Offset visible records (0 = stay); DBIERR_BOF/EOF when the move leaves the records.
    DBIResult Move(std::int32_t Offset);
    DBIResult ToSequenceNumber(std::int32_t Number);
    DBIResult ToRecordNumber(std::uint32_t Number);
    // The current record into Buffer (may be null) with its properties (may be null).
    DBIResult Current(DBILockType Lock, std::uint8_t* Buffer, RECProps* Props);

    std::uint16_t BookmarkSize() const { return 8; }
    DBIResult Bookmark(std::uint8_t* Out);
    DBIResult ToBookmark(const std::uint8_t* Bookmark);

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

    bool Visible(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted);
    DBIResult Step(int Direction);
    DBIResult FieldOf(std::uint16_t Field, const FLDDesc*& Desc) const;
    DBIResult Loaded(std::uint8_t* Buffer, std::uint16_t Field, TOpenBlob*& Blob);
    TBlobChanges TakeBlobChanges(const std::uint8_t* Buffer);
    void ForgetBlobs(const std::uint8_t* Buffer);
    DBIResult LockForWrite(std::uint32_t Position, bool& TookLock);

    std::unique_ptr<TTableDriver> FTable;
    std::string FPath;
    TOpenOptions FOptions;
    TState FState = sBOF;
    std::uint32_t FPosition = 0;
    bool FCrack = false; // the record at FPosition went away; moves continue from its place
    bool FShowDeleted = false;
    std::set<std::uint32_t> FLocks;
    std::map<TBlobKey, TOpenBlob> FBlobs;
    std::vector<std::uint8_t> FScratch;
};

} // namespace engine
