// The table-driver interface: what a table kind (dBASE, Paradox) provides so that cursors, indexes
// and the Dbi API can work on it without knowing its files.
//
// A driver presents its records at positions 0..RecordCount()-1 in its natural order: physical
// order for dBASE (deleted records keep their place until a pack, so positions are stable), key
// order for a keyed Paradox table and chain order for an unkeyed one (positions shift when records
// come and go). Records travel as logical buffers (record.h). Secondary orders are not the
// driver's business; engine/index keeps them over positions.
//
// Every file is reached through the io::TFileSystem the driver was opened with. Writes are
// crash-safe: a record write leaves the old record or the new one; Pack, Empty and Create build a
// new file and rename it into place (io::TReplacement). Header counts stay consistent with the data.
//
// A table kind is reached through a function returning its TDriverKind, declared in the kind's main
// header (dbase/dbase.h: DBaseDriverKind()); engine/drivers.cpp lists the kinds the engine knows.
#pragma once

#include "engine/io/file.h"
#include "engine/transaction.h"
#include "engine/types.h"
#include "engine/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Receives progress of long operations; answering false aborts the operation, which then fails
// with DBIERR_USERABORT and leaves the table as it was.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual bool Report(int Percent, const std::string& Message) = 0;
};

// Receives every field of every live record as text, in natural order and field order, with
// leading and trailing spaces dropped (the scan that vtable checksums).
class TTextSink {
public:
    virtual ~TTextSink() = default;
    virtual void Field(const char* Text, std::size_t Length) = 0;
    virtual void EndRecord() {}
};

// Receives the records of a bulk read (TTableDriver::ReadRecords); answering false stops it.
class TRecordVisitor {
public:
    virtual ~TRecordVisitor() = default;
    virtual bool Record(std::uint32_t Position, const std::uint8_t* Buffer, bool Deleted) = 0;
};

struct TTableDesc {
    std::string Kind;            // szDBASE, szPARADOX
    std::vector<FLDDesc> Fields; // laid out by LayoutRecord
    std::uint16_t RecordBufferSize = 0;
    std::uint16_t PhysicalRecordSize = 0;
    std::uint16_t Level = 0;         // dBASE version byte; Paradox file version
    std::uint16_t CodePage = 0;      // the code page text is converted from
    std::string LanguageDriver;      // as the file names it, when it does
    std::uint16_t BlockSize = 0;     // memo block size (dBASE) or data block size (Paradox)
    std::int16_t SeqNums = 0;        // CURProps::iSeqNums
    bool SoftDeletes = false;        // deleted records stay until a pack
    std::uint16_t KeyFieldCount = 0; // Paradox primary key: the first n fields; 0 = unkeyed
    bool ReadOnly = false;           // opened read-only, or a format the engine cannot maintain
    std::string ReadOnlyReason;      // why, for the message, when the file forced it
};

struct TOpenOptions {
    DBIOpenMode OpenMode = dbiREADWRITE;
    DBIShareMode ShareMode = dbiOPENSHARED;
    std::uint16_t CodePage = 0; // non-zero overrides the code page the file declares
};

struct TCreateOptions {
    std::uint16_t CodePage = 0;      // 0: the kind's default
    std::uint16_t KeyFieldCount = 0; // Paradox: primary key over the first n fields
};

// New blob contents handed over with an insert or modify; fields not listed keep their blob.
struct TBlobChange {
    std::uint16_t FieldNo = 0; // 1-based
    TBytes Data;               // empty = no blob
};
using TBlobChanges = std::vector<TBlobChange>;

class TTableDriver {
public:
    virtual ~TTableDriver() = default;

    virtual const TTableDesc& Desc() const = 0;
    virtual std::uint32_t RecordCount() = 0; // positions, deleted dBASE records included
    // The count as last read, without asking the file again. A shared dBASE table only grows
    // (pack and empty need an exclusive open), so it is at most RecordCount(); Paradox removes
    // records at once, so it may be more, and reading past the end then fails with DBIERR_EOF.
    virtual std::uint32_t CachedRecordCount() { return RecordCount(); }

    // Reads the record at Position into Buffer (Desc().RecordBufferSize bytes).
    virtual DBIResult ReadRecord(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) = 0;
    // Adds a record (appended, or in key order when keyed); Position receives its place.
    // DBIERR_KEYVIOL (nothing changed) when a keyed table already holds the key.
    virtual DBIResult InsertRecord(const std::uint8_t* Buffer, const TBlobChanges& Blobs,
                                   std::uint32_t& Position) = 0;
    // Rewrites the record at Position; Position receives its new place (a keyed record can move).
    virtual DBIResult ModifyRecord(std::uint32_t& Position, const std::uint8_t* Buffer,
                                   const TBlobChanges& Blobs) = 0;
    // dBASE marks the record deleted; Paradox removes it.
    virtual DBIResult DeleteRecord(std::uint32_t Position) = 0;

    // Blob of a field in a buffer read by ReadRecord.
    virtual DBIResult BlobSize(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t& Size) = 0;
    virtual DBIResult ReadBlob(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t Offset,
                               std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) = 0;

    // Rewrites the table without deleted records (dBASE) or with full blocks (Paradox).
    virtual DBIResult Pack(TProgress* Progress) = 0;
    virtual DBIResult Empty() = 0;

    // Record locks between cursors and processes; DBIERR_LOCKED when held elsewhere.
    virtual DBIResult LockRecord(std::uint32_t Position) = 0;
    virtual DBIResult UnlockRecord(std::uint32_t Position) = 0;

    // Reads every record in position order as ReadRecord would, decoding only the fields Wanted
    // marks (0-based; empty: every field; the others read as null). The default calls ReadRecord;
    // a kind that can read many records at once does better. DBIERR_USERABORT when the visitor stops.
    virtual DBIResult ReadRecords(const std::vector<bool>& Wanted, TRecordVisitor& Visitor);

    // Every record that can still be read, also past damage that stops the ordinary reads (a
    // broken block chain), for a repair that copies them into a new table; positions are only a
    // count. The default visits what ReadRecord reads and skips what it cannot.
    virtual DBIResult Salvage(TRecordVisitor& Visitor);

    virtual DBIResult ScanTexts(TTextSink& Sink, TProgress* Progress) = 0;
    // Integrity of the table's files; each problem found as one line of text.
    virtual DBIResult Check(std::vector<std::string>& Problems) = 0;

    // Puts the table's files in a transaction (engine/transaction.h): its changes then stay in
    // memory until the transaction ends, and each change is no longer journaled on its own.
    virtual DBIResult JoinTransaction(TTransaction&) { return DBIERR_NOTSUPPORTED; }
    // After the transaction's commit or rollback: the table works on its files again; after a
    // rollback it forgets what it knew of the undone changes.
    virtual void LeaveTransaction(bool) {}
};

class TDriverKind {
public:
    virtual ~TDriverKind() = default;
    virtual const char* Name() const = 0;                               // szDBASE, szPARADOX
    virtual bool OwnsExtension(const std::string& Extension) const = 0; // ".dbf"; any case
    virtual std::string DefaultExtension() const = 0;
    // DBIERR_NOSUCHTABLE, DBIERR_FILELOCKED (exclusive elsewhere), DBIERR_TABLEINUSE (exclusive
    // asked while open elsewhere), DBIERR_HEADERCORRUPT and friends for damaged files.
    virtual DBIResult Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                           std::unique_ptr<TTableDriver>& Table) = 0;
    // Fields give a logical type (iFldType, iSubType, iUnits1, iUnits2) or a native type letter
    // (cNativeType) the driver then honours. DBIERR_TABLEEXISTS when Path exists.
    virtual DBIResult Create(io::TFileSystem& Files, const std::string& Path,
                             const std::vector<FLDDesc>& Fields, const TCreateOptions& Options,
                             TProgress* Progress) = 0;
    // Removes the table and its companion files (memo, blob, primary index).
    virtual DBIResult Delete(io::TFileSystem& Files, const std::string& Path) = 0;
};

// What a rewrite of a whole table that keeps its records (a pack) asks first: the table's Check,
// and DBIERR_FILECORRUPT with the first finding noted (NoteFailure) when it finds anything, since
// a rewrite keeps only what the damaged structure still reaches. A repair copies it instead.
DBIResult CheckBeforeRewrite(TTableDriver& Table);

// The kind for a table path by its extension; a path without one gets the dBASE kind.
TDriverKind* DriverForPath(const std::string& Path);
// The kind by name (szDBASE, szPARADOX, any case); null when unknown.
TDriverKind* DriverByName(const std::string& Name);

} // namespace engine
