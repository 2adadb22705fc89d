/*
 * Opens, creates, removes, reads and checks one table made of a .db file and its optional .mb and
 * .px companions. Open builds the object and Attach takes the locks, rolls back a leftover
 * journal, attaches the files to FStore and loads the header. Readers then call EnsureChain, which
 * walks the linked data blocks once into FChain; a record position is turned into a block and an
 * index through that chain, and the block's bytes come from a one-block cache or a file mapping.
 * LoadHeader drops the chain and the cache, so they are rebuilt from the new header on next use.
 * The block helpers change the header in memory and put block bytes into FStore, where they wait
 * for a commit.
 */
#include "engine/paradox/px_table.h"

#include <algorithm>
#include <cstring>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_codec.h"
#include "engine/paradox/px_index.h"
#include "engine/paradox/px_table_scopes.h"

namespace engine::paradox {

// Contents:
//   opening and creating
//   the block chain         walking it, block I/O, the free list
//   reading records
//   scans, blobs, checks and locks
// Changes are in px_table_write.cpp.

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Opening and creating

TPxTable::TPxTable(io::TFileSystem& Files, std::string Path)
    : FFiles(Files), FPath(std::move(Path)), FStore(Files, FPath + ".journal"), FBlobs(FStore, mbSlot) {
    // Both companion paths are set whether or not the files exist; Attach tests for each file
    // before opening it.
    FBlobPath = CompanionPath(Files, FPath, ".mb");
    FIndexPath = CompanionPath(Files, FPath, ".px");
    FJournalPath = FPath + ".journal";
}

TPxTable::~TPxTable() = default;

// Swaps the table's extension for the companion's and follows its letter case: "ORDERS.DB" with
// ".mb" gives "ORDERS.MB", while "orders.db" or "Orders.Db" gives a lower-case ".mb". The result
// goes through the case-insensitive lookup because the file on disk may be spelled differently.
std::string TPxTable::CompanionPath(io::TFileSystem& Files, const std::string& Path,
                                    const std::string& Extension) {
    const std::size_t slash = Path.rfind('/');
    std::size_t dot = Path.rfind('.');
    // A dot before the last slash belongs to a directory: "data.v1/orders" has no extension, so
    // the companion is "data.v1/orders.mb" and not "data.mb".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = Path.size();
    const std::string ext = Path.substr(dot);
    // One lower-case letter is enough to keep Extension as passed; a name without an extension
    // does the same.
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

// The order matters: the open lock comes first, then journal recovery, and only then are the files
// attached, because the store reads a file's size when it is attached and recovery may change it.
// The header is loaded last, from the recovered bytes.
void TPxTable::Attach(bool ReadOnly, bool Exclusive) {
    FReadOnly = ReadOnly;
    FExclusive = Exclusive;
    const unsigned mode = ReadOnly ? io::ofRead : io::ofRead | io::ofWrite;
    std::unique_ptr<io::TFile> db;
    PxCheckIo(FFiles.Open(FPath, mode, db), "cannot open " + FPath);
    // A read-only descriptor cannot hold an exclusive lock; such an open only keeps writers out.
    const DBIResult locked = db->Lock(OpenLock, 1, Exclusive && !ReadOnly ? io::lkExclusive : io::lkShared);
    // The caller learns which request failed: an exclusive open reports the table as in use, a
    // shared one reports the file as locked.
    if (locked == DBIERR_LOCKED)
        PxFail(pxeIo, FPath + " is open elsewhere", Exclusive ? DBIERR_TABLEINUSE : DBIERR_FILELOCKED);
    PxCheckIo(locked, "cannot lock " + FPath);
    bool rebuild = false;
    if (FFiles.Exists(FJournalPath)) {
        // Recovery rewrites the files, so it runs under the write lock, which is given back before
        // the handle moves into the store.
        AcquireLock(*db, WriteLock, ReadOnly ? io::lkShared : io::lkExclusive);
        rebuild = TPxStore::Recover(FFiles, FJournalPath, {FPath, FBlobPath, FIndexPath});
        db->Unlock(WriteLock, 1);
    }
    FStore.Attach(dbSlot, FPath, std::move(db));
    // A missing companion leaves its slot empty and is not an error here; Check reports a missing
    // .px for a keyed table.
    for (auto [slot, path] : {std::pair{mbSlot, FBlobPath}, std::pair{pxSlot, FIndexPath}}) {
        if (!FFiles.Exists(path)) continue;
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(path, mode, file), "cannot open " + path);
        FStore.Attach(slot, path, std::move(file));
    }
    LoadHeader();
    // Recover returned true for a rebuild note, meaning the derived files may not match the table.
    // This runs once the header is known and before the index is looked at below.
    if (rebuild) FinishRewrite();
    // Only the start of the index, at most 0x8000 bytes, is parsed. A failure is kept in
    // FIndexProblem and not raised, so a table with a damaged index still opens and Check can
    // report it.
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
    // Key searches compare raw bytes with memcmp, so the sort order matters only when a key field
    // is alphanumeric; other key types do not trigger the restriction.
    const bool byteOrder = FHeader.SortOrder == PxSortAscii || sort == "ascii";
    for (unsigned i = 0; i < FHeader.KeyFields && !byteOrder; ++i)
        if (FHeader.Fields[i].Type == pftAlpha)
            FReadOnlyReason = "the table's key uses the \"" + FHeader.SortOrderName +
                              "\" sort order, which this engine cannot keep; it opens read-only";
    // When both restrictions apply, this reason replaces the sort-order one.
    if (HasSecondaryIndexes())
        FReadOnlyReason =
            "the table has secondary indexes (.Xnn, .Ynn) this engine does not maintain; it opens "
            "read-only";
    // A restriction found in the table overrides a request for write access. RequireWritable then
    // raises with this reason, and LockRecord falls back to shared locks.
    if (!FReadOnlyReason.empty()) FReadOnly = true;
}

bool TPxTable::HasSecondaryIndexes() {
    // .Xnn/.Ynn (nn hexadecimal, by field number) and .XGn/.YGn, beside the table under its name.
    const std::size_t slash = FPath.rfind('/');
    // For a path without a slash the directory is the empty string.
    const std::string directory = slash == std::string::npos ? std::string() : FPath.substr(0, slash);
    std::string base = FPath.substr(slash == std::string::npos ? 0 : slash + 1);
    base = Lower(base.substr(0, base.rfind('.')));
    for (const std::string& entry : FFiles.List(directory)) {
        const std::string name = Lower(entry);
        // The name must be the base, a dot and exactly three characters: for "orders.db",
        // "ORDERS.X0F" has 6 + 4 characters and passes, while "orders.px" is too short. This also
        // makes ext[0] to ext[2] valid below.
        if (name.size() != base.size() + 4 || name.compare(0, base.size(), base) != 0 ||
            name[base.size()] != '.')
            continue;
        const std::string ext = name.substr(base.size() + 1);
        const bool digits = std::isxdigit(static_cast<unsigned char>(ext[1])) &&
                            std::isxdigit(static_cast<unsigned char>(ext[2]));
        // "g" is not a hexadecimal digit, so .XG1 fails the digits test and needs this one.
        const bool composite = ext[1] == 'g' && std::isdigit(static_cast<unsigned char>(ext[2]));
        if ((ext[0] == 'x' || ext[0] == 'y') && (digits || composite)) return true;
    }
    return false;
}

// Reloads sizes and header from the files and forgets what was derived from the old header. No
// writes may be pending, as FStore.Refresh requires.
void TPxTable::LoadHeader() {
    FStore.Refresh();
    const std::uint64_t size = FStore.Size(dbSlot);
    std::vector<std::uint8_t> fixed(std::min<std::uint64_t>(size, PxFixedHeaderSize));
    FStore.Read(dbSlot, 0, fixed.data(), fixed.size());
    // The header's full length is known only from its fixed part, hence two reads. The second
    // takes the declared length, but at least the fixed part and at most the file's size.
    const unsigned declared = PxDeclaredHeaderSize(fixed.data(), fixed.size());
    std::vector<std::uint8_t> raw(std::min<std::uint64_t>(size, std::max(declared, PxFixedHeaderSize)));
    FStore.Read(dbSlot, 0, raw.data(), raw.size());
    // Parsing goes into a local first, so a header that raises leaves FHeader as it was.
    TPxHeader header = PxParseHeader(raw.data(), raw.size(), false);
    FHeader = std::move(header);
    // These bytes are what Refresh compares against to notice a change.
    FFixed.assign(raw.begin(), raw.begin() + PxFixedHeaderSize);
    // The chain, the cached block and the blob state describe the previous contents and would give
    // wrong records if kept.
    FChainBuilt = false;
    FCachedNo = 0;
    FAutoIncChecked = false;
    FBlobs.Reset();
}

void TPxTable::Refresh() {
    // Every commit changes the fixed header (its commit counter at least), so while it reads as
    // last seen the files are as they were and their sizes need not be asked again.
    std::uint8_t fixed[PxFixedHeaderSize];
    // FFixed is empty until a header has been loaded; in that case, or when the file is shorter
    // than the fixed header, the full reload runs.
    if (!FFixed.empty() && FStore.Size(dbSlot) >= PxFixedHeaderSize) {
        FStore.Read(dbSlot, 0, fixed, sizeof fixed);
        if (std::memcmp(fixed, FFixed.data(), sizeof fixed) == 0) return;
    }
    LoadHeader(); // sizes, header, chain
}

// To be called before a change is begun; it raises pxeReadOnly, with the reason found by Attach if
// there is one.
void TPxTable::RequireWritable() {
    if (FReadOnly)
        PxFail(pxeReadOnly, FReadOnlyReason.empty() ? "the table is open read-only" : FReadOnlyReason);
}

void TPxTable::Create(io::TFileSystem& Files, const std::string& Path, const TPxNewTable& Table,
                      const TPxProgress& Progress) {
    if (Files.Exists(io::FindCaseInsensitive(Files, Path)))
        PxFail(pxeIo, Path + " exists", DBIERR_TABLEEXISTS);
    // A copy, because laying out the fields and filling in the name modify it.
    TPxNewTable table = Table;
    PxLayOutFields(table.Fields);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    if (table.TableName.empty()) table.TableName = Path.substr(Path.rfind('/') + 1);
    const TPxHeader header = PxNewTableHeader(table);
    const bool blobs = std::any_of(header.Fields.begin(), header.Fields.end(),
                                   [](const TPxField& f) { return PxIsBlob(f.Type); });
    // The table itself must stay at index 0, since the loop below writes from the back and relies
    // on it coming last.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{{Path, header.Raw}};
    if (blobs) files.emplace_back(CompanionPath(Files, Path, ".mb"), TPxBlobFile::NewHeader());
    if (header.IsKeyed())
        files.emplace_back(CompanionPath(Files, Path, ".px"), PxBuildIndex(header, TPxChain{}));
    // Companions first, so that a table never exists without them.
    for (std::size_t i = files.size(); i-- > 0;) {
        // Progress is asked before each file. With three files the percentages are 0, 33 and 66,
        // then 100 after the loop; returning false raises pxeAborted.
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
        // The inner scope closes this handle, and with it the lock, before the files are removed.
        PxCheckIo(Files.Open(db, io::ofRead | io::ofWrite, file), "cannot open " + db);
        if (file->Lock(OpenLock, 1, io::lkExclusive) == DBIERR_LOCKED)
            PxFail(pxeIo, db + " is open elsewhere", DBIERR_TABLEINUSE);
    }
    // The .db goes last, so if removing a companion fails the table is still found and Remove can
    // be called again.
    for (const std::string& companion :
         {CompanionPath(Files, db, ".mb"), CompanionPath(Files, db, ".px"), db + ".journal"})
        if (Files.Exists(companion)) PxCheckIo(Files.Remove(companion), "cannot remove " + companion);
    PxCheckIo(Files.Remove(db), "cannot remove " + db);
}

// ---------------------------------------------------------------------------------------------
// The block chain

std::uint64_t TPxTable::BlockOffset(unsigned Block) const {
    // Blocks are numbered from 1, with 0 meaning none, so Block must not be 0. With a header of
    // 2048 bytes and blocks of 2048, block 3 starts at 2048 + 2 * 2048 = 6144.
    return FHeader.HeaderSize + std::uint64_t{Block - 1} * FHeader.BlockSize;
}

// The block head stores the offset of the last record, not a count, and a negative value means
// empty. With 50-byte records, 100 gives 100 / 50 + 1 = 3 records, while 120 is no multiple of 50
// and raises pxeCorrupt, as does a count above the block's capacity.
unsigned TPxTable::CountOf(const std::uint8_t* BlockHead) const {
    const int last = static_cast<std::int16_t>(PxGet16(BlockHead + 4));
    if (last < 0) return 0;
    const unsigned count = static_cast<unsigned>(last) / FHeader.RecordSize + 1;
    if (static_cast<unsigned>(last) % FHeader.RecordSize || count > FHeader.RecordsPerBlock())
        PxFail(pxeCorrupt, "a data block of " + FPath + " claims more records than it holds");
    return count;
}

// Follows the next links from FirstBlock and notes for each block its number, record count and
// first key. It reads just the 6-byte head and one key per block.
void TPxTable::EnsureChain() {
    if (FChainBuilt) return;
    const unsigned keySize = FHeader.KeySize();
    // A mapping shows the file on disk, so it is used only while no writes are pending; otherwise
    // the reads go through the store, which includes them.
    std::unique_ptr<io::TMapping> map = FStore.Pending() ? nullptr : FStore.File(dbSlot).Map();
    std::vector<std::uint8_t> head(6 + keySize);
    // Indexed by block number, hence the extra element. Marking visited blocks guarantees that the
    // walk ends even when damaged links form a loop.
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
            // The whole block must lie in the file, not just the head read here, so that later
            // reads of its records do not run past the end.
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
    // Assigned only after the full walk; if an error was raised on the way, FChainBuilt stays
    // false and the next call walks again.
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

// Keeps the last block read, so neighbouring records cost one read. The returned pointer is good
// only until a call for another block replaces the buffer.
const std::uint8_t* TPxTable::CachedBlock(unsigned Block) {
    if (FCachedNo != Block) {
        // Block number 0 marks the cache as empty. Clearing it first means a LoadBlock that raises
        // cannot leave the old number attached to doubtful data.
        FCachedNo = 0;
        FCached = LoadBlock(Block).Data;
        FCachedNo = Block;
    }
    return FCached.data();
}

// Writes the fields of Block back into its head, then stores the whole block as a pending write;
// changes to Next, Prev or Count take effect only through this call.
void TPxTable::StoreBlock(TBlock& Block) {
    std::uint8_t* d = Block.Data.data();
    PxPut16(d, Block.Next);
    PxPut16(d + 2, Block.Prev);
    // This is the inverse of CountOf: with 50-byte records, a count of 3 stores 100 and a count of
    // 0 stores -50, which reads back as empty.
    PxPut16(d + 4, static_cast<std::uint32_t>((static_cast<int>(Block.Count) - 1) *
                                              static_cast<int>(FHeader.RecordSize)));
    // The space after the last record is zeroed so that bytes of removed records do not stay in
    // the file.
    const std::size_t used = 6 + std::size_t{Block.Count} * FHeader.RecordSize;
    std::memset(d + used, 0, Block.Data.size() - used);
    FStore.Write(dbSlot, BlockOffset(Block.No), d, Block.Data.size());
}

std::uint8_t* TPxTable::RecordAt(TBlock& Block, unsigned Index) {
    return Block.Data.data() + 6 + std::size_t{Index} * FHeader.RecordSize;
}

// Takes the head of the free list, or else extends the file by a number. With the list 7, 4 it
// returns 7 and leaves 4 as the head; with no free block and 9 in the file it returns 10. Only the
// header in memory changes, so the caller must still fill the block and link it into the chain.
unsigned TPxTable::AllocateBlock() {
    unsigned n = FHeader.FirstFreeBlock;
    if (n != 0) {
        if (n > FHeader.FileBlocks) PxFail(pxeCorrupt, FPath + ": the free-block list is damaged");
        std::uint8_t link[2];
        FStore.Read(dbSlot, BlockOffset(n), link, 2);
        const unsigned next = PxGet16(link);
        // A link past the last block or back to the same block ends the list here instead of being
        // followed.
        FHeader.FirstFreeBlock = next <= FHeader.FileBlocks && next != n ? next : 0;
    } else {
        if (FHeader.FileBlocks >= MaxBlocks) PxFail(pxeValue, FPath + " is full (65,535 blocks)");
        n = ++FHeader.FileBlocks;
    }
    ++FHeader.BlocksInUse;
    return n;
}

// Puts the block at the front of the free list, using its next link for the list; AllocateBlock
// reads that link from the first two bytes. The caller must already have taken the block out of
// the data chain.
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

// Binary search for the first record whose leading Size bytes are not less than Key; returns Count
// when all are less. For keys 10, 20, 20, 30 and a search for 20, it probes indexes 2, 1 and 0 and
// returns 1, the first of the equals. The records must be in byte order.
unsigned TPxTable::KeyPosition(const std::uint8_t* Block, unsigned Count, const std::uint8_t* Key,
                               unsigned Size) const {
    unsigned lo = 0, hi = Count;
    while (lo < hi) {
        const unsigned mid = (lo + hi) / 2;
        if (std::memcmp(Block + 6 + std::size_t{mid} * FHeader.RecordSize, Key, Size) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Sets the back link of the block that follows a changed one. A Block of 0 means nothing follows,
// so Previous is now the end of the chain and goes into the header as LastBlock.
void TPxTable::SetPrevious(unsigned Block, unsigned Previous) {
    if (Block == 0) {
        FHeader.LastBlock = Previous;
        return;
    }
    TBlock b = LoadBlock(Block);
    b.Prev = Previous;
    StoreBlock(b);
}

// ---------------------------------------------------------------------------------------------
// Reading records

std::uint32_t TPxTable::RecordCount() {
    TReadScope scope(*this);
    // Uses the header's count when the chain is not built, which spares a walk over the blocks;
    // once built, the count taken from the blocks wins.
    return FChainBuilt ? FChain.RecordCount() : FHeader.RecordCount;
}

// Position counts from 0, while the error text counts from 1. Record must have room for RecordSize
// bytes. With blocks of 3 and 5 records, position 4 is index 1 of the second block.
void TPxTable::ReadRecord(std::uint32_t Position, std::uint8_t* Record) {
    TReadScope scope(*this);
    EnsureChain();
    if (Position >= FChain.RecordCount())
        PxFail(pxeNoRecord, "no record at position " + std::to_string(Position + 1));
    const TPxLocation at = FChain.Locate(Position);
    const std::uint8_t* block = CachedBlock(FChain.Blocks()[at.Entry].Block);
    std::memcpy(Record, block + 6 + std::size_t{at.Index} * FHeader.RecordSize, FHeader.RecordSize);
}

// Gives the position of the first record not less than Key, or the record count when there is
// none. An empty or unkeyed table also gives the record count.
std::uint32_t TPxTable::LowerBound(const std::string& Key) {
    TReadScope scope(*this);
    EnsureChain();
    if (FChain.Empty() || !FHeader.IsKeyed()) return FChain.RecordCount();
    const std::size_t entry = FChain.EntryForKey(Key);
    const TPxBlockInfo& info = FChain.Blocks()[entry];
    const std::uint8_t* block = CachedBlock(info.Block);
    // A Key shorter than the full key is compared on its own length only, so it finds the first
    // record that starts with it.
    const unsigned size = std::min<unsigned>(FHeader.KeySize(), static_cast<unsigned>(Key.size()));
    // The chain gives the number of records before the block: a block starting at position 40 with
    // a match at index 3 gives 43.
    return FChain.Start(entry) +
           KeyPosition(block, info.Count, reinterpret_cast<const std::uint8_t*>(Key.data()), size);
}

// ---------------------------------------------------------------------------------------------
// Scans, blobs, checks and locks

TBytes TPxTable::ReadBlob(unsigned Field, const std::uint8_t* FieldData) {
    const TPxField& f = FHeader.Fields.at(Field);
    if (!PxIsBlob(f.Type)) PxFail(pxeValue, "field \"" + f.Name + "\" is not a blob");
    TReadScope scope(*this);
    return FBlobs.Read(f, FieldData);
}

// Visits records in chain order. The pointer given to Visit holds only during that call, because
// it may point into the one-block cache.
void TPxTable::Scan(const std::function<void(const std::uint8_t* Record)>& Visit,
                    const TPxProgress& Progress) {
    TReadScope scope(*this);
    EnsureChain();
    std::unique_ptr<io::TMapping> map = FStore.File(dbSlot).Map();
    const std::size_t blocks = FChain.Blocks().size();
    for (std::size_t i = 0; i < blocks; ++i) {
        const TPxBlockInfo& info = FChain.Blocks()[i];
        // Asked once per 256 blocks to keep the cost low; with 1024 blocks the calls report 0, 25,
        // 50 and 75.
        if (Progress && i % 256 == 0 && !Progress(static_cast<int>(i * 100 / blocks), "Reading " + FPath))
            PxFail(pxeAborted, "the scan was cancelled");
        const std::uint64_t at = BlockOffset(info.Block);
        // Without a mapping, or when the block does not lie wholly inside it, the block is read
        // through the store.
        const std::uint8_t* data =
            map && at + FHeader.BlockSize <= map->Size ? map->Data + at : CachedBlock(info.Block);
        for (unsigned r = 0; r < info.Count; ++r) Visit(data + 6 + std::size_t{r} * FHeader.RecordSize);
    }
}

// Collects problems as text, so one run can report many of them. A broken chain ends the check
// early, because the later steps walk it.
std::vector<std::string> TPxTable::Check() {
    TReadScope scope(*this);
    std::vector<std::string> problems = PxHeaderRangeProblems(FHeader, FStore.Size(dbSlot), FPath);
    try {
        EnsureChain();
    } catch (const EParadoxError& e) {
        problems.push_back(e.what());
        return problems;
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
                // Equal keys count as a problem too, since keys must be unique. std::string
                // compares bytes as unsigned values, the same order as memcmp in KeyPosition.
                if (position > 0 && key <= previous)
                    problems.push_back("record " + std::to_string(position + 1) + " is out of key order");
                previous = std::move(key);
            }
            for (const TPxField& f : FHeader.Fields) {
                if (!PxIsBlob(f.Type)) continue;
                try {
                    // The blob's contents are dropped; reading it is the test, and a failure is
                    // reported without stopping the check.
                    FBlobs.Read(f, record + f.Offset);
                } catch (const EParadoxError& e) {
                    problems.push_back("record " + std::to_string(position + 1) + ": " + e.what());
                }
            }
        }
    }
    if (FHeader.IsKeyed()) {
        // An index whose header failed to parse at opening is reported with that error and not
        // compared any further.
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

// Reads records without the block chain, for tables whose links are damaged. Blocks come in file
// order, not key order, and Visit returns false to stop.
void TPxTable::Salvage(const std::function<bool(const std::uint8_t* Record)>& Visit) {
    TReadScope scope(*this);
    const std::uint64_t size = FStore.Size(dbSlot);
    // The block count comes from the file's size, not the header's: 10240 bytes with a 2048-byte
    // header and 2048-byte blocks give 4. A partial block at the end is left out.
    const std::uint64_t inFile =
        size > FHeader.HeaderSize ? (size - FHeader.HeaderSize) / FHeader.BlockSize : 0;
    const unsigned last = static_cast<unsigned>(std::min<std::uint64_t>(inFile, MaxBlocks));
    std::vector<bool> onFreeList(last + 1);
    std::uint8_t link[2];
    // The walk stops at 0, at a number outside the file or at a block already marked, so a damaged
    // list cannot loop.
    for (unsigned n = FHeader.FirstFreeBlock; n >= 1 && n <= last && !onFreeList[n]; n = PxGet16(link)) {
        onFreeList[n] = true;
        FStore.Read(dbSlot, BlockOffset(n), link, 2);
    }
    std::vector<std::uint8_t> block(FHeader.BlockSize);
    for (unsigned n = 1; n <= last; ++n) {
        if (onFreeList[n]) continue;
        FStore.Read(dbSlot, BlockOffset(n), block.data(), block.size());
        const int lastOffset = static_cast<std::int16_t>(PxGet16(block.data() + 4));
        // These are the tests of CountOf, but a block that fails them is skipped instead of
        // raising, so the others are still read.
        if (lastOffset < 0 || static_cast<unsigned>(lastOffset) % FHeader.RecordSize) continue;
        const unsigned count = static_cast<unsigned>(lastOffset) / FHeader.RecordSize + 1;
        if (count > FHeader.RecordsPerBlock()) continue;
        for (unsigned r = 0; r < count; ++r)
            if (!Visit(block.data() + 6 + std::size_t{r} * FHeader.RecordSize)) return;
    }
}

// Locks one byte at RecordLocks + Position, so the lock belongs to a position and not to a key.
// Returns false only when the byte is already locked elsewhere; other failures raise.
bool TPxTable::LockRecord(std::uint32_t Position) {
    const DBIResult r =
        FStore.File(dbSlot).Lock(RecordLocks + Position, 1, FReadOnly ? io::lkShared : io::lkExclusive);
    if (r == DBIERR_LOCKED) return false;
    PxCheckIo(r, "cannot lock a record of " + FPath);
    return true;
}

// Position must be the one given to LockRecord, as it selects the byte to release.
void TPxTable::UnlockRecord(std::uint32_t Position) {
    FStore.File(dbSlot).Unlock(RecordLocks + Position, 1);
}

} // namespace engine::paradox
