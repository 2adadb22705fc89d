// An open .dbf table: the dBASE implementation of TTableDriver.
#pragma once

#include "engine/dbase/fields.h"
#include "engine/dbase/journal.h"
#include "engine/dbase/memo.h"
#include "engine/driver.h"

#include <array>
#include <functional>
#include <memory>
#include <set>

namespace engine::dbase {

// Lock ranges past any real file size: the table-open lock (shared or exclusive), the writer lock
// that serialises changes, and one byte per record.
constexpr std::uint64_t TableLockOffset = std::uint64_t(1) << 62;
constexpr std::uint64_t WriterLockOffset = TableLockOffset + 1;
constexpr std::uint64_t RecordLockOffset = TableLockOffset + 16;

class TDBaseTable : public TTableDriver {
public:
    static DBIResult Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                          std::unique_ptr<TTableDriver>& Table);

    ~TDBaseTable() override;
    const TTableDesc& Desc() const override { return FDesc; }
    std::uint32_t RecordCount() override;
    std::uint32_t CachedRecordCount() override { return FCount; }
    DBIResult ReadRecord(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) override;
    DBIResult InsertRecord(const std::uint8_t* Buffer, const TBlobChanges& Blobs,
                           std::uint32_t& Position) override;
    DBIResult ModifyRecord(std::uint32_t& Position, const std::uint8_t* Buffer,
                           const TBlobChanges& Blobs) override;
    DBIResult DeleteRecord(std::uint32_t Position) override;
    DBIResult BlobSize(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t& Size) override;
    DBIResult ReadBlob(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t Offset,
                       std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) override;
    DBIResult Pack(TProgress* Progress) override;
    DBIResult Empty() override;
    DBIResult LockRecord(std::uint32_t Position) override;
    DBIResult UnlockRecord(std::uint32_t Position) override;
    DBIResult ReadRecords(const std::vector<bool>& Wanted, TRecordVisitor& Visitor) override;
    DBIResult ScanTexts(TTextSink& Sink, TProgress* Progress) override;
    DBIResult Check(std::vector<std::string>& Problems) override;
    DBIResult JoinTransaction(TTransaction& Transaction) override;
    void LeaveTransaction(bool Committed) override;

private:
    // Hands the raw records to Visit a run at a time, from the mapping when there is one.
    using TRawRun =
        std::function<DBIResult(std::uint32_t First, std::uint32_t Count, const std::uint8_t* Records)>;
    DBIResult ForEachRawRun(const TRawRun& Visit);
    // Reads the stored record at Position under the writer lock, lets Change alter its raw bytes
    // and writes it back with Blobs.
    using TRawChange = std::function<DBIResult(std::vector<std::uint8_t>& Raw)>;
    DBIResult ChangeRecord(std::uint32_t Position, const TBlobChanges& Blobs, const TRawChange& Change);
    TDBaseTable(io::TFileSystem& Files, std::string Path)
        : FFiles(Files), FPath(std::move(Path)), FJournal(Files, FPath + ".journal") {}
    DBIResult Load(const TOpenOptions& Options);
    DBIResult RefreshCount();
    std::uint64_t RecordOffset(std::uint32_t Position) const {
        return FHeader.HeaderLength + std::uint64_t(Position) * FHeader.RecordLength;
    }
    DBIResult CheckWritable() const;
    // The journal's targets: the table, then the memo file (null when there is none).
    std::array<io::TFile*, 2> Targets() { return {FFile.get(), FMemo ? &FMemo->File() : nullptr}; }
    DBIResult LockWriter();
    void UnlockWriter() { FFile->Unlock(WriterLockOffset, 1); }
    // Record bytes plus memo blocks for the changed blobs, then the journaled write.
    DBIResult WriteRecord(std::uint32_t Position, std::vector<std::uint8_t>& Raw, const TBlobChanges& Blobs,
                          bool Append);
    DBIResult NoteBadPointer(DBIResult Code, std::uint32_t Block);
    DBIResult Rewrite(const std::function<DBIResult(io::TFile&, std::uint32_t&)>& Records);
    TPatch HeaderPatch(std::uint32_t Count);

    io::TFileSystem& FFiles;
    std::string FPath;
    std::string FMemoPath;
    std::unique_ptr<io::TFile> FFile;
    std::unique_ptr<TMemoFile> FMemo;
    TJournal FJournal;
    TDbfHeader FHeader;
    TTableDesc FDesc;
    std::vector<int> FPhysical;
    TRecordCodec FCodec;
    std::uint64_t FFileSize = 0;    // as last asked; a shared table's file only grows
    std::vector<std::uint8_t> FRaw; // the stored record ReadRecord reads into
    std::uint32_t FCount = 0;
    bool FExclusive = false;
    DBIResult FReadOnlyCode = DBIERR_NONE;
    std::set<std::uint32_t> FLocked;
    TTransaction* FTransaction = nullptr;
};

// The memo file beside a table path for a memo kind (found case-insensitively); "" when absent.
std::string MemoPathFor(io::TFileSystem& Files, const std::string& TablePath, TMemoKind Kind);

} // namespace engine::dbase
