// A Paradox table on disk: the .db file with its block chain, the .mb blob file and the .px
// primary index, reached through the engine's file seam. Records are the table's own bytes
// (px_codec.h decodes fields). Positions are 0-based sequence numbers: key order for keyed
// tables, chain order for unkeyed ones. Every change is one journalled unit (px_store.h) that
// also rewrites the .px, so the three files always agree; Empty and Pack build new files and
// rename them into place. Another process's changes are noticed at the start of each call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/file.h"
#include "engine/paradox/px_blob_file.h"
#include "engine/paradox/px_chain.h"
#include "engine/paradox/px_header.h"
#include "engine/paradox/px_store.h"
#include "engine/transaction.h"

namespace engine::paradox {

// New contents of blob fields (field index, bytes; empty = no blob).
using TPxBlobWrites = std::vector<std::pair<unsigned, TBytes>>;
// Progress of a long call; answering false aborts it (pxeAborted, nothing changed).
using TPxProgress = std::function<bool(int Percent, const std::string& Message)>;

class TPxTable {
public:
    // Opens the .db at Path with its companions; rolls back what a crash left half written.
    static std::unique_ptr<TPxTable> Open(io::TFileSystem& Files, const std::string& Path, bool ReadOnly,
                                          bool Exclusive);
    // Writes a new empty table (and its .mb and .px when it needs them); Path must not exist.
    static void Create(io::TFileSystem& Files, const std::string& Path, const TPxNewTable& Table,
                       const TPxProgress& Progress);
    // Removes the table and its companions.
    static void Remove(io::TFileSystem& Files, const std::string& Path);
    // The companion of a table with another extension (".mb", ".px"), in the case the table uses
    // or as the directory spells it.
    static std::string CompanionPath(io::TFileSystem& Files, const std::string& Path,
                                     const std::string& Extension);

    ~TPxTable();
    TPxTable(const TPxTable&) = delete;
    TPxTable& operator=(const TPxTable&) = delete;

    const TPxHeader& Header() const { return FHeader; }
    const TPxFields& Fields() const { return FHeader.Fields; }
    bool ReadOnly() const { return FReadOnly; }
    // Why a table opened for writing may still only be read; empty when it may be written.
    const std::string& ReadOnlyReason() const { return FReadOnlyReason; }

    // The header's count until the chain has been walked, then the chain's.
    std::uint32_t RecordCount();
    // The count as last read, without looking at the file.
    std::uint32_t KnownRecordCount() const {
        return FChainBuilt ? FChain.RecordCount() : FHeader.RecordCount;
    }
    void ReadRecord(std::uint32_t Position, std::uint8_t* Record);
    // Blob fields not in Blobs stay empty (Insert) or keep their blob (Modify). A keyed table
    // raises pxeKeyViolation, changing nothing, when the key is taken. Both give the record's
    // new position.
    std::uint32_t Insert(std::vector<std::uint8_t> Record, const TPxBlobWrites& Blobs);
    std::uint32_t Modify(std::uint32_t Position, std::vector<std::uint8_t> Record,
                         const TPxBlobWrites& Blobs);
    void Delete(std::uint32_t Position);
    // Position of the first record whose key is >= Key (keyed tables); RecordCount() if none.
    std::uint32_t LowerBound(const std::string& Key);

    void Empty();
    // Rewrites the table with full blocks in key order; needs an exclusive open.
    void Pack(const TPxProgress& Progress);

    // The blob of a field, given the field's bytes from a record this table gave.
    TBytes ReadBlob(unsigned Field, const std::uint8_t* FieldData);
    // Every record in position order, read from a mapping of the file where possible.
    void Scan(const std::function<void(const std::uint8_t* Record)>& Visit, const TPxProgress& Progress);
    // The integrity of the .db, .mb and .px; one line per problem.
    std::vector<std::string> Check();
    // The records of every block in the file that looks like a data block and is not on the free
    // list, whether the chain reaches it or not; Visit answers false to stop.
    void Salvage(const std::function<bool(const std::uint8_t* Record)>& Visit);

    // False when another open holds the record.
    bool LockRecord(std::uint32_t Position);
    void UnlockRecord(std::uint32_t Position);

    // Hands the table's files to a transaction, and takes them back when it has ended.
    void JoinTransaction(TTransaction& Transaction);
    void LeaveTransaction(bool Committed);

private:
    struct TBlock {
        unsigned No = 0;
        unsigned Next = 0;
        unsigned Prev = 0;
        unsigned Count = 0;
        std::vector<std::uint8_t> Data;
    };
    class TWriteScope;
    class TReadScope;

    TPxTable(io::TFileSystem& Files, std::string Path);
    void Attach(bool ReadOnly, bool Exclusive);
    void Refresh();
    void LoadHeader();
    void EnsureChain();
    std::uint64_t BlockOffset(unsigned Block) const;
    unsigned CountOf(const std::uint8_t* BlockHead) const;
    TBlock LoadBlock(unsigned Block);
    const std::uint8_t* CachedBlock(unsigned Block);
    void StoreBlock(TBlock& Block);
    unsigned AllocateBlock();
    void FreeBlock(unsigned Block);
    std::uint8_t* RecordAt(TBlock& Block, unsigned Index);
    std::string KeyOf(const std::uint8_t* Record) const;
    // Index of the first of Count records in a block's data whose key is >= Key.
    unsigned KeyPosition(const std::uint8_t* Block, unsigned Count, const std::uint8_t* Key,
                         unsigned Size) const;
    // Points Block's back link at Previous; Block 0 stands for "after the last block".
    void SetPrevious(unsigned Block, unsigned Previous);
    void RequireWritable();
    bool HasSecondaryIndexes();

    std::uint32_t InsertRaw(const std::vector<std::uint8_t>& Record);
    void RemoveAt(TPxLocation Where, bool FreeBlobs);
    void AssignAutoIncrements(std::vector<std::uint8_t>& Record);
    void StoreBlobs(std::vector<std::uint8_t>& Record, const TPxBlobWrites& Blobs, const std::uint8_t* Old);
    std::vector<std::uint8_t> BuildIndex() const;
    void WriteHeaderAndIndex();
    void Replace(const std::vector<std::uint8_t>& Db, bool NewBlobFile);
    void ReopenFiles();
    // Completes an Empty or Pack that a crash interrupted after the .db was replaced.
    void FinishRewrite();

    io::TFileSystem& FFiles;
    std::string FPath, FBlobPath, FIndexPath, FJournalPath;
    TPxStore FStore;
    TPxBlobFile FBlobs;
    TPxHeader FHeader;
    std::vector<std::uint8_t> FFixed; // the fixed part as last read, to notice foreign changes
    TPxChain FChain;
    bool FChainBuilt = false;
    unsigned FCachedNo = 0;
    std::vector<std::uint8_t> FCached;
    bool FReadOnly = false;
    bool FExclusive = false;
    bool FAutoIncChecked = false;
    int FReadDepth = 0; // read scopes nest (a scan reads blobs)
    std::string FReadOnlyReason;
    std::string FIndexProblem;
    TTransaction* FTransaction = nullptr;
};

} // namespace engine::paradox
