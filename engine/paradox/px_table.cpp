#include "engine/paradox/px_table.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_codec.h"
#include "engine/paradox/px_error.h"
#include "engine/paradox/px_index.h"

namespace engine::paradox {

// Contents:
//   locks and scopes        every public call runs inside one
//   opening and creating
//   the block chain         walking it, block I/O, the free list
//   record changes          insert, modify, delete, with blobs and autoincrement
//   whole-table rewrites    empty, pack
//   scans and checks

namespace {

enum : unsigned {
    dbSlot = 0,
    mbSlot = 1,
    pxSlot = 2
};

// Lock bytes past any file size: the open (shared or exclusive), the writer, and one per record.
constexpr std::uint64_t OpenLock = std::uint64_t{1} << 40;
constexpr std::uint64_t WriteLock = OpenLock + 1;
constexpr std::uint64_t RecordLocks = OpenLock + 16;
constexpr unsigned CommitCounter = 22; // a run-time pointer on disk; bumped by every commit
constexpr unsigned MaxBlocks = 0xFFFF;

void AcquireLock(io::TFile& File, std::uint64_t Offset, io::TLockKind Kind) {
    // Another process holds the writer lock only for the length of one change.
    for (int attempt = 0;; ++attempt) {
        const DBIResult r = File.Lock(Offset, 1, Kind);
        if (r == DBIERR_NONE) return;
        if (r != DBIERR_LOCKED || attempt == 1000) PxCheckIo(r, "the table is busy");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A whole new file, synced and renamed over Path.
void WriteWholeFile(io::TFileSystem& Files, const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
    io::TReplacement out(Files, Path);
    PxCheckIo(out.Begin(), "cannot write " + Path);
    PxCheckIo(out.File().Write(0, Bytes.data(), Bytes.size()), "cannot write " + Path);
    PxCheckIo(out.Commit(), "cannot write " + Path);
}

std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Locks and scopes

class TPxTable::TReadScope {
public:
    explicit TReadScope(TPxTable& Table) : FTable(Table) {
        if (FTable.FReadDepth++ > 0) return;
        try {
            AcquireLock(FTable.FStore.File(dbSlot), WriteLock, io::lkShared);
        } catch (...) {
            --FTable.FReadDepth;
            throw;
        }
        try {
            FTable.Refresh();
        } catch (...) {
            Release();
            throw;
        }
    }
    ~TReadScope() { Release(); }

private:
    void Release() {
        if (--FTable.FReadDepth == 0) FTable.FStore.File(dbSlot).Unlock(WriteLock, 1);
    }
    TPxTable& FTable;
};

class TPxTable::TWriteScope {
public:
    explicit TWriteScope(TPxTable& Table) : FTable(Table) {
        FTable.RequireWritable();
        AcquireLock(FTable.FStore.File(dbSlot), WriteLock, io::lkExclusive);
        try {
            FTable.Refresh();
            FTable.EnsureChain();
        } catch (...) {
            Abandon();
            throw;
        }
    }
    ~TWriteScope() {
        if (!FDone) Abandon();
    }
    void Commit() {
        FTable.WriteHeaderAndIndex();
        FTable.FStore.Commit();
        FTable.FCachedNo = 0;
        FDone = true;
        FTable.FStore.File(dbSlot).Unlock(WriteLock, 1);
    }

private:
    // Nothing reached the files; forget what the failed change did to the cached state.
    void Abandon() {
        FTable.FStore.Discard();
        FTable.FFixed.clear();
        FTable.FChainBuilt = false;
        FTable.FCachedNo = 0;
        FTable.FBlobs.Reset();
        FTable.FStore.File(dbSlot).Unlock(WriteLock, 1);
    }
    TPxTable& FTable;
    bool FDone = false;
};

// ---------------------------------------------------------------------------------------------
// Opening and creating

TPxTable::TPxTable(io::TFileSystem& Files, std::string Path)
    : FFiles(Files), FPath(std::move(Path)), FStore(Files, FPath + ".journal"), FBlobs(FStore, mbSlot) {
    FBlobPath = CompanionPath(Files, FPath, ".mb");
    FIndexPath = CompanionPath(Files, FPath, ".px");
    FJournalPath = FPath + ".journal";
}

TPxTable::~TPxTable() = default;

std::string TPxTable::CompanionPath(io::TFileSystem& Files, const std::string& Path,
                                    const std::string& Extension) {
    const std::size_t slash = Path.rfind('/');
    std::size_t dot = Path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = Path.size();
    const std::string ext = Path.substr(dot);
    const bool upper = !ext.empty() && std::none_of(ext.begin(), ext.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c));
    });
    std::string companion = Extension;
    for (char& c : companion) c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c)) : c);
    return io::FindCaseInsensitive(Files, Path.substr(0, dot) + companion);
}

std::unique_ptr<TPxTable> TPxTable::Open(io::TFileSystem& Files, const std::string& Path, bool ReadOnly,
                                         bool Exclusive) {
    std::unique_ptr<TPxTable> table(new TPxTable(Files, io::FindCaseInsensitive(Files, Path)));
    table->Attach(ReadOnly, Exclusive);
    return table;
}

void TPxTable::Attach(bool ReadOnly, bool Exclusive) {
    FReadOnly = ReadOnly;
    FExclusive = Exclusive;
    const unsigned mode = ReadOnly ? io::ofRead : io::ofRead | io::ofWrite;
    std::unique_ptr<io::TFile> db;
    PxCheckIo(FFiles.Open(FPath, mode, db), "cannot open " + FPath);
    // A read-only descriptor cannot hold an exclusive lock; such an open only keeps writers out.
    const DBIResult locked = db->Lock(OpenLock, 1, Exclusive && !ReadOnly ? io::lkExclusive : io::lkShared);
    if (locked == DBIERR_LOCKED)
        PxFail(pxeIo, FPath + " is open elsewhere", Exclusive ? DBIERR_TABLEINUSE : DBIERR_FILELOCKED);
    PxCheckIo(locked, "cannot lock " + FPath);
    bool rebuild = false;
    if (FFiles.Exists(FJournalPath)) {
        AcquireLock(*db, WriteLock, ReadOnly ? io::lkShared : io::lkExclusive);
        rebuild = TPxStore::Recover(FFiles, FJournalPath, {FPath, FBlobPath, FIndexPath});
        db->Unlock(WriteLock, 1);
    }
    FStore.Attach(dbSlot, FPath, std::move(db));
    for (auto [slot, path] : {std::pair{mbSlot, FBlobPath}, std::pair{pxSlot, FIndexPath}}) {
        if (!FFiles.Exists(path)) continue;
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(path, mode, file), "cannot open " + path);
        FStore.Attach(slot, path, std::move(file));
    }
    LoadHeader();
    if (rebuild) FinishRewrite();
    if (FHeader.IsKeyed() && FStore.Has(pxSlot)) {
        std::vector<std::uint8_t> head(std::min<std::uint64_t>(FStore.Size(pxSlot), 0x8000));
        FStore.Read(pxSlot, 0, head.data(), head.size());
        try {
            PxParseHeader(head.data(), head.size(), true);
        } catch (const EParadoxError& e) {
            FIndexProblem = std::string("primary index: ") + e.what();
        }
    }
    // Alpha keys in a collation other than byte order cannot be kept in order here.
    const std::string sort = Lower(FHeader.SortOrderName);
    const bool byteOrder = FHeader.SortOrder == PxSortAscii || sort == "ascii";
    for (unsigned i = 0; i < FHeader.KeyFields && !byteOrder; ++i)
        if (FHeader.Fields[i].Type == pftAlpha)
            FReadOnlyReason = "the table's key uses the \"" + FHeader.SortOrderName +
                              "\" sort order, which this engine cannot keep; it opens read-only";
    if (!FReadOnlyReason.empty()) FReadOnly = true;
}

void TPxTable::LoadHeader() {
    FStore.Refresh();
    const std::uint64_t size = FStore.Size(dbSlot);
    std::vector<std::uint8_t> fixed(std::min<std::uint64_t>(size, PxFixedHeaderSize));
    FStore.Read(dbSlot, 0, fixed.data(), fixed.size());
    const unsigned declared = PxDeclaredHeaderSize(fixed.data(), fixed.size());
    std::vector<std::uint8_t> raw(std::min<std::uint64_t>(size, std::max(declared, PxFixedHeaderSize)));
    FStore.Read(dbSlot, 0, raw.data(), raw.size());
    TPxHeader header = PxParseHeader(raw.data(), raw.size(), false);
    FHeader = std::move(header);
    FFixed.assign(raw.begin(), raw.begin() + PxFixedHeaderSize);
    FChainBuilt = false;
    FCachedNo = 0;
    FAutoIncChecked = false;
    FBlobs.Reset();
}

void TPxTable::Refresh() {
    std::uint8_t fixed[PxFixedHeaderSize];
    FStore.Refresh();
    if (FStore.Size(dbSlot) >= PxFixedHeaderSize && !FFixed.empty()) {
        FStore.Read(dbSlot, 0, fixed, sizeof fixed);
        if (std::memcmp(fixed, FFixed.data(), sizeof fixed) == 0) return;
    }
    LoadHeader();
}

void TPxTable::RequireWritable() {
    if (FReadOnly)
        PxFail(pxeReadOnly, FReadOnlyReason.empty() ? "the table is open read-only" : FReadOnlyReason);
}

void TPxTable::Create(io::TFileSystem& Files, const std::string& Path, const TPxNewTable& Table,
                      const TPxProgress& Progress) {
    if (Files.Exists(io::FindCaseInsensitive(Files, Path)))
        PxFail(pxeIo, Path + " exists", DBIERR_TABLEEXISTS);
    TPxNewTable table = Table;
    PxLayOutFields(table.Fields);
    if (table.TableName.empty()) table.TableName = Path.substr(Path.rfind('/') + 1);
    const TPxHeader header = PxNewTableHeader(table);
    const bool blobs = std::any_of(header.Fields.begin(), header.Fields.end(),
                                   [](const TPxField& f) { return PxIsBlob(f.Type); });
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{{Path, header.Raw}};
    if (blobs) files.emplace_back(CompanionPath(Files, Path, ".mb"), TPxBlobFile::NewHeader());
    if (header.IsKeyed())
        files.emplace_back(CompanionPath(Files, Path, ".px"), PxBuildIndex(header, TPxChain{}));
    // Companions first, so that a table never exists without them.
    for (std::size_t i = files.size(); i-- > 0;) {
        if (Progress && !Progress(static_cast<int>(100 * (files.size() - 1 - i) / files.size()),
                                  "Creating " + files[i].first))
            PxFail(pxeAborted, "table creation was cancelled");
        WriteWholeFile(Files, files[i].first, files[i].second);
    }
    if (Progress) Progress(100, "Created " + Path);
}

void TPxTable::Remove(io::TFileSystem& Files, const std::string& Path) {
    const std::string db = io::FindCaseInsensitive(Files, Path);
    if (!Files.Exists(db)) PxFail(pxeIo, Path + " does not exist", DBIERR_NOSUCHTABLE);
    {
        // Only a table nobody has open may go.
        std::unique_ptr<io::TFile> file;
        PxCheckIo(Files.Open(db, io::ofRead | io::ofWrite, file), "cannot open " + db);
        if (file->Lock(OpenLock, 1, io::lkExclusive) == DBIERR_LOCKED)
            PxFail(pxeIo, db + " is open elsewhere", DBIERR_TABLEINUSE);
    }
    for (const std::string& companion : {CompanionPath(Files, db, ".mb"), CompanionPath(Files, db, ".px")})
        if (Files.Exists(companion)) PxCheckIo(Files.Remove(companion), "cannot remove " + companion);
    PxCheckIo(Files.Remove(db), "cannot remove " + db);
}

// ---------------------------------------------------------------------------------------------
// The block chain

std::uint64_t TPxTable::BlockOffset(unsigned Block) const {
    return FHeader.HeaderSize + std::uint64_t{Block - 1} * FHeader.BlockSize;
}

unsigned TPxTable::CountOf(const std::uint8_t* BlockHead) const {
    const int last = static_cast<std::int16_t>(PxGet16(BlockHead + 4));
    if (last < 0) return 0;
    const unsigned count = static_cast<unsigned>(last) / FHeader.RecordSize + 1;
    if (static_cast<unsigned>(last) % FHeader.RecordSize || count > FHeader.RecordsPerBlock())
        PxFail(pxeCorrupt, "a data block of " + FPath + " claims more records than it holds");
    return count;
}

void TPxTable::EnsureChain() {
    if (FChainBuilt) return;
    const unsigned keySize = FHeader.KeySize();
    std::unique_ptr<io::TMapping> map = FStore.Pending() ? nullptr : FStore.File(dbSlot).Map();
    std::vector<std::uint8_t> head(6 + keySize);
    std::vector<bool> seen(FHeader.FileBlocks + 1);
    std::vector<TPxBlockInfo> blocks;
    for (unsigned n = FHeader.FirstBlock; n != 0;) {
        if (n > FHeader.FileBlocks)
            PxFail(pxeCorrupt,
                   FPath + ": the block chain leads to block " + std::to_string(n) + ", past the last");
        if (seen[n]) PxFail(pxeCorrupt, FPath + ": the block chain loops at block " + std::to_string(n));
        seen[n] = true;
        const std::uint64_t at = BlockOffset(n);
        if (map) {
            if (at + FHeader.BlockSize > map->Size)
                PxFail(pxeCorrupt, FPath + ": block " + std::to_string(n) + " is past the end of the file");
            std::memcpy(head.data(), map->Data + at, head.size());
        } else {
            if (at + FHeader.BlockSize > FStore.Size(dbSlot))
                PxFail(pxeCorrupt, FPath + ": block " + std::to_string(n) + " is past the end of the file");
            FStore.Read(dbSlot, at, head.data(), head.size());
        }
        TPxBlockInfo info{n, CountOf(head.data()),
                          std::string(reinterpret_cast<const char*>(head.data() + 6), keySize)};
        blocks.push_back(std::move(info));
        n = PxGet16(head.data());
    }
    FChain.Assign(std::move(blocks));
    FChainBuilt = true;
}

TPxTable::TBlock TPxTable::LoadBlock(unsigned Block) {
    if (Block < 1 || Block > FHeader.FileBlocks)
        PxFail(pxeCorrupt, FPath + ": bad block number " + std::to_string(Block));
    TBlock b;
    b.No = Block;
    b.Data.resize(FHeader.BlockSize);
    FStore.Read(dbSlot, BlockOffset(Block), b.Data.data(), b.Data.size());
    b.Next = PxGet16(b.Data.data());
    b.Prev = PxGet16(b.Data.data() + 2);
    b.Count = CountOf(b.Data.data());
    return b;
}

const std::uint8_t* TPxTable::CachedBlock(unsigned Block) {
    if (FCachedNo != Block) {
        FCachedNo = 0;
        FCached = LoadBlock(Block).Data;
        FCachedNo = Block;
    }
    return FCached.data();
}

void TPxTable::StoreBlock(TBlock& Block) {
    std::uint8_t* d = Block.Data.data();
    PxPut16(d, Block.Next);
    PxPut16(d + 2, Block.Prev);
    PxPut16(d + 4, static_cast<std::uint32_t>((static_cast<int>(Block.Count) - 1) *
                                              static_cast<int>(FHeader.RecordSize)));
    const std::size_t used = 6 + std::size_t{Block.Count} * FHeader.RecordSize;
    std::memset(d + used, 0, Block.Data.size() - used);
    FStore.Write(dbSlot, BlockOffset(Block.No), d, Block.Data.size());
}

std::uint8_t* TPxTable::RecordAt(TBlock& Block, unsigned Index) {
    return Block.Data.data() + 6 + std::size_t{Index} * FHeader.RecordSize;
}

unsigned TPxTable::AllocateBlock() {
    unsigned n = FHeader.FirstFreeBlock;
    if (n != 0) {
        if (n > FHeader.FileBlocks) PxFail(pxeCorrupt, FPath + ": the free-block list is damaged");
        std::uint8_t link[2];
        FStore.Read(dbSlot, BlockOffset(n), link, 2);
        const unsigned next = PxGet16(link);
        FHeader.FirstFreeBlock = next <= FHeader.FileBlocks && next != n ? next : 0;
    } else {
        if (FHeader.FileBlocks >= MaxBlocks) PxFail(pxeValue, FPath + " is full (65,535 blocks)");
        n = ++FHeader.FileBlocks;
    }
    ++FHeader.BlocksInUse;
    return n;
}

void TPxTable::FreeBlock(unsigned Block) {
    TBlock b;
    b.No = Block;
    b.Data.assign(FHeader.BlockSize, 0);
    b.Next = FHeader.FirstFreeBlock;
    StoreBlock(b);
    FHeader.FirstFreeBlock = Block;
    if (FHeader.BlocksInUse) --FHeader.BlocksInUse;
}

std::string TPxTable::KeyOf(const std::uint8_t* Record) const {
    return std::string(reinterpret_cast<const char*>(Record), FHeader.KeySize());
}

// ---------------------------------------------------------------------------------------------
// Record changes

std::uint32_t TPxTable::RecordCount() {
    TReadScope scope(*this);
    return FChainBuilt ? FChain.RecordCount() : FHeader.RecordCount;
}

void TPxTable::ReadRecord(std::uint32_t Position, std::uint8_t* Record) {
    TReadScope scope(*this);
    EnsureChain();
    if (Position >= FChain.RecordCount())
        PxFail(pxeNoRecord, "no record at position " + std::to_string(Position + 1));
    const TPxLocation at = FChain.Locate(Position);
    const std::uint8_t* block = CachedBlock(FChain.Blocks()[at.Entry].Block);
    std::memcpy(Record, block + 6 + std::size_t{at.Index} * FHeader.RecordSize, FHeader.RecordSize);
}

std::uint32_t TPxTable::LowerBound(const std::string& Key) {
    TReadScope scope(*this);
    EnsureChain();
    if (FChain.Empty() || !FHeader.IsKeyed()) return FChain.RecordCount();
    const std::size_t entry = FChain.EntryForKey(Key);
    const TPxBlockInfo& info = FChain.Blocks()[entry];
    const std::uint8_t* block = CachedBlock(info.Block);
    const unsigned size = std::min<unsigned>(FHeader.KeySize(), static_cast<unsigned>(Key.size()));
    unsigned lo = 0, hi = info.Count;
    while (lo < hi) {
        const unsigned mid = (lo + hi) / 2;
        if (std::memcmp(block + 6 + std::size_t{mid} * FHeader.RecordSize, Key.data(), size) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return FChain.Start(entry) + lo;
}

std::uint32_t TPxTable::InsertRaw(const std::vector<std::uint8_t>& Record) {
    const std::string key = KeyOf(Record.data());
    const unsigned size = FHeader.RecordSize;
    if (FChain.Empty()) {
        TBlock b;
        b.No = AllocateBlock();
        b.Data.assign(FHeader.BlockSize, 0);
        b.Count = 1;
        std::memcpy(RecordAt(b, 0), Record.data(), size);
        StoreBlock(b);
        FHeader.FirstBlock = FHeader.LastBlock = b.No;
        FChain.Assign({{b.No, 1, key}});
        return 0;
    }
    std::size_t entry = FHeader.IsKeyed() ? FChain.EntryForKey(key) : FChain.Blocks().size() - 1;
    TBlock b = LoadBlock(FChain.Blocks()[entry].Block);
    unsigned pos = b.Count;
    if (FHeader.IsKeyed()) {
        const unsigned keySize = FHeader.KeySize();
        unsigned lo = 0, hi = b.Count;
        while (lo < hi) {
            const unsigned mid = (lo + hi) / 2;
            if (std::memcmp(RecordAt(b, mid), Record.data(), keySize) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < b.Count && std::memcmp(RecordAt(b, lo), Record.data(), keySize) == 0)
            PxFail(pxeKeyViolation, "a record with this key exists");
        pos = lo;
    }
    const bool hasNext = entry + 1 < FChain.Blocks().size();
    if (b.Count == FHeader.RecordsPerBlock()) {
        TBlock fresh;
        fresh.No = AllocateBlock();
        fresh.Data.assign(FHeader.BlockSize, 0);
        fresh.Prev = b.No;
        fresh.Next = hasNext ? FChain.Blocks()[entry + 1].Block : 0;
        if (pos < b.Count) {
            // Split: the upper half moves to the new block.
            const unsigned half = b.Count / 2;
            fresh.Count = b.Count - half;
            std::memcpy(RecordAt(fresh, 0), RecordAt(b, half), std::size_t{fresh.Count} * size);
            b.Count = half;
        }
        if (hasNext) {
            TBlock next = LoadBlock(fresh.Next);
            next.Prev = fresh.No;
            StoreBlock(next);
        } else {
            FHeader.LastBlock = fresh.No;
        }
        b.Next = fresh.No;
        FChain.At(entry).Count = b.Count;
        FChain.InsertAfter(entry, {fresh.No, fresh.Count, fresh.Count ? KeyOf(RecordAt(fresh, 0)) : key});
        if (pos >= b.Count && (pos > b.Count || b.Count > 0)) {
            StoreBlock(b);
            pos -= b.Count;
            ++entry;
            b = std::move(fresh);
        } else {
            StoreBlock(fresh);
        }
    }
    std::memmove(RecordAt(b, pos + 1), RecordAt(b, pos), std::size_t{b.Count - pos} * size);
    std::memcpy(RecordAt(b, pos), Record.data(), size);
    ++b.Count;
    StoreBlock(b);
    TPxBlockInfo& info = FChain.At(entry);
    info.Count = b.Count;
    if (pos == 0) info.FirstKey = key;
    FChain.Recount(entry);
    return FChain.Start(entry) + pos;
}

void TPxTable::RemoveAt(TPxLocation Where, bool FreeBlobs) {
    const std::size_t entry = Where.Entry;
    TBlock b = LoadBlock(FChain.Blocks()[entry].Block);
    const unsigned size = FHeader.RecordSize;
    if (FreeBlobs)
        for (const TPxField& f : FHeader.Fields)
            if (PxIsBlob(f.Type)) FBlobs.Free(f, RecordAt(b, Where.Index) + f.Offset);
    std::memmove(RecordAt(b, Where.Index), RecordAt(b, Where.Index + 1),
                 std::size_t{b.Count - Where.Index - 1} * size);
    --b.Count;
    const bool hasNext = entry + 1 < FChain.Blocks().size();
    if (b.Count > 0) {
        StoreBlock(b);
        FChain.At(entry).Count = b.Count;
        if (Where.Index == 0) FChain.At(entry).FirstKey = KeyOf(RecordAt(b, 0));
        FChain.Recount(entry);
        return;
    }
    if (entry == 0 && hasNext) {
        // The first block stays first: it takes over the next block's records.
        TBlock next = LoadBlock(FChain.Blocks()[1].Block);
        std::memcpy(RecordAt(b, 0), RecordAt(next, 0), std::size_t{next.Count} * size);
        b.Count = next.Count;
        b.Next = FChain.Blocks().size() > 2 ? FChain.Blocks()[2].Block : 0;
        if (b.Next) {
            TBlock after = LoadBlock(b.Next);
            after.Prev = b.No;
            StoreBlock(after);
        } else {
            FHeader.LastBlock = b.No;
        }
        StoreBlock(b);
        FreeBlock(next.No);
        FChain.At(0) = {b.No, b.Count, FChain.Blocks()[1].FirstKey};
        FChain.Erase(1);
    } else if (entry == 0) {
        FreeBlock(b.No);
        FHeader.FirstBlock = FHeader.LastBlock = 0;
        FChain.Assign({});
    } else {
        TBlock prev = LoadBlock(FChain.Blocks()[entry - 1].Block);
        prev.Next = hasNext ? FChain.Blocks()[entry + 1].Block : 0;
        StoreBlock(prev);
        if (hasNext) {
            TBlock next = LoadBlock(prev.Next);
            next.Prev = prev.No;
            StoreBlock(next);
        } else {
            FHeader.LastBlock = prev.No;
        }
        FreeBlock(b.No);
        FChain.Erase(entry);
    }
}

void TPxTable::AssignAutoIncrements(std::vector<std::uint8_t>& Record) {
    std::vector<const TPxField*> fields;
    for (const TPxField& f : FHeader.Fields)
        if (f.Type == pftAutoInc) fields.push_back(&f);
    if (fields.empty()) return;
    std::int64_t next = std::max<std::int64_t>(FHeader.AutoIncrement, 1);
    if (!FAutoIncChecked) {
        // Other writers do not always keep the header's value; never hand out a number in use.
        for (const TPxBlockInfo& info : FChain.Blocks()) {
            TBlock b = LoadBlock(info.Block);
            for (unsigned i = 0; i < b.Count; ++i)
                for (const TPxField* f : fields) {
                    const TValue v = PxDecode(*f, RecordAt(b, i) + f->Offset);
                    if (!v.IsNull()) next = std::max(next, v.Get<std::int64_t>() + 1);
                }
        }
        FAutoIncChecked = true;
    }
    std::int64_t after = next;
    for (const TPxField* f : fields) {
        const TValue v = PxDecode(*f, Record.data() + f->Offset);
        if (v.IsNull()) {
            PxEncode(*f, TValue(next), Record.data() + f->Offset);
            after = std::max(after, next + 1);
        } else {
            after = std::max(after, v.Get<std::int64_t>() + 1);
        }
    }
    if (after > 0x7FFFFFFF) PxFail(pxeValue, "the autoincrement values are used up");
    FHeader.AutoIncrement = static_cast<std::uint32_t>(after);
}

void TPxTable::StoreBlobs(std::vector<std::uint8_t>& Record, const TPxBlobWrites& Blobs,
                          const std::uint8_t* Old) {
    for (const TPxField& f : FHeader.Fields) {
        if (!PxIsBlob(f.Type)) continue;
        const unsigned index = static_cast<unsigned>(&f - FHeader.Fields.data());
        auto change =
            std::find_if(Blobs.begin(), Blobs.end(), [index](const auto& c) { return c.first == index; });
        if (change == Blobs.end()) {
            if (Old)
                std::memcpy(Record.data() + f.Offset, Old + f.Offset, f.Size);
            else
                std::memset(Record.data() + f.Offset, 0, f.Size);
            continue;
        }
        if (Old) FBlobs.Free(f, Old + f.Offset);
        FBlobs.Write(f, Record.data() + f.Offset, change->second);
    }
}

std::uint32_t TPxTable::Insert(std::vector<std::uint8_t> Record, const TPxBlobWrites& Blobs) {
    if (Record.size() != FHeader.RecordSize) PxFail(pxeValue, "a record of the wrong size");
    TWriteScope scope(*this);
    AssignAutoIncrements(Record);
    StoreBlobs(Record, Blobs, nullptr);
    const std::uint32_t position = InsertRaw(Record);
    scope.Commit();
    return position;
}

std::uint32_t TPxTable::Modify(std::uint32_t Position, std::vector<std::uint8_t> Record,
                               const TPxBlobWrites& Blobs) {
    if (Record.size() != FHeader.RecordSize) PxFail(pxeValue, "a record of the wrong size");
    TWriteScope scope(*this);
    if (Position >= FChain.RecordCount())
        PxFail(pxeNoRecord, "no record at position " + std::to_string(Position + 1));
    const TPxLocation at = FChain.Locate(Position);
    TBlock b = LoadBlock(FChain.Blocks()[at.Entry].Block);
    const std::vector<std::uint8_t> old(RecordAt(b, at.Index), RecordAt(b, at.Index) + FHeader.RecordSize);
    for (const TPxField& f : FHeader.Fields)
        if (f.Type == pftAutoInc && PxAllZero(Record.data() + f.Offset, f.Size))
            std::memcpy(Record.data() + f.Offset, old.data() + f.Offset, f.Size);
    std::uint32_t position = Position;
    if (!FHeader.IsKeyed() || KeyOf(Record.data()) == KeyOf(old.data())) {
        StoreBlobs(Record, Blobs, old.data());
        std::memcpy(RecordAt(b, at.Index), Record.data(), Record.size());
        StoreBlock(b);
    } else {
        // A new key moves the record; its blobs move with it.
        StoreBlobs(Record, Blobs, old.data());
        RemoveAt(at, false);
        position = InsertRaw(Record);
    }
    scope.Commit();
    return position;
}

void TPxTable::Delete(std::uint32_t Position) {
    TWriteScope scope(*this);
    if (Position >= FChain.RecordCount())
        PxFail(pxeNoRecord, "no record at position " + std::to_string(Position + 1));
    RemoveAt(FChain.Locate(Position), true);
    scope.Commit();
}

void TPxTable::WriteHeaderAndIndex() {
    FHeader.RecordCount = FChain.RecordCount();
    PxStoreHeaderValues(FHeader);
    PxPut32(FHeader.Raw.data() + CommitCounter, PxGet32(FHeader.Raw.data() + CommitCounter) + 1);
    FStore.Write(dbSlot, 0, FHeader.Raw.data(), FHeader.Raw.size());
    FFixed.assign(FHeader.Raw.begin(), FHeader.Raw.begin() + PxFixedHeaderSize);
    if (!FHeader.IsKeyed()) return;
    if (!FStore.Has(pxSlot)) {
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(FIndexPath, io::ofRead | io::ofWrite | io::ofCreate, file),
                  "cannot create " + FIndexPath);
        FStore.Attach(pxSlot, FIndexPath, std::move(file));
    }
    const std::vector<std::uint8_t> index = PxBuildIndex(FHeader, FChain);
    FStore.Write(pxSlot, 0, index.data(), index.size());
    if (FStore.Size(pxSlot) > index.size()) FStore.Resize(pxSlot, index.size());
    FIndexProblem.clear();
}

// ---------------------------------------------------------------------------------------------
// Whole-table rewrites

void TPxTable::Replace(const std::vector<std::uint8_t>& Db, bool NewBlobFile) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{{FPath, Db}};
    if (FHeader.IsKeyed()) files.emplace_back(FIndexPath, PxBuildIndex(FHeader, FChain));
    if (NewBlobFile && FStore.Has(mbSlot)) files.emplace_back(FBlobPath, TPxBlobFile::NewHeader());
    // The .db goes first; until the note is gone, a crash leaves the next open to rebuild what
    // derives from it (an emptied table's blobs need nothing: no record points to them).
    TPxStore::NoteRebuild(FFiles, FJournalPath);
    for (const auto& [path, bytes] : files) WriteWholeFile(FFiles, path, bytes);
    PxCheckIo(FFiles.Remove(FJournalPath), "cannot remove " + FJournalPath);
    ReopenFiles();
}

void TPxTable::FinishRewrite() {
    if (FHeader.IsKeyed()) {
        EnsureChain();
        WriteWholeFile(FFiles, FIndexPath, PxBuildIndex(FHeader, FChain));
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(FIndexPath, FReadOnly ? io::ofRead : io::ofRead | io::ofWrite, file),
                  "cannot open " + FIndexPath);
        FStore.Attach(pxSlot, FIndexPath, std::move(file));
    }
    PxCheckIo(FFiles.Remove(FJournalPath), "cannot remove " + FJournalPath);
}

void TPxTable::ReopenFiles() {
    for (unsigned slot : {pxSlot, mbSlot, dbSlot}) FStore.Detach(slot);
    std::unique_ptr<io::TFile> db;
    PxCheckIo(FFiles.Open(FPath, io::ofRead | io::ofWrite, db), "cannot reopen " + FPath);
    PxCheckIo(db->Lock(OpenLock, 1, FExclusive ? io::lkExclusive : io::lkShared), "cannot lock " + FPath);
    FStore.Attach(dbSlot, FPath, std::move(db));
    for (auto [slot, path] : {std::pair{mbSlot, FBlobPath}, std::pair{pxSlot, FIndexPath}}) {
        if (!FFiles.Exists(path)) continue;
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(path, io::ofRead | io::ofWrite, file), "cannot reopen " + path);
        FStore.Attach(slot, path, std::move(file));
    }
    LoadHeader();
}

void TPxTable::Empty() {
    TWriteScope scope(*this);
    if (!FExclusive) PxFail(pxeNeedExclusive, "emptying a table needs it open exclusively");
    FHeader.RecordCount = 0;
    FHeader.BlocksInUse = FHeader.FileBlocks = FHeader.FirstBlock = FHeader.LastBlock =
        FHeader.FirstFreeBlock = 0;
    FChain.Assign({});
    PxStoreHeaderValues(FHeader);
    Replace(FHeader.Raw, true);
}

void TPxTable::Pack(const TPxProgress& Progress) {
    TWriteScope scope(*this);
    if (!FExclusive) PxFail(pxeNeedExclusive, "packing a table needs it open exclusively");
    const unsigned perBlock = FHeader.RecordsPerBlock();
    const std::uint32_t total = FChain.RecordCount();
    std::vector<std::uint8_t> db = FHeader.Raw;
    std::vector<TPxBlockInfo> blocks;
    TBlock out;
    out.Data.assign(FHeader.BlockSize, 0);
    auto flush = [&] {
        out.No = static_cast<unsigned>(blocks.size()) + 1;
        out.Prev = out.No - 1;
        out.Next = 0;
        const std::size_t at = db.size();
        db.resize(at + FHeader.BlockSize);
        // The previous block learns its successor once this one exists.
        if (out.No > 1) PxPut16(db.data() + at - FHeader.BlockSize, out.No);
        PxPut16(out.Data.data() + 2, out.Prev);
        PxPut16(out.Data.data() + 4, static_cast<std::uint32_t>((static_cast<int>(out.Count) - 1) *
                                                                static_cast<int>(FHeader.RecordSize)));
        PxPut16(out.Data.data(), 0);
        std::memcpy(db.data() + at, out.Data.data(), FHeader.BlockSize);
        blocks.push_back({out.No, out.Count, KeyOf(RecordAt(out, 0))});
        out.Data.assign(FHeader.BlockSize, 0);
        out.Count = 0;
    };
    std::uint32_t done = 0;
    for (const TPxBlockInfo& info : FChain.Blocks()) {
        if (Progress &&
            !Progress(total ? static_cast<int>(std::uint64_t{done} * 100 / total) : 0, "Packing " + FPath))
            PxFail(pxeAborted, "packing was cancelled");
        TBlock b = LoadBlock(info.Block);
        for (unsigned i = 0; i < b.Count; ++i) {
            std::memcpy(RecordAt(out, out.Count++), RecordAt(b, i), FHeader.RecordSize);
            if (out.Count == perBlock) flush();
        }
        done += b.Count;
    }
    if (out.Count) flush();
    FHeader.FileBlocks = FHeader.BlocksInUse = static_cast<unsigned>(blocks.size());
    FHeader.FirstBlock = blocks.empty() ? 0 : 1;
    FHeader.LastBlock = static_cast<unsigned>(blocks.size());
    FHeader.FirstFreeBlock = 0;
    FHeader.RecordCount = total;
    FChain.Assign(std::move(blocks));
    PxStoreHeaderValues(FHeader);
    std::memcpy(db.data(), FHeader.Raw.data(), FHeader.HeaderSize);
    Replace(db, false);
    if (Progress) Progress(100, "Packed " + FPath);
}

// ---------------------------------------------------------------------------------------------
// Scans, blobs, checks and locks

TBytes TPxTable::ReadBlob(unsigned Field, const std::uint8_t* FieldData) {
    const TPxField& f = FHeader.Fields.at(Field);
    if (!PxIsBlob(f.Type)) PxFail(pxeValue, "field \"" + f.Name + "\" is not a blob");
    TReadScope scope(*this);
    return FBlobs.Read(f, FieldData);
}

void TPxTable::Scan(const std::function<void(const std::uint8_t* Record)>& Visit,
                    const TPxProgress& Progress) {
    TReadScope scope(*this);
    EnsureChain();
    std::unique_ptr<io::TMapping> map = FStore.File(dbSlot).Map();
    const std::size_t blocks = FChain.Blocks().size();
    for (std::size_t i = 0; i < blocks; ++i) {
        const TPxBlockInfo& info = FChain.Blocks()[i];
        if (Progress && i % 256 == 0 && !Progress(static_cast<int>(i * 100 / blocks), "Reading " + FPath))
            PxFail(pxeAborted, "the scan was cancelled");
        const std::uint64_t at = BlockOffset(info.Block);
        const std::uint8_t* data =
            map && at + FHeader.BlockSize <= map->Size ? map->Data + at : CachedBlock(info.Block);
        for (unsigned r = 0; r < info.Count; ++r) Visit(data + 6 + std::size_t{r} * FHeader.RecordSize);
    }
}

std::vector<std::string> TPxTable::Check() {
    TReadScope scope(*this);
    std::vector<std::string> problems;
    try {
        EnsureChain();
    } catch (const EParadoxError& e) {
        return {e.what()};
    }
    if (FChain.RecordCount() != FHeader.RecordCount)
        problems.push_back("the header counts " + std::to_string(FHeader.RecordCount) +
                           " records, the blocks hold " + std::to_string(FChain.RecordCount()));
    const unsigned keySize = FHeader.KeySize();
    std::string previous;
    std::uint32_t position = 0;
    for (const TPxBlockInfo& info : FChain.Blocks()) {
        const std::uint8_t* block = CachedBlock(info.Block);
        for (unsigned r = 0; r < info.Count; ++r, ++position) {
            const std::uint8_t* record = block + 6 + std::size_t{r} * FHeader.RecordSize;
            if (keySize) {
                std::string key = KeyOf(record);
                if (position > 0 && key <= previous)
                    problems.push_back("record " + std::to_string(position + 1) + " is out of key order");
                previous = std::move(key);
            }
            for (const TPxField& f : FHeader.Fields) {
                if (!PxIsBlob(f.Type)) continue;
                try {
                    FBlobs.Read(f, record + f.Offset);
                } catch (const EParadoxError& e) {
                    problems.push_back("record " + std::to_string(position + 1) + ": " + e.what());
                }
            }
        }
    }
    if (FHeader.IsKeyed()) {
        if (!FIndexProblem.empty()) {
            problems.push_back(FIndexProblem);
        } else if (!FStore.Has(pxSlot)) {
            problems.push_back("the primary index (.px) is missing");
        } else {
            std::vector<std::uint8_t> index(FStore.Size(pxSlot));
            FStore.Read(pxSlot, 0, index.data(), index.size());
            for (std::string& p : PxCheckIndex(index, FHeader, FChain)) problems.push_back(std::move(p));
        }
    }
    return problems;
}

bool TPxTable::LockRecord(std::uint32_t Position) {
    const DBIResult r =
        FStore.File(dbSlot).Lock(RecordLocks + Position, 1, FReadOnly ? io::lkShared : io::lkExclusive);
    if (r == DBIERR_LOCKED) return false;
    PxCheckIo(r, "cannot lock a record of " + FPath);
    return true;
}

void TPxTable::UnlockRecord(std::uint32_t Position) {
    FStore.File(dbSlot).Unlock(RecordLocks + Position, 1);
}

} // namespace engine::paradox
